/*
 * Measures a sprite in interface units for layout, and turns it into quads for the mesh. Image's
 * settings are public fields with no setters, so a change is found by comparison:
 * RefreshMeshInputs takes a snapshot with CurrentInputs and checks it against built_. When
 * Graphic::Mesh() then rebuilds, BuildMesh works out the area, texture coordinates and borders and
 * hands them to the functions of image_geometry.hpp. PixelsPerUnit is the one conversion that the
 * layout sizes and the sliced borders share.
 */
#include "engine/ui/image.hpp"

#include <algorithm>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("Sprite", &Image::sprite_)
        .Field("Type", &Image::Type)
        .Field("PreserveAspect", &Image::PreserveAspect)
        .Field("FillCenter", &Image::FillCenter)
        .Field("FillMethod", &Image::FillMethod)
        .Field("FillOrigin", &Image::FillOrigin)
        .Field("FillAmount", &Image::FillAmount)
        .Field("FillClockwise", &Image::FillClockwise)
        .Field("PixelsPerUnitMultiplier", &Image::PixelsPerUnitMultiplier)
        .Method("MatchPictureSize", &Image::MatchPictureSize);
}

float Image::PixelsPerUnit() const {
    const engine::Sprite* sprite = sprite_.Get();
    const float spritePixels = sprite ? sprite->PixelsPerUnit : 100.0f;
    const Canvas* canvas = GetCanvas();
    const float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
    // A sprite of 200 pixels per unit on a canvas with a reference of 100 gives 2, so 64 sprite
    // pixels cover 32 units. A reference of zero or less is replaced by 100, which avoids the
    // division by zero.
    return reference > 0.0f ? spritePixels / reference : spritePixels / 100.0f;
}

glm::vec2 Image::SpriteSizeInUnits() const {
    const engine::Sprite* sprite = sprite_.Get();
    const float ppu = PixelsPerUnit();
    return sprite && ppu > 0.0f ? sprite->Size() / ppu : glm::vec2(0.0f);
}

void Image::MatchPictureSize() {
    RectTransform* rect = GetRectTransform();
    // Without a sprite the size in units would be zero, and the rectangle would collapse.
    if (!rect || !sprite_) return;
    const glm::vec2 size = SpriteSizeInUnits();
    rect->SetSizeKeepingAnchors(Axis::Horizontal, size.x);
    rect->SetSizeKeepingAnchors(Axis::Vertical, size.y);
}

float Image::MinSize(Axis axis) const {
    const engine::Sprite* sprite = sprite_.Get();
    if (Type != ImageType::Sliced || !sprite) return 0.0f;
    const float ppu = PixelsPerUnit() * PixelsPerUnitMultiplier;
    // Guards the division below; a multiplier of zero ends here.
    if (!(ppu > 0.0f)) return 0.0f;
    const glm::vec4 b = sprite->Border;
    // Border is ordered left, bottom, right, top. Left and right borders of 10 pixels each at 2
    // pixels per unit need 10 units across.
    return (axis == Axis::Horizontal ? b.x + b.z : b.y + b.w) / ppu;
}

float Image::PreferredSize(Axis axis) const {
    const glm::vec2 size = SpriteSizeInUnits();
    return axis == Axis::Horizontal ? size.x : size.y;
}

Image::Inputs Image::CurrentInputs() const {
    Inputs in;
    if (const engine::Sprite* sprite = sprite_.Get()) {
        in.sprite = sprite;
        // The rectangle, border and texture size are copied by value, so editing the same sprite
        // object in place is noticed as well; the pointer alone would still compare equal.
        in.spriteRect = sprite->PixelRect();
        in.spriteBorder = sprite->Border;
        if (const Texture* texture = sprite->SourceTexture.Get()) {
            in.textureWidth = texture->Width();
            in.textureHeight = texture->Height();
        }
    }
    in.pixelsPerUnit = PixelsPerUnit();
    in.type = Type;
    in.preserveAspect = PreserveAspect;
    in.fillCenter = FillCenter;
    in.fillClockwise = FillClockwise;
    in.fillMethod = FillMethod;
    in.fillOrigin = FillOrigin;
    in.fillAmount = FillAmount;
    in.multiplier = PixelsPerUnitMultiplier;
    return in;
}

