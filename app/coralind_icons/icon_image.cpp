/*
 * Computes new RGBA pictures from captured ones on the CPU and leaves its inputs unchanged.
 * Channels are worked on as floats from 0 to 1 and return to bytes through one rounding helper.
 * Colours are stored without alpha multiplied in, so steps that mix pixels weight them by alpha
 * and divide it out again at the end. A cut-out passes through CutOut, Shrink and WithSoftShadow
 * in that order, a full picture through Shrink and WithRoundedFrame.
 */
#include "icon_image.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/errors.hpp"

namespace coralind::icons {

namespace {

// Offset of a pixel's first byte, with its alpha three bytes on. In a picture 100 wide, pixel (3,
// 2) starts at (2 * 100 + 3) * 4 = 812. The casts come before the multiplication so that it is not
// done in int.
std::size_t At(const engine::CapturedImage& image, int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
}

// Clamping first keeps the result within 0 to 255, so the cast cannot wrap; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Three passes of a box blur along rows and columns: close to a Gaussian.
std::vector<float> Blur(std::vector<float> values, int width, int height, int radius) {
    std::vector<float> scratch(values.size());
    for (int pass = 0; pass < 3; ++pass)
        for (int axis = 0; axis < 2; ++axis) {
            // Axis 0 blurs along rows and axis 1 along columns; `index` hides the difference from
            // the loops below.
            const int lines = axis == 0 ? height : width, length = axis == 0 ? width : height;
            for (int line = 0; line < lines; ++line) {
                const auto index = [&](int i) {
                    const int x = axis == 0 ? i : line, y = axis == 0 ? line : i;
                    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
                };
                float sum = 0.0f;
                // Fills the window for the first pixel, repeating the edge value for positions
                // outside the line.
                for (int i = -radius; i <= radius; ++i) sum += values[index(std::clamp(i, 0, length - 1))];
                for (int i = 0; i < length; ++i) {
                    scratch[index(i)] = sum / static_cast<float>(2 * radius + 1);
                    sum += values[index(std::min(i + radius + 1, length - 1))] - values[index(std::max(i - radius, 0))];
                }
            }
            // Each round reads the result of the one before, and the last swap leaves the final
            // picture in `values`.
            std::swap(values, scratch);
        }
    return values;
}

} // namespace

engine::CapturedImage CutOut(const engine::CapturedImage& overBlack, const engine::CapturedImage& overWhite) {
    if (overBlack.width != overWhite.width || overBlack.height != overWhite.height)
        throw engine::InvalidOperationError("The two renders of a cut-out differ in size.");
    engine::CapturedImage out{overBlack.width, overBlack.height, std::vector<std::uint8_t>(overBlack.rgba.size())};
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        float difference = 0.0f;
        for (int c = 0; c < 3; ++c) difference += static_cast<float>(overWhite.rgba[i + c]) - static_cast<float>(overBlack.rgba[i + c]);
        // The mean difference of the three channels gives the alpha. A grey of 100 over black and
        // 228 over white differs by 384 of 765, so alpha is about 0.498 (byte 127) and the colour
        // becomes 100 / 0.498, about 201. At alpha 0 there is no colour to recover, and 0 is
        // stored instead of dividing.
        const float alpha = std::clamp(1.0f - difference / (3.0f * 255.0f), 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c)
            out.rgba[i + c] = alpha > 0.0f ? Byte(static_cast<float>(overBlack.rgba[i + c]) / 255.0f / alpha) : 0;
        out.rgba[i + 3] = Byte(alpha);
    }
    return out;
}

engine::CapturedImage Shrink(const engine::CapturedImage& image, int factor) {
    // The test for a factor below 1 must come first, since the remainders would otherwise divide
    // by zero.
    if (factor < 1 || image.width % factor != 0 || image.height % factor != 0)
        throw engine::ArgumentError("The picture's size is not a multiple of the factor.", "factor");
    engine::CapturedImage out{image.width / factor, image.height / factor, {}};
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float colour[3] = {0.0f, 0.0f, 0.0f}, alpha = 0.0f;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const std::size_t i = At(image, x * factor + dx, y * factor + dy);
                    const float a = image.rgba[i + 3] / 255.0f;
                    // Weighting by alpha keeps clear pixels from darkening the edges: one opaque
                    // red pixel and three clear ones give pure red at alpha 0.25, not a dark red.
                    for (int c = 0; c < 3; ++c) colour[c] += image.rgba[i + c] / 255.0f * a;
                    alpha += a;
                }
            const std::size_t o = At(out, x, y);
            for (int c = 0; c < 3; ++c) out.rgba[o + c] = alpha > 0.0f ? Byte(colour[c] / alpha) : 0;
            out.rgba[o + 3] = Byte(alpha / static_cast<float>(factor * factor));
        }
    return out;
}

engine::CapturedImage WithSoftShadow(const engine::CapturedImage& cutOut, float strength) {
    const int w = cutOut.width, h = cutOut.height;
    std::vector<float> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The drop and the blur radius grow with the picture: at 512 x 512 they are 7 and 8 pixels.
    // Neither falls below 1, however small the picture.
    const int drop = std::max(1, h / 70);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int source = y - drop;
            // Reading from `drop` rows higher moves the shadow down; the topmost rows have no
            // source and start clear.
            alpha[static_cast<std::size_t>(y) * w + x] = source >= 0 ? cutOut.rgba[At(cutOut, x, source) + 3] / 255.0f : 0.0f;
        }
    const std::vector<float> shadow = Blur(std::move(alpha), w, h, std::max(1, w / 60));
    engine::CapturedImage out = cutOut;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = At(out, x, y);
            const float front = cutOut.rgba[i + 3] / 255.0f;
            const float back = shadow[static_cast<std::size_t>(y) * w + x] * std::clamp(strength, 0.0f, 1.0f);
            // The cut-out lies over a black shadow, which adds to the alpha but brings no colour.
            // With front 0.5 and back 0.3, a is 0.65 and the colour is scaled by 0.5 / 0.65.
            const float a = front + back * (1.0f - front);
            for (int c = 0; c < 3; ++c) out.rgba[i + c] = a > 0.0f ? Byte(cutOut.rgba[i + c] / 255.0f * front / a) : 0;
            out.rgba[i + 3] = Byte(a);
        }
    return out;
}

engine::CapturedImage WithRoundedFrame(const engine::CapturedImage& picture) {
    engine::CapturedImage out = picture;
    const float soft = 0.05f;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // A superellipse: square with well-rounded corners.
            const float u = (static_cast<float>(x) + 0.5f) / out.width * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / out.height * 2.0f - 1.0f;
            // r is 0 in the middle, 1 where an axis meets the picture's edge and about 1.15 in the
            // corners, which therefore end up fully clear.
            const float r = std::pow(std::pow(std::abs(u), 5.0f) + std::pow(std::abs(v), 5.0f), 0.2f);
            const float keep = std::clamp((1.0f - r) / soft, 0.0f, 1.0f);
            const std::size_t i = At(out, x, y);
            // Keeps the picture's alpha up to r = 0.95 and eases it to 0 at r = 1, with no visible
            // start or end to the fade. The colour is left alone.
            out.rgba[i + 3] = Byte(out.rgba[i + 3] / 255.0f * keep * keep * (3.0f - 2.0f * keep));
        }
    return out;
}

} // namespace coralind::icons
