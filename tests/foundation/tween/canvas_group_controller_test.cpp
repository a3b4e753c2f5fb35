// Fading interface subtrees in and out with a canvas group controller.
#include "foundation/tween/canvas_group_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_system.hpp"
#include "foundation/tween/tweener_settings.hpp"
#include "tween_test_support.hpp"

namespace {

using engine::tween::Tween;
using veltrane::extensions::tween::CanvasGroupController;
using veltrane::extensions::tween::EaseType;
using veltrane::extensions::tween::TweenerSettings;

// Counts the selections it hears.
class CountingSelectable final : public engine::ui::Selectable {
    ENGINE_OBJECT(CountingSelectable, engine::ui::Selectable)

public:
    int selections = 0;
    void OnSelected() override {
        ++selections;
        // The base call keeps the normal selection behaviour, so the count comes on top of it.
        Selectable::OnSelected();
    }
};

class CanvasGroupControllerTest : public tween_test::EngineTest {
protected:
    // Leaves every test with an inactive dialog, hidden at once, and a half-second fade preset.
    // The preset is assigned before the first visibility change. The member ui is initialised
    // before this body runs, so the interface system exists when the components are added.
    CanvasGroupControllerTest() {
        engine::Scene& scene = engine.Scenes().ActiveScene();
        events = scene.CreateRoot("EventSystem").AddComponent<engine::ui::EventSystem>();
        dialog = &scene.CreateRoot("Dialog");
        controller = dialog->AddComponent<CanvasGroupController>();
        button = dialog->CreateChild("OK").AddComponent<CountingSelectable>();
        fade = std::make_unique<TweenerSettings>();
        fade->Duration = 0.5f;
        controller->FadeTweenSettings = fade.get();
        controller->SetVisibility(false, true);
    }

    // Goes through the controller's accessor, so the group is found or added on first use.
    [[nodiscard]] engine::ui::CanvasGroup& Group() { return controller->CanvasGroup(); }
    // Notes the controller's notifications.
    void Listen() {
        // The three listeners write to one list, which makes the order between different events
        // testable. Calling this twice without removing the listeners would record each event
        // twice.
        controller->VisibilityChanged.AddListener([this](bool v) { heard.push_back(v ? "changed:true" : "changed:false"); });
        controller->NowVisible.AddListener([this] { heard.emplace_back("visible"); });
        controller->NowInvisible.AddListener([this] { heard.emplace_back("invisible"); });
    }

