// Presets as authored data: preset files, their stored event hooks, the
// shared record asset, and the game's own presets in content/tween.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_library.hpp"
#include "foundation/tween/tween_extensions.hpp"
#include "foundation/tween/tweener_settings.hpp"
#include "foundation/tween/tweener_settings_v2.hpp"
#include "tween_test_support.hpp"

namespace {

namespace TweenExtensions = veltrane::extensions::tween::TweenExtensions;
using engine::tween::Tween;
using tween_test::Journal;
using veltrane::extensions::tween::EaseType;
using veltrane::extensions::tween::TweenerSettings;
using veltrane::extensions::tween::TweenerSettingsV2;
using veltrane::extensions::tween::TweenerSettingsV2Asset;
using veltrane::extensions::tween::TweenerSettingsV2AssetContainer;
using veltrane::extensions::tween::TweenLoopType;
using veltrane::extensions::tween::TweenUpdateType;

// One stored listener that notes `line` in the journal.
std::string Note(const std::string& line) {
    // Gives a JSON array with one listener entry, ready to follow a field name such as "OnStart":
    // Note("start") yields an entry whose argument is "start". The text goes in unescaped, so it
    // must hold no quotes or backslashes.
    return R"([{"target": {"asset": "journal"}, "method": "Note", "argument": ")" + line + R"("}])";
}

// Runs presets read from files against a live engine. A test writes its preset files into its own
// folder, calls Load, finds the presets by name and applies them; stored listeners then add lines
// to the journal asset, whose order and content show which events were raised. Files must be
// written before Load, which reads the folder once, and `journal` is null until then.
class PresetFilesTest : public tween_test::EngineTest {
protected:
    PresetFilesTest() { folder.WriteJournal(); }

    void Load() {
        library = tween_test::LoadContent(folder.Path());
        journal = library->Find<Journal>("journal");
        ASSERT_NE(journal, nullptr);
    }
    Tween Make(float end, float duration) {
        return engine.Tweens().To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }

    tween_test::ContentFolder folder;
    // Owns the journal and the presets. Members die in reverse order, so the library goes before
    // the folder, and both before the base class's engine.
    std::unique_ptr<engine::AssetLibrary> library;
    Journal* journal = nullptr;
    float value = 0.0f;
};

TEST_F(PresetFilesTest, APresetFileReadsNamesOrNumbersAndKeepsDefaultsForWhatItLeavesOut) {
    // "UpdateType" is given as the number 1, which is Late, while the ease and loop type are given
    // by name.
    folder.Write("tween/pop.asset.json", R"({"type": "TweenerSettings", "name": "Pop", "fields": {
        "Duration": 0.35, "Delay": 0.05, "EaseFunction": "OutBack", "EaseOvershoot": 2.2,
        "Loops": 2, "LoopType": "Yoyo", "UpdateType": 1}})");
    Load();
    const auto* pop = library->Find<TweenerSettings>("Pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_FLOAT_EQ(pop->Duration, 0.35f);
    EXPECT_FLOAT_EQ(pop->Delay, 0.05f);
    EXPECT_EQ(pop->EaseFunction, EaseType::OutBack);
    EXPECT_FLOAT_EQ(pop->EaseOvershoot, 2.2f);
    EXPECT_EQ(pop->Loops, 2);
    EXPECT_EQ(pop->LoopType, TweenLoopType::Yoyo);
    EXPECT_EQ(pop->UpdateType, TweenUpdateType::Late);
    EXPECT_TRUE(pop->AutoKill);
    EXPECT_EQ(pop->StopMotionEaseFrameRate, 60);

    const Tween t = TweenExtensions::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, *pop);
    EXPECT_FLOAT_EQ(t.Duration(), 0.7f);
    EXPECT_EQ(t.Ease(), EaseType::OutBack);
    EXPECT_EQ(t.Phase(), TweenUpdateType::Late);
}

TEST_F(PresetFilesTest, ABadValueNamesTheFileTheLineAndTheField) {
    folder.Write("tween/bad.asset.json", "{\"type\": \"TweenerSettings\", \"fields\": {\n\"EaseFunction\": \"Wobbly\"}}");
    // A library of its own, because LoadContent would turn the expected error into a test failure.
    engine::AssetLibrary broken;
    const auto report = broken.LoadDirectory(folder.Path());
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("tween/bad.asset.json:2"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[0].find("EaseFunction"), std::string::npos) << report.errors[0];
    EXPECT_EQ(broken.Find<TweenerSettings>("bad"), nullptr) << "nothing half-loaded";
}