bool Image::RefreshMeshInputs() {
    const Inputs now = CurrentInputs();
    if (now == built_) return false;
    // Stored as soon as a difference is reported, so the caller has to rebuild on true: the next
    // call will answer false.
    built_ = now;
    return true;
}

UvRect Image::SpriteUv() const {
    const engine::Sprite* sprite = sprite_.Get();
    const Texture* texture = sprite ? sprite->SourceTexture.Get() : nullptr;
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {};
    // Holds x, y, width and height in pixels. A 64 by 64 sprite at x 64, y 0 in a 256 by 256
    // texture gives 0.25, 0.25, 0.5 and 0 below; the bottom edge has the larger row.
    const glm::vec4 r = sprite->PixelRect();
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    // The sprite's rectangle counts rows from the top, like the texture.
    return {r.x / w, (r.y + r.w) / h, (r.x + r.z) / w, r.y / h};
}

void Image::BuildMesh(UiMesh& mesh, const Rect& rect) {
    engine::Sprite* sprite = sprite_.Get();
    UiTexture texture;
    if (sprite) texture.texture = TextureRef(sprite->SourceTexture.Get());
    mesh.BeginPiece(texture);
    const UvRect uv = SpriteUv();
    const engine::Color& color = GetColor();

    Rect area = rect;
    // A sprite of 200 by 100 in a 100 by 100 rectangle has ratio 2 against 1, so it keeps the
    // width and becomes 50 high. A pivot of 0.5 puts half of the spare 50 below it, and a pivot of
    // 0 puts it at the bottom.
    if (PreserveAspect && sprite && Type != ImageType::Sliced) {
        const glm::vec2 size = sprite->Size();
        if (size.x > 0.0f && size.y > 0.0f && rect.width > 0.0f && rect.height > 0.0f) {
            const float spriteRatio = size.x / size.y;
            const float rectRatio = rect.width / rect.height;
            // Needs no null check while Mesh() is the caller, since it calls BuildMesh only when
            // there is a RectTransform.
            const glm::vec2 pivot = GetRectTransform()->Pivot();
            if (spriteRatio > rectRatio) {
                const float height = rect.width / spriteRatio;
                area.y += (rect.height - height) * pivot.y;
                area.height = height;
            } else {
                const float width = rect.height * spriteRatio;
                area.x += (rect.width - width) * pivot.x;
                area.width = width;
            }
        }
    }

    switch (Type) {
    case ImageType::Simple:
        AddSimpleQuad(mesh, area, uv, color);
        return;
    case ImageType::Filled:
        AddFilledQuads(mesh, area, uv, {FillMethod, FillOrigin, FillAmount, FillClockwise}, color);
        return;
    case ImageType::Sliced: {
        const glm::vec4 pixels = sprite ? sprite->Border : glm::vec4(0.0f);
        const glm::vec2 spriteSize = sprite ? sprite->Size() : glm::vec2(0.0f);
        if (pixels == glm::vec4(0.0f) || spriteSize.x <= 0.0f || spriteSize.y <= 0.0f) {
            // Nothing to keep: stretched like a simple image.
            if (FillCenter) AddSimpleQuad(mesh, area, uv, color);
            return;
        }
        const float ppu = PixelsPerUnit() * PixelsPerUnitMultiplier;
        glm::vec4 border = ppu > 0.0f ? pixels / ppu : glm::vec4(0.0f);
        // Borders wider than the rectangle shrink in proportion.
        const float across = border.x + border.z;
        // Borders of 30 and 30 in a width of 40 are scaled by 40/60 to 20 each, so the columns
        // meet instead of overlapping. Each axis is scaled by itself.
        if (across > area.width && across > 0.0f) {
            const float k = area.width / across;
            border.x *= k;
            border.z *= k;
        }
        const float upDown = border.y + border.w;
        if (upDown > area.height && upDown > 0.0f) {
            const float k = area.height / upDown;
            border.y *= k;
            border.w *= k;
        }
        // Taken from the unshrunk pixels, so a shrunken corner still shows its whole piece of the
        // picture: 16 pixels of a 64 pixel sprite stay 0.25.
        const glm::vec4 uvBorder(pixels.x / spriteSize.x, pixels.y / spriteSize.y, pixels.z / spriteSize.x,
                                 pixels.w / spriteSize.y);
        AddSlicedQuads(mesh, area, uv, uvBorder, border, FillCenter, color);
        return;
    }
    }
}

} // namespace engine::ui
