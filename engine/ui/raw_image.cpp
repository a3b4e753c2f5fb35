/*
 * Draws one region of a texture as a single quad, and tells whether the mesh inputs changed by
 * comparing them with the pair it last recorded.
 */
#include "engine/ui/raw_image.hpp"

#include "engine/ui/image_geometry.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

void RawImage::Describe(TypeBuilder<RawImage>& t) {
    t.Field("Texture", &RawImage::texture_)
        .Field("TextureRegion", &RawImage::TextureRegion)
        .Method("SetTexture", &RawImage::SetTexture)
        .Method("MatchPictureSize", &RawImage::MatchPictureSize);
}

void RawImage::MatchPictureSize() {
    RectTransform* rect = GetRectTransform();
    if (!rect || !texture_) return;
    rect->SetSizeKeepingAnchors(Axis::Horizontal, static_cast<float>(texture_.Width()));
    rect->SetSizeKeepingAnchors(Axis::Vertical, static_cast<float>(texture_.Height()));
}

bool RawImage::RefreshMeshInputs() {
    // TextureRegion is a public field and SetTexture only assigns, so this comparison is what
    // notices a change.
    if (builtTexture_ == texture_ && builtRegion_ == TextureRegion) return false;
    builtTexture_ = texture_;
    builtRegion_ = TextureRegion;
    return true;
}

void RawImage::BuildMesh(UiMesh& mesh, const Rect& rect) {
    UiTexture texture;
    texture.texture = texture_;
    mesh.BeginPiece(texture);
    const Rect& r = TextureRegion;
    // The region counts from the top, so its lower edge is y + height: (0, 0.25, 1, 0.5) passes 0,
    // 0.75, 1, 0.25.
    AddSimpleQuad(mesh, rect, UvRect{r.x, r.y + r.height, r.x + r.width, r.y}, GetColor());
}

} // namespace engine::ui
