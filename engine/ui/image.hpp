// Image: a graphic that draws a sprite (or a plain colour without one).
//
//   Simple  the whole sprite stretched over the rectangle; PreserveAspect
//           fits it inside at the sprite's proportions, placed by the pivot
//   Sliced  nine-slice: the sprite's borders keep their size (see below),
//           the middle stretches; FillCenter leaves the middle out when off
//   Filled  only FillAmount of the sprite, cut as image_geometry.hpp
//           describes (FillMethod, FillOrigin, FillClockwise)
//
// Units: a sprite pixel is 1 / PixelsPerUnit() interface units, where
// PixelsPerUnit() = the sprite's PixelsPerUnit / the canvas's reference
// pixels per unit; a sliced image's borders are further divided by
// PixelsPerUnitMultiplier, so raising it thins them. When the borders do
// not fit the rectangle they shrink in proportion.
//
// As a layout size source an image prefers its sprite's size in units (a
// sliced one's minimum is its borders).
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/assets/texture.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image_geometry.hpp"
#include "engine/ui/layout_element.hpp"

namespace engine::ui {

enum class ImageType : std::int32_t { Simple = 0, Sliced = 1, Filled = 3 };

class Image : public Graphic, public LayoutSizeSource {
    ENGINE_OBJECT(Image, Graphic)

public:
    ImageType Type = ImageType::Simple;
    bool PreserveAspect = false;
    bool FillCenter = true;
    ImageFillMethod FillMethod = ImageFillMethod::Radial360;
    int FillOrigin = 0;
    float FillAmount = 1.0f;
    bool FillClockwise = true;
    float PixelsPerUnitMultiplier = 1.0f;

    [[nodiscard]] engine::Sprite* GetSprite() const noexcept { return sprite_.Get(); }
    void SetSprite(engine::Sprite* sprite) noexcept { sprite_ = sprite; }

    // Sprite pixels per interface unit, before the multiplier.
    [[nodiscard]] float PixelsPerUnit() const;
    // Sizes the rectangle to the sprite's size in units, keeping the anchors.
    void MatchPictureSize();

    [[nodiscard]] float MinSize(Axis axis) const override;
    [[nodiscard]] float PreferredSize(Axis axis) const override;

    static void Describe(TypeBuilder<Image>& t);

protected:
    void BuildMesh(UiMesh& mesh, const Rect& rect) override;
    [[nodiscard]] bool RefreshMeshInputs() override;

private:
    struct Inputs {
        const engine::Sprite* sprite = nullptr;
        glm::vec4 spriteRect{0.0f};
        glm::vec4 spriteBorder{0.0f};
        int textureWidth = 0, textureHeight = 0;
        float pixelsPerUnit = 0.0f;
        ImageType type = ImageType::Simple;
        bool preserveAspect = false, fillCenter = true, fillClockwise = true;
        ImageFillMethod fillMethod = ImageFillMethod::Radial360;
        int fillOrigin = 0;
        float fillAmount = 1.0f;
        float multiplier = 1.0f;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    [[nodiscard]] Inputs CurrentInputs() const;
    [[nodiscard]] UvRect SpriteUv() const;
    [[nodiscard]] glm::vec2 SpriteSizeInUnits() const;

    Ref<engine::Sprite> sprite_;
    Inputs built_;
};

} // namespace engine::ui

template <>
struct engine::EnumTraits<engine::ui::ImageType> {
    static constexpr std::array Entries{EnumEntry<ui::ImageType>{"Simple", ui::ImageType::Simple},
                                        EnumEntry<ui::ImageType>{"Sliced", ui::ImageType::Sliced},
                                        EnumEntry<ui::ImageType>{"Filled", ui::ImageType::Filled}};
};