    engine::ui::UiSystem ui{engine};
    engine::ui::EventSystem* events = nullptr;
    engine::SceneObject* dialog = nullptr;
    CanvasGroupController* controller = nullptr;
    CountingSelectable* button = nullptr;
    std::unique_ptr<TweenerSettings> fade;
    std::vector<std::string> heard;
};

TEST_F(CanvasGroupControllerTest, ShowingActivatesTakesInputAtOnceAndFadesFromTheCurrentOpacity) {
    ASSERT_FALSE(dialog->ActiveSelf()) << "hidden at once by the fixture";
    // Starting from 0.2 instead of 0 tells a fade from the current opacity apart from one that
    // restarts: halfway it stands at 0.2 + 0.8 × 0.5 = 0.6, not 0.5.
    Group().Alpha = 0.2f;
    Listen();
    const Tween shown = controller->SetVisibility(true);
    EXPECT_TRUE(dialog->ActiveSelf());
    EXPECT_TRUE(Group().Interactable);
    EXPECT_TRUE(Group().BlocksRaycasts);
    EXPECT_TRUE(controller->Visible()) << "visible from the first frame of the fade";
    EXPECT_EQ(shown, controller->fadeTween);
    // Both events arrive within the call, before any frame has run, and the general one comes
    // before the specific one.
    EXPECT_EQ(heard, (std::vector<std::string>{"changed:true", "visible"}));
    EXPECT_TRUE(shown.IgnoresTimeScale());
    RunFor(0.25f);
    EXPECT_NEAR(Group().Alpha, 0.6f, 1e-3f);
    RunFor(0.3f);
    EXPECT_EQ(Group().Alpha, 1.0f);
    // A finished fade is killed automatically, so the returned handle goes dead.
    EXPECT_FALSE(shown.IsActive());
}

TEST_F(CanvasGroupControllerTest, HidingStopsInputAtOnceAndDeactivatesOnlyAfterAFadeToZero) {
    struct Case {
        float invisibleAlpha;
        bool disable;
        bool activeAfter;
    };
    for (const Case c : {Case{0.0f, true, false}, Case{0.1f, true, true}, Case{0.0f, false, true}}) {
        SCOPED_TRACE(::testing::Message() << c.invisibleAlpha << (c.disable ? " disabling" : ""));
        controller->TransparencyRange.x = c.invisibleAlpha;
        controller->DisableObjectWhenInvisible = c.disable;
        controller->SetVisibility(true, true);
        ASSERT_TRUE(controller->Visible());
        heard.clear();
        Listen();
        controller->SetVisibility(false);
        EXPECT_FALSE(Group().Interactable);
        EXPECT_FALSE(Group().BlocksRaycasts);
        EXPECT_FALSE(controller->Visible()) << "invisible from the start of the fade";
        EXPECT_EQ(heard, (std::vector<std::string>{"changed:false", "invisible"}));
        RunFor(0.25f);
        EXPECT_TRUE(dialog->ActiveSelf()) << "still fading";
        RunFor(0.3f);
        EXPECT_EQ(Group().Alpha, c.invisibleAlpha);
        EXPECT_EQ(dialog->ActiveSelf(), c.activeAfter);
        controller->VisibilityChanged.RemoveAllListeners();
        controller->NowVisible.RemoveAllListeners();
        controller->NowInvisible.RemoveAllListeners();
    }
}

TEST_F(CanvasGroupControllerTest, AnInstantChangeActsAtOnceAndReturnsTheKilledFade) {
    auto& fresh = engine.Scenes().ActiveScene().CreateRoot("Fresh").AddComponent<CanvasGroupController>()->GetSceneObject();
    auto* other = fresh.GetComponent<CanvasGroupController>();
    other->FadeTweenSettings = fade.get();
    // An instant change returns the stored handle of the last fade, which is still null on a
    // controller that has not faded.
    EXPECT_TRUE(other->SetVisibility(false, true).IsNull()) << "no fade was ever started";
    EXPECT_FALSE(fresh.ActiveSelf());

    const Tween shown = controller->SetVisibility(true);
    RunFor(0.1f);
    const Tween hidden = controller->SetVisibility(false, true);
    EXPECT_EQ(hidden, shown);
    EXPECT_FALSE(hidden.IsActive()) << "killed where it stood";
    // The killed tween had stopped at about 0.2, so the 0 comes from the instant change itself.
    EXPECT_EQ(Group().Alpha, 0.0f);
    EXPECT_FALSE(dialog->ActiveSelf());
}

TEST_F(CanvasGroupControllerTest, ALaterFadeKillsTheEarlierOneAndGoesOnFromWhereItStood) {
    const Tween shown = controller->SetVisibility(true);
    RunFor(0.25f);
    ASSERT_NEAR(Group().Alpha, 0.5f, 1e-3f);
    const Tween hidden = controller->SetVisibility(false);
    EXPECT_FALSE(shown.IsActive());
    EXPECT_NE(hidden, shown);
    RunFor(0.25f);
    // The new fade takes its full 0.5 seconds for the remaining distance: from 0.5 to 0, it is at
    // 0.25 after half that time.
    EXPECT_NEAR(Group().Alpha, 0.25f, 1e-3f);
    // Shown again before the fade-out ends: the object never goes inactive.
    controller->SetVisibility(true);
    // 0.6 seconds outlast both fades. If the killed fade-out could still run its completion step,
    // the dialog would be inactive by now.
    RunFor(0.6f);
    EXPECT_TRUE(dialog->ActiveSelf());
    EXPECT_EQ(Group().Alpha, 1.0f);
}

TEST_F(CanvasGroupControllerTest, FadesRunOnTheUnscaledClockAndTheirPresetsDelayAndEaseApply) {
    fade->Delay = 0.25f;
    fade->EaseFunction = EaseType::InQuad;
    // With the game clock stopped, any progress below must come from unscaled time, for the delay
    // as well as the fade.
    engine.GetTime().SetTimeScale(0.0f);
    const Tween shown = controller->SetVisibility(true);
    EXPECT_EQ(shown.Ease(), EaseType::InQuad);
    RunFor(0.25f);
    EXPECT_EQ(Group().Alpha, 0.0f) << "the preset's delay";
    RunFor(0.25f);
    // After the delay, 0.25 of 0.5 seconds have passed, so the progress is 0.5 and InQuad squares
    // it to 0.25.
    EXPECT_NEAR(Group().Alpha, 0.25f, 1e-2f) << "half-way through an InQuad fade, the game clock standing still";
}

TEST_F(CanvasGroupControllerTest, AMissingPresetBecomesALinearSecondWithOneWarning) {
    engine::LogCapture log;
    // Clears the reference set by the fixture, so that the controller has to fall back to its
    // default fade.
    controller->FadeTweenSettings.Reset();
    const Tween shown = controller->SetVisibility(true);
    EXPECT_FLOAT_EQ(shown.Duration(), 1.0f);
    EXPECT_EQ(shown.Ease(), EaseType::Linear);
    EXPECT_EQ(shown.Delay(), 0.0f);
    RunFor(0.5f);
    EXPECT_NEAR(Group().Alpha, 0.5f, 1e-3f);
    controller->SetVisibility(false);
    // The third fade without a preset; the count below shows that neither this nor the second one
    // warned again.
    controller->SetAlpha(0.5f);
    // An ASSERT, because the iterator found below is dereferenced without a check and needs a
    // matching entry to exist.
    ASSERT_EQ(log->Count("tweener setting", engine::LogLevel::Warning), 1u) << "only on the first fade";
    const auto entries = log->Entries();
    const auto warning = *std::find_if(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
        return e.message.find("tweener setting") != std::string::npos;
    });
    EXPECT_EQ(warning.level, engine::LogLevel::Warning);
    EXPECT_EQ(warning.message,
              "Warning: A tweener setting has not been set on \"Dialog\" a default linear tween with a duration of 1 second "
              "will be used");
    EXPECT_EQ(warning.contextName, "Dialog");
}

