// CanvasGroupController: shows and hides a subtree of the interface by
// fading the opacity of its canvas group with a tween preset.
//
// A fade sets the input flags at once (a window fading out stops taking
// input at its first frame; one fading in takes input while still
// transparent), activates the object before it fades in, and deactivates it
// once it has faded to opacity 0 when DisableObjectWhenInvisible is set.
// Fades run on the unscaled clock, so a paused game still fades its windows.
// A later fade kills an earlier one where it stands, so at most one fade
// runs per canvas group. The visible state is the opacity itself (or the
// end of the fade in progress); there is no separate flag.
//
//   co_await AsyncWaitForCompletion(controller.SetVisibility(true));  // shown, fade over
//
// A missing preset is replaced by a default one (linear, one second, no
// delay), with a warning on the first fade. A missing canvas group is added
// on first use. There is no editing mode here: every call counts as
// running. Main thread only.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"
#include "foundation/events/events.hpp"
#include "foundation/tween/tweener_settings.hpp"

namespace engine::ui {
class CanvasGroup;
class Selectable;
} // namespace engine::ui

namespace veltrane::extensions::tween {

class CanvasGroupController final : public engine::Component {
    ENGINE_OBJECT(CanvasGroupController, engine::Component)

public:
    // x: the opacity when invisible; y: the opacity when visible.
    glm::vec2 TransparencyRange{0.0f, 1.0f};
    engine::Ref<TweenerSettings> FadeTweenSettings;
    // Deactivate the object once it has faded to opacity exactly 0.
    bool DisableObjectWhenInvisible = true;
    // Cache of the group faded; filled on first use (see CanvasGroup()).
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    // Receives a fresh selection each time the subtree is shown.
    engine::Ref<engine::ui::Selectable> SelectOnVisible;
    bool UnselectOnHide = false;
    // The fade started last.
    engine::tween::Tween fadeTween;
    events::BooleanEvent VisibilityChanged;
    events::Event<> NowVisible;
    events::Event<> NowInvisible;

    [[nodiscard]] float InvisibleAlpha() const noexcept { return TransparencyRange.x; }
    [[nodiscard]] float VisibleAlpha() const noexcept { return TransparencyRange.y; }
    // The cached group; else the one on this object, added when there is none.
    [[nodiscard]] engine::ui::CanvasGroup& CanvasGroup();

    // Whether the subtree shows: the end value of the fade in progress
    // equals VisibleAlpha, or, with no fade playing, the opacity does.
    [[nodiscard]] bool Visible();
    // Fades to the new state when it differs from Visible().
    void SetVisible(bool visible);
    void ToggleVisibility() { SetVisible(!Visible()); }

    // The visibility effects (CallEvents), then the fade to VisibleAlpha or
    // InvisibleAlpha: at once when `instant`, else over the preset's Duration.
    engine::tween::Tween SetVisibility(bool visible, bool instant = false);
    engine::tween::Tween SetVisibility(bool visible, float duration);
    // The fade alone, without the visibility effects.
    engine::tween::Tween SetAlpha(float alpha, bool instant = false);
    // Kills the group's tweens where they stand, then fades to `alpha` over
    // `duration` seconds with the preset applied (its delay, ease, loops and
    // hooks; not its Duration), or sets it at once when `duration` is 0.
    // Returns fadeTween: the new fade, or the previous (killed) one after an
    // instant change. Throws ArgumentOutOfRangeError ("duration") when
    // negative or not finite.
    engine::tween::Tween SetAlpha(float alpha, float duration);

    // The visibility effects without a fade, in order: the input flags set
    // to `visible`; the object activated when shown; VisibilityChanged; then
    // when shown the selection moved to SelectOnVisible (cleared first, so it
    // is selected afresh) and NowVisible, when hidden the selection cleared
    // if UnselectOnHide and NowInvisible.
    void CallEvents(bool visible);

    // Gives FadeTweenSettings a default preset if it has none (no warning).
    void CreateTweenerSettingsInstance();
    // Stores a default preset (linear, one second, no delay) in `settings`
    // when it is absent, and logs a warning naming this object.
    void CreateTweenerSettingsIfNull(engine::Ref<TweenerSettings>& settings);

    static void Describe(engine::TypeBuilder<CanvasGroupController>& t);

private:
    [[nodiscard]] TweenerSettings& DefaultSettings();

    // The preset made in place of a missing one; owned here because the
    // reference fields do not own what they point at.
    std::unique_ptr<TweenerSettings> defaultSettings_;
};

} // namespace veltrane::extensions::tween
