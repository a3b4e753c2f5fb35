// Applying presets to tweens, driven by a real engine frame by frame.
#include "foundation/tween/tween_extensions.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/errors.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "foundation/tween/tweener_settings.hpp"
#include "foundation/tween/tweener_settings_v2.hpp"
#include "tween_test_support.hpp"

namespace {

namespace TweenExtensions = veltrane::extensions::tween::TweenExtensions;
using engine::tween::Tween;
using veltrane::extensions::tween::EaseType;
using veltrane::extensions::tween::TweenerSettings;
using veltrane::extensions::tween::TweenerSettingsV2;
using veltrane::extensions::tween::TweenLoopType;
using veltrane::extensions::tween::TweenUpdateType;

// Applies presets to live tweens and checks the outcome both through the tween's handle and
// through the value it writes while the engine runs. Make creates a tween that reads and writes
// the fixture's `value`, ApplySettings or a sibling puts a preset on it, and RunFor or RunFrames
// moves time on. Tweens made in one test share `value`, so loops that reuse it reset it first, and
// kill or outlast the earlier tween. LinearPreset keeps the expected numbers simple, since
// progress then equals elapsed time over duration.
class ApplySettingsTest : public tween_test::EngineTest {
protected:
    // A tween of `value` from its current value to `end`.
    Tween Make(float end, float duration) {
        // The getter is called when the tween starts, not here, so a change to `value` during a
        // delay moves the start.
        return engine.Tweens().To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    static TweenerSettingsV2 LinearPreset() {
        TweenerSettingsV2 p;
        p.EaseFunction = EaseType::Linear;
        return p;
    }

    float value = 0.0f;
};

TEST_F(ApplySettingsTest, EveryPresetSettingButTheDurationReachesTheTween) {
    TweenerSettingsV2 p;
    p.Duration = 2.0f;
    p.Delay = 0.25f;
    p.EaseFunction = EaseType::OutBack;
    p.EaseOvershoot = 2.5f;
    p.Loops = 3;
    p.LoopType = TweenLoopType::Yoyo;
    p.AutoKill = false;
    p.UpdateType = TweenUpdateType::Late;
    // The tween's own 0.5 s differs from the preset's 2 s, which lets the duration checks below
    // tell whose value was kept.
    const Tween t = Make(1.0f, 0.5f);
    EXPECT_EQ(TweenExtensions::ApplySettings(t, &p), t);
    EXPECT_FLOAT_EQ(t.Delay(), 0.25f);
    EXPECT_EQ(t.Ease(), EaseType::OutBack);
    EXPECT_EQ(t.Loops(), 3);
    EXPECT_FALSE(t.AutoKills());
    EXPECT_EQ(t.Phase(), TweenUpdateType::Late);
    EXPECT_FLOAT_EQ(t.Duration(false), 0.5f) << "the duration is the creator's";
    // Three loops of 0.5 s make 1.5 s; the delay of 0.25 s is not counted.
    EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
    EXPECT_FALSE(t.IgnoresTimeScale()) << "the clock is not the preset's";
}

struct EaseCase {
    EaseType ease;
    float overshoot;
    float period;
};

TEST_F(ApplySettingsTest, TheEaseMovesWithThePresetsOvershootAndPeriod) {
    const EaseCase cases[] = {
        {EaseType::OutBack, 3.0f, 0.0f},      // how far past the end
        {EaseType::OutElastic, 2.0f, 0.15f},  // amplitude and period
        {EaseType::InElastic, 1.0f, -0.5f},   // a negative period counts as its size
        {EaseType::InOutFlash, 5.0f, 0.5f},   // flash count and power
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        TweenerSettingsV2 p;
        p.EaseFunction = c.ease;
        p.EaseOvershoot = c.overshoot;
        p.EasePeriod = c.period;
        value = 0.0f;
        const Tween t = TweenExtensions::ApplySettings(Make(1.0f, 1.0f), &p);
        RunFrames(42);
        // The tween's own clock is used rather than a nominal 0.7 s, so rounding summed over the
        // 42 frames enters both sides alike.
        const float elapsed = t.Elapsed();
        const float expected = engine::tween::Evaluate(c.ease, elapsed, 1.0f, c.overshoot, c.period);
        ASSERT_GT(std::abs(expected - engine::tween::Evaluate(c.ease, elapsed, 1.0f)), 1e-3f)
            << "the case must tell the preset's parameters from the defaults";
        EXPECT_NEAR(value, expected, 1e-4f);
        // Left alive, this tween would go on writing `value` during the next case.
        t.Kill();
    }
}

TEST_F(ApplySettingsTest, TheDelayHoldsTheStartBack) {
    TweenerSettingsV2 p = LinearPreset();
    p.Delay = 0.5f;
    TweenExtensions::ApplySettings(Make(1.0f, 1.0f), &p);
    RunFor(0.25f);
    EXPECT_EQ(value, 0.0f);
    value = 0.5f;  // the start is read once the delay has passed
    // 45 frames will have run in all; 30 are delay, so 15 play a quarter of the way from 0.5 to 1,
    // which gives 0.625.
    RunFor(0.5f);
    EXPECT_NEAR(value, 0.5f + 0.5f * 0.25f, 1e-3f);
}

TEST_F(ApplySettingsTest, LoopsPlayTheirKind) {
    // After 1.25 s each case is a quarter into its second pass: Restart counts from 0 again, Yoyo
    // comes back down from 1, and Incremental goes on from 1 towards 2.
    const std::pair<TweenLoopType, float> cases[] = {
        {TweenLoopType::Restart, 0.25f}, {TweenLoopType::Yoyo, 0.75f}, {TweenLoopType::Incremental, 1.25f}};
    for (const auto& [kind, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        TweenerSettingsV2 p = LinearPreset();
        p.Loops = 2;
        p.LoopType = kind;
        value = 0.0f;
        const Tween t = TweenExtensions::ApplySettings(Make(1.0f, 1.0f), &p);
        RunFor(1.25f);
        EXPECT_NEAR(value, expected, 1e-3f);
        // 2.25 s in all exceeds the two one-second passes, so the default AutoKill has removed the
        // tween.
        RunFor(1.0f);
        EXPECT_FALSE(t.IsActive()) << "two iterations, then done";
    }
    TweenerSettingsV2 once = LinearPreset();
    const Tween single = TweenExtensions::ApplySettings(Make(1.0f, 1.0f), &once);
    EXPECT_FLOAT_EQ(single.Duration(), 1.0f) << "Loops 0 plays once";
    once.SetInfiniteLoopCount();
    const Tween endless = TweenExtensions::ApplySettings(Make(1.0f, 1.0f), &once);
    RunFor(5.0f);
    EXPECT_TRUE(endless.IsPlaying());
}

TEST_F(ApplySettingsTest, StopMotionStepsTheEaseWhateverItsParameters) {
    TweenerSettingsV2 plain;
    plain.EaseFunction = EaseType::OutBack;
    plain.StopMotionEase = true;
    plain.StopMotionEaseFrameRate = 10;
    TweenerSettingsV2 odd = plain;
    odd.EaseOvershoot = 6.0f;
    odd.EasePeriod = 0.7f;
    float other = 0.0f;
    TweenExtensions::ApplySettings(Make(1.0f, 1.0f), &plain);
    TweenExtensions::ApplySettings(engine.Tweens().To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f), &odd);
    std::set<float> seen;
    for (int frame = 0; frame < 60; ++frame) {
        engine.RunFrame();
        // Compared exactly, frame by frame: overshoot and period must have no effect at all once
        // the ease is stepped.
        ASSERT_EQ(value, other) << "frame " << frame;
        seen.insert(value);
    }
    // Two frames past the nominal second absorb rounding in the summed frame times before the end
    // value is checked exactly.
    RunFrames(2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_LE(seen.size(), 11u) << "at most one change per tenth of a second";
    // The lower bound rules out a curve that hardly moves, which the upper bound alone would
    // accept.
    EXPECT_GE(seen.size(), 9u);
}

TEST_F(ApplySettingsTest, AStopMotionRateOfZeroOrLessPlaysTheEaseUnstepped) {
    for (const int rate : {0, -24}) {
        SCOPED_TRACE(rate);
        TweenerSettingsV2 p = LinearPreset();
        p.StopMotionEase = true;
        p.StopMotionEaseFrameRate = rate;
        value = 0.0f;
        // Declared outside the assertion because ASSERT_NO_THROW runs its statement in a block of
        // its own.
        Tween t;
        ASSERT_NO_THROW(t = TweenExtensions::ApplySettings(Make(1.0f, 1.0f), &p));
        EXPECT_EQ(t.Ease(), EaseType::Linear);
        RunFrames(7);
        EXPECT_NEAR(value, 7.0f * kFrame, 1e-4f);
        t.Kill();
    }
}

TEST_F(ApplySettingsTest, UpdatePhaseDecidesWhoMovesTheTween) {
    TweenerSettingsV2 p = LinearPreset();
    p.UpdateType = TweenUpdateType::Manual;
    TweenExtensions::ApplySettings(Make(1.0f, 1.0f), &p);
    RunFrames(10);
    EXPECT_EQ(value, 0.0f) << "manual tweens wait for their owner";
    // Manual tweens move when their phase is advanced by hand; the ten frames before this left no
    // elapsed time behind, so half a second lands on 0.5.
    engine.Tweens().Advance(TweenUpdateType::Manual, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(ApplySettingsTest, APresetTweenFollowsTheGameClockUnlessTheCallerSaysOtherwise) {
    TweenerSettingsV2 p = LinearPreset();
    float unscaled = 0.0f;
    TweenExtensions::ApplySettings(Make(1.0f, 1.0f), &p);
    TweenExtensions::ApplySettings(engine.Tweens().To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f), &p)
        .SetIgnoreTimeScale(true);
    // A scale of zero stops the game clock while frames go on, which separates the two tweens: 30
    // frames add 0.5 s to the unscaled one only.
    engine.GetTime().SetTimeScale(0.0f);
    RunFor(0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
}

TEST_F(ApplySettingsTest, AutoKillDecidesWhetherACompletedTweenCanReplay) {
    TweenerSettingsV2 p = LinearPreset();
    const Tween killed = TweenExtensions::ApplySettings(Make(1.0f, 0.25f), &p);
    // Changing the preset now leaves `killed` as it was: AutoKill is taken when the preset is
    // applied.
    p.AutoKill = false;
    const Tween kept = TweenExtensions::ApplySettings(Make(1.0f, 0.25f), &p);
    RunFor(0.5f);
    EXPECT_FALSE(killed.IsActive());
    EXPECT_TRUE(kept.IsActive());
    EXPECT_TRUE(kept.IsComplete());
    kept.Restart();
    value = 0.0f;
    RunFrames(1);
    EXPECT_TRUE(kept.IsPlaying());
    EXPECT_LT(value, 1.0f);
}

TEST_F(ApplySettingsTest, ANullTweenIsRefusedAndAnAbsentPresetChangesNothing) {
    TweenerSettings p;
    try {
        TweenExtensions::ApplySettings(Tween{}, &p);
        FAIL() << "a null tween was accepted";
    } catch (const engine::ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "tweener");
    }
    // With both missing the tween is still refused, so it is checked before an absent preset ends
    // the call early.
    EXPECT_THROW(TweenExtensions::ApplySettings(Tween{}, nullptr), engine::ArgumentNullError);

    // The delay differs from the preset default of 0, so writing defaults for an absent preset
    // would show.
    const Tween t = Make(1.0f, 1.0f).SetDelay(0.1f);
    EXPECT_EQ(TweenExtensions::ApplySettings(t, nullptr), t);
    EXPECT_EQ(TweenExtensions::ApplySettingsVariant(t, nullptr, true), t);
    EXPECT_EQ(t.Ease(), engine.Tweens().Defaults().ease);
    EXPECT_FLOAT_EQ(t.Delay(), 0.1f);
}

TEST_F(ApplySettingsTest, VariantsEaseEachWayWithTheHalfOfAnInOutEase) {
    TweenerSettingsV2 p;
    p.EaseFunction = EaseType::InOutCubic;
    p.Delay = 0.2f;
    const Tween in = TweenExtensions::ApplySettingsVariant(Make(1.0f, 1.0f), &p, true);
    const Tween out = TweenExtensions::ApplySettingsVariant(Make(1.0f, 1.0f), &p, false);
    EXPECT_EQ(in.Ease(), EaseType::InCubic);
    EXPECT_EQ(out.Ease(), EaseType::OutCubic);
    EXPECT_FLOAT_EQ(in.Delay(), 0.2f) << "the rest of the preset applies as usual";

    p.EaseFunction = EaseType::OutBack;
    EXPECT_EQ(TweenExtensions::ApplySettingsVariant(Make(1.0f, 1.0f), &p, true).Ease(), EaseType::OutBack);
    p.EaseFunction = EaseType::InOutCubic;
    p.StopMotionEase = true;
    EXPECT_EQ(TweenExtensions::ApplySettingsVariant(Make(1.0f, 1.0f), &p, true).Ease(), EaseType::InOutCubic)
        << "a stop-motion preset keeps its ease";
}

TEST_F(ApplySettingsTest, ToRunsOverThePresetsDurationAndGetEndValueReadsItsEnd) {
    TweenerSettings p;
    p.Duration = 0.5f;
    const Tween t = TweenExtensions::To([this] { return value; }, [this](float v) { value = v; }, 2.0f, p);
    EXPECT_FLOAT_EQ(t.Duration(), 0.5f);
    EXPECT_EQ(t.Ease(), EaseType::Linear);
    EXPECT_EQ(TweenExtensions::GetEndValue(t), 2.0f);
    RunFor(0.25f);
    EXPECT_NEAR(value, 1.0f, 1e-3f);

    glm::vec2 point{0.0f};
    const Tween vector = engine.Tweens().To([&] { return point; }, [&](const glm::vec2& v) { point = v; }, glm::vec2(1.0f), 1.0f);
    // GetEndValue reads float tweens; one of vectors is refused, and so, below, is a handle whose
    // tween was killed.
    EXPECT_THROW((void)TweenExtensions::GetEndValue(vector), engine::ArgumentError);
    t.Kill();
    EXPECT_THROW((void)TweenExtensions::GetEndValue(t), engine::ArgumentError);
}

TEST_F(ApplySettingsTest, FadeAndColourTweensMoveTheirTargetAndAreKilledThroughIt) {
    engine::SceneObject& panel = engine.Scenes().CreateScene("ui").CreateRoot("Panel");
    auto* group = panel.AddComponent<engine::ui::CanvasGroup>();
    auto* graphic = panel.AddComponent<engine::ui::Graphic>();
    TweenExtensions::TweenFade(*group, 0.0f, 0.5f).SetEase(EaseType::Linear);
    TweenExtensions::TweenColor(*graphic, engine::Color(1.0f, 0.0f, 0.0f, 0.0f), 0.5f).SetEase(EaseType::Linear);
    RunFor(0.25f);
    // Alpha and the white colour start at 1, so halfway to 0 is 0.5; red stays put because its end
    // is 1 as well.
    EXPECT_NEAR(group->Alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(graphic->GetColor().g, 0.5f, 1e-3f);
    EXPECT_NEAR(graphic->GetColor().a, 0.5f, 1e-3f);
    EXPECT_EQ(graphic->GetColor().r, 1.0f);
    // Each component is its own target although both sit on one panel, so each kill finds exactly
    // one tween.
    EXPECT_EQ(engine.Tweens().KillByTarget(*group), 1);
    EXPECT_EQ(engine.Tweens().KillByTarget(*graphic), 1);
}

} // namespace