TEST_F(PresetFilesTest, ANumberOutsideItsRangeNamesTheFieldAndTheRange) {
    // A negative or endless duration would leave an animation frozen or
    // skipped for good; each is refused with the range it must keep to.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"Duration\": -1", "field 'Duration': expects a number from 0 to 3600, got -1"},
        {"\"Duration\": 1e30", "field 'Duration': expects a number from 0 to 3600, got 1e+30"},
        {"\"Delay\": 1e39", "field 'Delay': expects a number from 0 to 3600"},
        {"\"Loops\": -2", "field 'Loops': expects a number from -1 to 1000000, got -2"},
        {"\"StopMotionEaseFrameRate\": 0", "field 'StopMotionEaseFrameRate': expects a number from 1 to 1000, got 0"},
        {"\"EaseOvershoot\": 1e38", "field 'EaseOvershoot': expects a number from -100 to 100"},
    };
    for (const auto& [field, expected] : cases) {
        SCOPED_TRACE(field);
        tween_test::ContentFolder bad;
        bad.Write("tween/bad.asset.json", "{\"type\": \"TweenerSettings\", \"fields\": {\n" + field + "}}");
        engine::AssetLibrary broken;
        const auto report = broken.LoadDirectory(bad.Path());
        ASSERT_EQ(report.errors.size(), 1u);
        EXPECT_NE(report.errors[0].find("tween/bad.asset.json:2: bad > TweenerSettings " + expected), std::string::npos)
            << report.errors[0];
        EXPECT_EQ(broken.Find<TweenerSettings>("bad"), nullptr);
    }
}

TEST_F(PresetFilesTest, StoredHooksRaiseTheirEventAtEachMoment) {
    // AutoKill is off so that the completed tween stays for the rewind and replay below, and no
    // "kill" is noted in the first half.
    folder.Write("tween/hooks.asset.json", R"({"type": "TweenerSettings", "name": "Hooks", "fields": {
        "Duration": 0.25, "Loops": 2, "AutoKill": false,
        "OnStart": )" + Note("start") + R"(, "OnKill": )" + Note("kill") + R"(, "OnPlay": )" + Note("play") +
                                               R"(, "OnPause": )" + Note("pause") + R"(, "OnRewind": )" + Note("rewind") +
                                               R"(, "OnStepComplete": )" + Note("step") + R"(, "OnComplete": )" +
                                               Note("complete") + "}}");
    Load();
    const auto* hooks = library->Find<TweenerSettings>("Hooks");
    ASSERT_NE(hooks, nullptr);
    const Tween t = TweenExtensions::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, *hooks);
    // 0.75 s covers both 0.25 s passes. Each pass ends with a step, and complete follows the last
    // one.
    RunFor(0.75f);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"play", "start", "step", "step", "complete"}));
    journal->lines.clear();
    t.Rewind();
    t.Play();
    RunFrames(1);
    t.Pause();
    t.Kill();
    // Replaying raises play but not start again; one frame is enough for the tween to be under way
    // when paused.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"rewind", "play", "pause", "kill"}));
}

TEST_F(PresetFilesTest, OnlyEventsWithStoredListenersTakeOverTheTweensHandlers) {
    folder.Write("tween/done.asset.json", R"({"type": "TweenerSettings", "name": "Done", "fields": {
        "Duration": 0.25, "OnComplete": )" + Note("stored") + "}}");
    Load();
    auto* done = library->Find<TweenerSettings>("Done");
    ASSERT_NE(done, nullptr);
    std::vector<std::string> heard;
    const Tween t = Make(1.0f, 0.25f)
                        .AddCallback(engine::tween::TweenEvent::Complete, [&heard] { heard.emplace_back("earlier complete"); })
                        .AddCallback(engine::tween::TweenEvent::Start, [&heard] { heard.emplace_back("earlier start"); });
    TweenExtensions::ApplySettings(t, done);
    // Added after the preset was applied, but before completion: raised with the stored one.
    done->OnComplete.AddListener([&heard] { heard.emplace_back("run-time"); });
    RunFor(0.5f);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"stored"}));
    // The late listener is heard because the hook raises the preset's own event at completion, not
    // a copy taken when the preset was applied.
    EXPECT_EQ(heard, (std::vector<std::string>{"earlier start", "run-time"})) << "the complete handler was replaced, the start one kept";
}

