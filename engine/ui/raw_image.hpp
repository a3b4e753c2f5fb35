// RawImage: a graphic that draws a texture as it is (a picture, a video
// frame, a camera's render texture), without sprites or slicing.
//
// TextureRegion is the part of the texture shown, normalised, with (0, 0)
// at the texture's top-left: (0, 0, 1, 1) is the whole of it. Without a
// texture the rectangle is drawn in the plain colour.
#pragma once

#include "engine/render/texture_ref.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {

class RawImage : public Graphic {
    ENGINE_OBJECT(RawImage, Graphic)

public:
    Rect TextureRegion{0.0f, 0.0f, 1.0f, 1.0f};

    [[nodiscard]] const TextureRef& GetTexture() const noexcept { return texture_; }
    void SetTexture(const TextureRef& texture) noexcept { texture_ = texture; }
    // Sizes the rectangle to the texture's pixel size, keeping the anchors.
    void MatchPictureSize();

    static void Describe(TypeBuilder<RawImage>& t);

protected:
    void BuildMesh(UiMesh& mesh, const Rect& rect) override;
    [[nodiscard]] bool RefreshMeshInputs() override;

private:
    TextureRef texture_;
    TextureRef builtTexture_;
    Rect builtRegion_;
};

} // namespace engine::ui
