// ContentFeedEntry: one message of the content feed (content_feed.hpp).
//
// Every frame the entry places itself on its curves by how high it stands
// in the feed: t is 1 with its anchored y at the top of its parent (0) and 0
// at the bottom (minus the parent's height), not clamped (a result that is
// not a number, as at the top of a parent of no height, counts as 0). Its
// width becomes WidthOverNormalizedYPosition(t) times the parent's width,
// OpacityGroup's opacity AlphaOverNormalizedYPosition(t) and BorderGraphic's
// colour BorderColourNormalizedYPosition(t). Lay the entries out with a
// vertical group that leaves the widths alone (SizeChildWidths off),
// anchored at the parent's top.
//
// The entry's rectangle is the room it takes in the feed; what shows is its
// Box (background, border and EntryText, the label stretched over the box
// less its padding). ShowMessage sizes the box to the message once, wrapped
// to the room's width, so the words never move while the entry opens,
// closes or narrows; while the entry's height is animated the box is scaled
// to it from the bottom, so the box grows with the room it takes. Anchor the
// box to the entry's lower right corner.
//
// Every part but the rectangle may be absent; absent parts are skipped.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/color_gradient.hpp"
#include "game/ui/animation_curve.hpp"

namespace engine {
class Sprite;
}

namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace project::ui {

class ContentFeedEntry final : public engine::Component {
    ENGINE_OBJECT(ContentFeedEntry, engine::Component)

public:
    // How an entry looks: which side its icon sits on, the insets' colours
    // and the icon.
    struct ContentFeedEntryConfig {
        static constexpr std::string_view TypeName = "ContentFeedEntryConfig";

        bool IconOnLeft = false;
        engine::Color Inset1Colour = engine::Color::White();
        engine::Color Inset2Colour = engine::Color::White();
        engine::Ref<engine::Sprite> Icon;

        static void Describe(engine::TypeBuilder<ContentFeedEntryConfig>& t);
    };

    engine::Ref<engine::ui::Label> EntryText;
    engine::Ref<engine::ui::RectTransform> Box;
    engine::Ref<engine::ui::RectTransform> IconRectParent;
    engine::Ref<engine::ui::Image> IconImage;
    engine::Ref<engine::ui::Graphic> Inset1Graphic;
    engine::Ref<engine::ui::Graphic> Inset2Graphic;
    engine::Ref<engine::ui::CanvasGroup> OpacityGroup;
    AnimationCurve WidthOverNormalizedYPosition = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    AnimationCurve AlphaOverNormalizedYPosition = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::ColorGradient BorderColourNormalizedYPosition;
    engine::Ref<engine::ui::Graphic> BorderGraphic;

    // Colours the insets; shows the icon (opaque white) or hides it
    // (transparent black) and, unless IconOnLeft, mirrors its holder onto the
    // right edge with the icon itself mirrored back.
    void Configure(const ContentFeedEntryConfig& config);

    // Shows `message` and sizes the box to it: wrapped to `width` less the
    // padding, no wider than its words need, and no taller than `maxHeight`
    // (beyond that the label's own overflow applies). Returns the height the
    // entry needs for it: the box's height, or, without a box or a text,
    // -1 (the caller keeps a height of its own).
    float ShowMessage(const std::string& message, float width, float maxHeight);
    // The height ShowMessage gave the box, or -1.
    [[nodiscard]] float FittedHeight() const noexcept { return fittedHeight_; }

    // The entry's interface rectangle.
    [[nodiscard]] engine::ui::RectTransform& Rect() const;

    // t for an anchored y inside a parent of `parentHeight` (see the top).
    [[nodiscard]] static float NormalizedYPosition(float anchoredY, float parentHeight) noexcept;

    void OnUpdate() override;
    static void Describe(engine::TypeBuilder<ContentFeedEntry>& t);

private:
    float fittedHeight_ = -1.0f;
};

} // namespace project::ui
