// The quads of an image: a whole picture, a nine-slice picture, and a
// picture filled part of the way (linearly or around a centre).
//
// Positions are in the rectangle's space; `uv` gives the texture
// coordinates at the rectangle's edges (ui_mesh.hpp). Every vertex gets
// `color`.
//
// Fills, by FillMethod and FillOrigin (the number in brackets):
//   Horizontal  from the Left (0) or Right (1) edge
//   Vertical    from the Bottom (0) or Top (1) edge
//   Radial90    around a corner: BottomLeft (0), TopLeft (1), TopRight (2),
//               BottomRight (3), sweeping from one of its edges to the other
//   Radial180   around the middle of an edge: Bottom (0), Left (1), Top (2),
//               Right (3), sweeping from along the edge through the rectangle
//   Radial360   around the centre, starting towards the middle of an edge:
//               Bottom (0), Right (1), Top (2), Left (3)
// Radial fills turn clockwise or counter-clockwise as asked, and measure
// angles in the rectangle's normalised square, so a fill of 0.5 of a
// Radial90 image always cuts along its diagonal, and 0.25 of a Radial360
// covers exactly one quarter. The amount is clamped into [0, 1].
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine::ui {

enum class ImageFillMethod : std::int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

struct FillSettings {
    ImageFillMethod method = ImageFillMethod::Radial360;
    int origin = 0;
    float amount = 1.0f;
    bool clockwise = true;
};

void AddSimpleQuad(UiMesh& mesh, const Rect& rect, const UvRect& uv, const Color& color);

// Nine quads: the corners keep `border` (left, bottom, right, top, in the
// rectangle's units), the edges stretch one way and the centre both.
// `uvBorder` is the same border as a fraction of the picture (left, bottom,
// right, top). Without `fillCenter` the middle quad is left out.
void AddSlicedQuads(UiMesh& mesh, const Rect& rect, const UvRect& uv, const glm::vec4& uvBorder, const glm::vec4& border,
                    bool fillCenter, const Color& color);

void AddFilledQuads(UiMesh& mesh, const Rect& rect, const UvRect& uv, const FillSettings& fill, const Color& color);

} // namespace engine::ui

template <>
struct engine::EnumTraits<engine::ui::ImageFillMethod> {
    static constexpr std::array Entries{EnumEntry<ui::ImageFillMethod>{"Horizontal", ui::ImageFillMethod::Horizontal},
                                        EnumEntry<ui::ImageFillMethod>{"Vertical", ui::ImageFillMethod::Vertical},
                                        EnumEntry<ui::ImageFillMethod>{"Radial90", ui::ImageFillMethod::Radial90},
                                        EnumEntry<ui::ImageFillMethod>{"Radial180", ui::ImageFillMethod::Radial180},
                                        EnumEntry<ui::ImageFillMethod>{"Radial360", ui::ImageFillMethod::Radial360}};
};
