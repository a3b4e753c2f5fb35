#include "game/ui/content_feed_entry.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/texture.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "foundation/geometry/scalar_math_extensions.hpp"

namespace project::ui {

void ContentFeedEntry::ContentFeedEntryConfig::Describe(engine::TypeBuilder<ContentFeedEntryConfig>& t) {
    t.Field("IconOnLeft", &ContentFeedEntryConfig::IconOnLeft)
        .Field("Inset1Colour", &ContentFeedEntryConfig::Inset1Colour)
        .Field("Inset2Colour", &ContentFeedEntryConfig::Inset2Colour)
        .Field("Icon", &ContentFeedEntryConfig::Icon);
}

engine::ui::RectTransform& ContentFeedEntry::Rect() const {
    // Looked up on each call rather than cached; the exception names the object that lacks it.
    engine::ui::RectTransform* rect = engine::ui::RectOf(GetSceneObject());
    if (!rect) throw engine::InvalidOperationError("A feed entry needs an interface rectangle: '" + GetName() + "'.");
    return *rect;
}

float ContentFeedEntry::NormalizedYPosition(float anchoredY, float parentHeight) noexcept {
    // In a parent 600 high, y = -150 gives 0.75, and y = 60, above the top, gives 1.1. The width
    // and opacity curves hold their end values beyond their keys.
    const float t = veltrane::extensions::ScalarMathExtensions::Remap(anchoredY, 0.0f, -parentHeight, 1.0f, 0.0f);
    return std::isnan(t) ? 0.0f : t;
}

float ContentFeedEntry::ShowMessage(const std::string& message, float width, float maxHeight) {
    engine::ui::Label* text = EntryText.Get();
    if (text) text->Text = message;
    engine::ui::RectTransform* box = Box.Get();
    engine::ui::RectTransform* textRect = text ? text->GetRectTransform() : nullptr;
    if (!box || !textRect) return fittedHeight_ = -1.0f;
    // The label is stretched over the box: what the box has more is padding.
    const glm::vec2 padding = box->Size() - textRect->Size();
    const glm::vec2 words = text->MeasureAt(std::max(0.0f, width - padding.x));
    // A unit to spare, so that laying the words out again at exactly their
    // own width cannot break a line differently.
    const glm::vec2 size = glm::min(words + padding + glm::vec2(1.0f), glm::vec2(width, maxHeight));
    box->SetSizeKeepingAnchors(engine::ui::Axis::Horizontal, std::max(0.0f, size.x));
    box->SetSizeKeepingAnchors(engine::ui::Axis::Vertical, std::max(0.0f, size.y));
    return fittedHeight_ = box->Size().y;
}

void ContentFeedEntry::OnUpdate() {
    engine::ui::RectTransform& rect = Rect();
    engine::ui::RectTransform* parent = rect.ParentRect();
    if (!parent) return;
    const glm::vec2 parentSize = parent->Size();
    const float t = NormalizedYPosition(rect.AnchoredPosition().y, parentSize.y);
    rect.SetSizeKeepingAnchors(engine::ui::Axis::Horizontal, WidthOverNormalizedYPosition.Evaluate(t) * parentSize.x);
    if (engine::ui::RectTransform* box = Box.Get(); box && fittedHeight_ > 0.0f) {
        const float grown = std::clamp(rect.Size().y / fittedHeight_, 0.0f, 1.0f);
        if (box->LocalScale().y != grown) box->SetLocalScale({1.0f, grown, 1.0f});
    }
    if (engine::ui::CanvasGroup* group = OpacityGroup.Get()) group->Alpha = AlphaOverNormalizedYPosition.Evaluate(t);
    if (engine::ui::Graphic* border = BorderGraphic.Get()) border->SetColor(BorderColourNormalizedYPosition.Evaluate(t));
}

void ContentFeedEntry::Configure(const ContentFeedEntryConfig& config) {
    if (engine::ui::Graphic* inset = Inset1Graphic.Get()) inset->SetColor(config.Inset1Colour);
    if (engine::ui::Graphic* inset = Inset2Graphic.Get()) inset->SetColor(config.Inset2Colour);
    engine::ui::Image* icon = IconImage.Get();
    // The insets are already coloured; without an image the holder stays untouched.
    if (!icon) return;
    engine::Sprite* sprite = config.Icon.Get();
    icon->SetSprite(sprite);
    icon->SetColor(sprite ? engine::Color::White() : engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    engine::ui::RectTransform* holder = IconRectParent.Get();
    if (!holder) return;
    const float side = config.IconOnLeft ? 0.0f : 1.0f;
    // Both anchors get the same x, so the holder does not stretch with the entry's width.
    holder->SetAnchorMin({side, holder->AnchorMin().y});
    holder->SetAnchorMax({side, holder->AnchorMax().y});
    holder->SetPivot({0.0f, 0.5f});
    // Its left edge on the chosen side; mirrored, it then reaches inwards from the right.
    holder->SetAnchoredPosition({0.0f, holder->AnchoredPosition().y});
    // A holder 40 wide with its pivot on its left edge spans 0 to 40 from the left side; with x
    // scale -1 it spans -40 to 0 from the right side. The icon's own -1 cancels the holder's, so
    // the picture is not reversed.
    const glm::vec3 mirror = config.IconOnLeft ? glm::vec3(1.0f) : glm::vec3(-1.0f, 1.0f, 1.0f);
    holder->SetLocalScale(mirror);
    icon->GetTransform().SetLocalScale(mirror);
}

void ContentFeedEntry::Describe(engine::TypeBuilder<ContentFeedEntry>& t) {
    t.Field("EntryText", &ContentFeedEntry::EntryText)
        .Field("Box", &ContentFeedEntry::Box)
        .Field("IconRectParent", &ContentFeedEntry::IconRectParent)
        .Field("IconImage", &ContentFeedEntry::IconImage)
        .Field("Inset1Graphic", &ContentFeedEntry::Inset1Graphic)
        .Field("Inset2Graphic", &ContentFeedEntry::Inset2Graphic)
        .Field("OpacityGroup", &ContentFeedEntry::OpacityGroup)
        .Field("WidthOverNormalizedYPosition", &ContentFeedEntry::WidthOverNormalizedYPosition)
        .Field("AlphaOverNormalizedYPosition", &ContentFeedEntry::AlphaOverNormalizedYPosition)
        .Field("BorderColourNormalizedYPosition", &ContentFeedEntry::BorderColourNormalizedYPosition)
        .Field("BorderGraphic", &ContentFeedEntry::BorderGraphic);
}

} // namespace project::ui
