// Picture work of the icon tool, on RGBA images (rows top first, 8 bits a
// channel, straight alpha): the transparent cut-out from two renders, the
// box-filtered shrink, a soft shadow under a cut-out, and the rounded,
// softly edged frame of a full picture.
#pragma once

#include "engine/render/render_device.hpp"

namespace coralind::icons {

// The subject alone, with its own alpha, from the same frame drawn once over
// black and once over white (same size; InvalidOperationError otherwise).
// Where the two differ the background shows through: alpha is one minus
// their difference, and the colour is what the black render held, divided
// by the alpha.
[[nodiscard]] engine::CapturedImage CutOut(const engine::CapturedImage& overBlack, const engine::CapturedImage& overWhite);

// `image` made `factor` times smaller (each output pixel the mean of a
// factor x factor block, weighted by alpha). The size must divide evenly
// (ArgumentError "factor" otherwise).
[[nodiscard]] engine::CapturedImage Shrink(const engine::CapturedImage& image, int factor);

// A soft dark shadow under a cut-out: its alpha, blurred and lowered a
// little, put beneath it with `strength` (0..1).
[[nodiscard]] engine::CapturedImage WithSoftShadow(const engine::CapturedImage& cutOut, float strength);

// A full picture faded out towards rounded corners and edges, so it sits
// softly on any panel.
[[nodiscard]] engine::CapturedImage WithRoundedFrame(const engine::CapturedImage& picture);

} // namespace coralind::icons