TEST_F(PresetFilesTest, AnEventWithOnlyRunTimeListenersIsNotRaised) {
    Load();
    TweenerSettingsV2 p;
    int raised = 0;
    // Added in code, so StoredCount stays 0 and ApplySettings hooks nothing up for this event,
    // unlike the previous test, where a stored listener had already brought the hook in.
    p.OnComplete.AddListener([&raised] { ++raised; });
    const Tween t = TweenExtensions::ApplySettings(Make(1.0f, 0.25f), &p);
    RunFor(0.5f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(raised, 0);
}

TEST_F(PresetFilesTest, AHookOfAPresetThatHasDiedRaisesNothing) {
    folder.Write("tween/shared.asset.json", R"({"type": "TweenerSettingsV2Asset", "name": "Shared", "fields": {
        "Config": {"Duration": 0.25, "EaseFunction": "InOutSine", "OnComplete": )" + Note("shared") + "}}}");
    folder.Write("tween/other.asset.json", R"({"type": "TweenerSettingsV2Asset", "name": "Other", "fields": {
        "Config": {"OnComplete": )" + Note("other") + "}}}");
    Load();
    const auto* shared = library->Find<TweenerSettingsV2Asset>("Shared");
    const auto* other = library->Find<TweenerSettingsV2Asset>("Other");
    ASSERT_TRUE(shared && other);
    // An inline copy, as a component holds one; it goes before its tween
    // ends, and another preset takes its place in the same storage.
    std::optional<TweenerSettingsV2> inlineCopy(shared->Config);
    // Copying a preset copies its stored listeners; without one here no hook would be installed
    // and the test would prove nothing.
    ASSERT_EQ(inlineCopy->OnComplete.StoredCount(), 1u);
    TweenExtensions::ApplySettings(Make(1.0f, 0.25f), &*inlineCopy);
    TweenExtensions::ApplySettings(Make(1.0f, 0.25f), &shared->Config);
    inlineCopy.reset();
    // The new preset sits at the same address with a stored OnComplete listener of its own. A hook
    // that remembered only the address would find it and note "other", so the hook has to follow
    // the preset's lifetime.
    inlineCopy.emplace(other->Config);
    RunFor(0.5f);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"shared"})) << "only the living preset's hook";
}

TEST_F(PresetFilesTest, ARecordIsHeldInlineOrThroughAContainerOfASharedAsset) {
    folder.Write("tween/slide.asset.json", R"({"type": "TweenerSettingsV2Asset", "name": "Slide", "fields": {
        "Config": {"Duration": 0.4, "EaseFunction": 4}}})");
    Load();
    auto* slide = library->Find<TweenerSettingsV2Asset>("Slide");
    ASSERT_NE(slide, nullptr);
    TweenerSettingsV2AssetContainer container;
    container.Asset = slide;
    const veltrane::configurable::IConfig<TweenerSettingsV2>& shared = container;
    // Comparing addresses shows that the container hands out the asset's own record, so holders of
    // one asset see the same preset.
    EXPECT_EQ(&shared.GetConfig(), &slide->Config);
    EXPECT_EQ(shared.GetConfig().EaseFunction, EaseType::InOutSine);

    TweenerSettingsV2 own;
    const veltrane::configurable::IConfig<TweenerSettingsV2>& held = own;
    EXPECT_EQ(&held.GetConfig(), &own);
}

// The game's presets: each loads, and each drives a tween to its end.
TEST(GamePresetsTest, EveryAuthoredPresetLoadsAndPlaysToItsEnd) {
    // This test has no EngineTest fixture, whose constructor would otherwise register the types
    // the loader needs.
    tween_test::RegisterTweenTestTypes();
    const auto library = tween_test::LoadContent(std::filesystem::path(CORALIND_CONTENT_DIR) / "tween");
    const std::vector<std::string> expected = {
        "Fade Default",           "Popup Fade",          "Button Open",           "Button Close",
        "Button Center",          "Bar Animate",         "Octopus Rest Position", "Octopus Rest Rotation",
        "Octopus Heaven Position", "Octopus Heaven Rotation", "Feed Message"};
    // EXPECT rather than ASSERT, so that one run lists every missing name.
    for (const std::string& name : expected) EXPECT_NE(library->Find<TweenerSettings>(name), nullptr) << name;

    for (TweenerSettings* preset : library->All<TweenerSettings>()) {
        SCOPED_TRACE(preset->GetName());
        EXPECT_GT(preset->Duration, 0.0f);
        EXPECT_GE(preset->Delay, 0.0f);
        EXPECT_NE(preset->Loops, -1) << "the game waits for its animations to end";
        engine::Engine engine;
        float value = 0.0f;
        const Tween t = TweenExtensions::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, *preset);
        // With 0.05 s of delay and 0.7 s of play this is 45 + 2 = 47 frames. One makes up for the
        // new engine's first frame, which has no length, the other for the fraction cut off by the
        // cast.
        const int frames = static_cast<int>((preset->Delay + t.Duration()) * 60.0f) + 2;
        for (int i = 0; i < frames; ++i) engine.RunFrame();
        EXPECT_FALSE(t.IsActive()) << "ended within its delay and duration";
        // Also fails for a preset that ends elsewhere, such as Yoyo with two loops, which finishes
        // back at 0.
        EXPECT_EQ(value, 1.0f);
    }
}

} // namespace