TEST_F(CanvasGroupControllerTest, APresetsStoredCompletionHookStaysBesideTheDeactivation) {
    tween_test::ContentFolder folder;
    folder.WriteJournal();
    // The stored hook calls Note on the journal asset with "faded". The controller needs the end
    // of the same tween to deactivate the object, so one callback replacing the other would lose
    // either the journal line or the deactivation.
    folder.Write("tween/fade_out.asset.json", R"({"type": "TweenerSettings", "name": "Fade Out", "fields": {
        "Duration": 0.25, "OnComplete": [{"target": {"asset": "journal"}, "method": "Note", "argument": "faded"}]}})");
    const auto library = tween_test::LoadContent(folder.Path());
    controller->FadeTweenSettings = library->Find<TweenerSettings>("Fade Out");
    // The fixture left the dialog hidden; showing it at once gives the following fade-out a full
    // opacity to start from.
    controller->SetVisibility(true, true);
    controller->SetVisibility(false);
    RunFor(0.3f);
    EXPECT_EQ(library->Find<tween_test::Journal>("journal")->lines, (std::vector<std::string>{"faded"}));
    EXPECT_FALSE(dialog->ActiveSelf());
}

TEST_F(CanvasGroupControllerTest, ShowingGivesTheChosenControlAFreshSelectionAndHidingMayClearIt) {
    controller->SelectOnVisible = button;
    controller->SetVisibility(true);
    EXPECT_EQ(events->CurrentSelected(), &button->GetSceneObject());
    // The button already has the selection, so simply selecting it again might notify nobody. The
    // count of 2 shows that it hears of each showing.
    controller->SetVisibility(true);
    EXPECT_EQ(button->selections, 2) << "selected afresh although it had the selection";

    controller->SetVisibility(false);
    EXPECT_EQ(events->CurrentSelected(), &button->GetSceneObject()) << "kept without UnselectOnHide";
    controller->UnselectOnHide = true;
    // The controller is already hiding, yet SetVisibility does its work again, and this time the
    // selection is cleared.
    controller->SetVisibility(false);
    EXPECT_EQ(events->CurrentSelected(), nullptr);
}

TEST_F(CanvasGroupControllerTest, VisibleFollowsTheFadeInProgressAndTogglingStartsOnlyRealChanges) {
    EXPECT_FALSE(controller->Visible());
    controller->ToggleVisibility();
    const Tween shown = controller->fadeTween;
    EXPECT_TRUE(shown.IsPlaying());
    // Unlike SetVisibility, SetVisible compares with the current state first. Visible is already
    // true during the fade, so the running tween is left alone.
    controller->SetVisible(true);
    EXPECT_EQ(controller->fadeTween, shown) << "already becoming visible: no new fade";
    RunFor(0.6f);
    EXPECT_TRUE(controller->Visible());
    // The fade-in ended after 0.5 of the 0.6 seconds, so this starts a new one, and Visible turns
    // false with its first moment.
    controller->ToggleVisibility();
    EXPECT_FALSE(controller->Visible());
    EXPECT_NE(controller->fadeTween, shown);
}

TEST_F(CanvasGroupControllerTest, TheCanvasGroupIsFoundOrAddedOnceAndCached) {
    engine::SceneObject& panel = engine.Scenes().ActiveScene().CreateRoot("Panel");
    auto* existing = panel.AddComponent<engine::ui::CanvasGroup>();
    auto* withGroup = panel.AddComponent<CanvasGroupController>();
    // A group already on the object is used rather than doubled, and the reference is then kept in
    // canvasGroup.
    EXPECT_EQ(&withGroup->CanvasGroup(), existing);
    EXPECT_EQ(withGroup->canvasGroup.Get(), existing);

    engine::SceneObject& bare = engine.Scenes().ActiveScene().CreateRoot("Bare");
    auto* without = bare.AddComponent<CanvasGroupController>();
    engine::ui::CanvasGroup& added = without->CanvasGroup();
    EXPECT_EQ(bare.GetComponent<engine::ui::CanvasGroup>(), &added);
    EXPECT_EQ(&without->CanvasGroup(), &added);
    // A second call that added again, rather than using the cached group, would make this 2.
    EXPECT_EQ(bare.GetComponents<engine::ui::CanvasGroup>().size(), 1u);
}

TEST_F(CanvasGroupControllerTest, ABadDurationIsRefusedBeforeAnythingChanges) {
    const Tween shown = controller->SetVisibility(true);
    // The duration of -1 must be checked before the running fade is killed; otherwise a refused
    // call would leave the dialog stuck half faded.
    EXPECT_THROW(controller->SetAlpha(0.0f, -1.0f), engine::ArgumentOutOfRangeError);
    EXPECT_TRUE(shown.IsActive()) << "the running fade goes on";
}

} // namespace
