// A gradient as a picture: Width x Height pixels of Gradient, running from
// left to right (Horizontal) or from bottom to top (Vertical), for shaders
// that look colours up by position.
//
// The picture is made when the asset loads (and by Bake): there is no
// editor here to make it beforehand and save it with the asset. The update
// operations the editor would run (ForceUpdate, UpdateTexture,
// OnGradientChanged, GradientChanged) do nothing in the game, as the
// gradient does not change while it runs.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/assets/asset.hpp"
#include "engine/assets/texture.hpp"
#include "engine/render/color_gradient.hpp"

namespace veltrane::gradienttexture {

enum class GradientDirection : std::int32_t { Horizontal = 0, Vertical = 1 };
using Direction = GradientDirection;

class GradientTexture final : public engine::Asset {
    ENGINE_OBJECT(GradientTexture, engine::Asset)

public:
    static constexpr std::string_view TEXTURE_NAME = "GradientTextureAsset";

    engine::ColorGradient Gradient;
    int Width = 128;
    int Height = 2;
    Direction GradientDirection = Direction::Horizontal;

    // The picture, or null before Bake (or after a failed one).
    [[nodiscard]] engine::Texture* Texture() const noexcept { return texture_.get(); }
    // Makes the picture from the settings. Throws ArgumentOutOfRangeError
    // naming "Width" or "Height" outside 1..4096.
    void Bake();

    void ForceUpdate() {}
    void UpdateTexture() {}
    void OnGradientChanged() {}
    void GradientChanged() {}

    void OnAfterLoad() override;
    static void Describe(engine::TypeBuilder<GradientTexture>& t);

private:
    std::unique_ptr<engine::Texture> texture_;
};

} // namespace veltrane::gradienttexture

template <>
struct engine::EnumTraits<veltrane::gradienttexture::GradientDirection> {
    using E = veltrane::gradienttexture::GradientDirection;
    static constexpr std::array Entries{EnumEntry<E>{"Horizontal", E::Horizontal}, EnumEntry<E>{"Vertical", E::Vertical}};
};
