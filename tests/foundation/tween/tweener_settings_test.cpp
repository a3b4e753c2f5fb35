// The preset records on their own: defaults, the editor's ease stepping and
// queries, ease variants and the preview curve.
#include "foundation/tween/tweener_settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "engine/tween/ease.hpp"
#include "foundation/tween/tweener_settings_v2.hpp"

namespace {

using veltrane::extensions::tween::EaseType;
using veltrane::extensions::tween::TweenerPreset;
using veltrane::extensions::tween::TweenerSettings;
using veltrane::extensions::tween::TweenerSettingsV2;
using veltrane::extensions::tween::TweenLoopType;
using veltrane::extensions::tween::TweenUpdateType;

// Checks the preset records without an engine: their defaults, the editing helpers, the ease
// queries and the preview curve. Several tests treat EaseType as the numbers 0 to 37, and Ease
// turns such a number back into the enum, so they depend on the order of its enumerators.
// TweenerSettings and TweenerSettingsV2 share TweenerPreset, which lets ExpectDefaults check both.
// The tests share no state; each makes its own presets.
EaseType Ease(int value) { return static_cast<EaseType>(value); }

void ExpectDefaults(const TweenerPreset& p) {
    EXPECT_EQ(p.Duration, 1.0f);
    EXPECT_EQ(p.Delay, 0.0f);
    EXPECT_EQ(p.EaseFunction, EaseType::Linear);
    EXPECT_EQ(p.EaseOvershoot, 1.70158f);
    EXPECT_EQ(p.EasePeriod, 0.0f);
    EXPECT_EQ(p.Loops, 0);
    EXPECT_FALSE(p.HasLoops());
    EXPECT_EQ(p.LoopType, TweenLoopType::Restart);
    EXPECT_FALSE(p.StopMotionEase);
    EXPECT_EQ(p.StopMotionEaseFrameRate, 60);
    EXPECT_EQ(p.UpdateType, TweenUpdateType::Normal);
    EXPECT_TRUE(p.AutoKill);
    EXPECT_EQ(p.OnComplete.StoredCount() + p.OnStart.StoredCount() + p.OnKill.StoredCount(), 0u);
}

TEST(TweenerSettingsTest, BothFormsStartAsALinearTweenOfOneSecondPlayedOnce) {
    TweenerSettings shared;
    EXPECT_FALSE(shared.nextEaseStepLarge);
    ExpectDefaults(shared);
    ExpectDefaults(TweenerSettingsV2{});
}

TEST(TweenerSettingsTest, EditingHelpersChangeOnlyTheirField) {
    TweenerSettingsV2 p;
    p.SetInfiniteLoopCount();
    // -1 stands for endless and counts as looping, although it is below the default of 0.
    EXPECT_EQ(p.Loops, -1);
    EXPECT_TRUE(p.HasLoops());
    p.EaseOvershoot = 7.0f;
    p.ResetOvershoot();
    EXPECT_EQ(p.EaseOvershoot, 1.70158f);
}

struct StepCase {
    int from;
    bool large;
    bool next;
    int expected;
};

TEST(TweenerSettingsTest, EaseSteppingWalksTheDeclarationOrderClamped) {
    const StepCase cases[] = {
        {1, false, true, 2},    // Linear -> InSine
        {37, false, true, 37},  // INTERNAL_Custom stays
        {0, false, false, 0},   // Unset stays
        {31, true, true, 34},   // InOutBounce -> OutFlash, three at a time
        {36, true, true, 37},   // clamped at the last
        {2, true, false, 0},    // clamped at the first
        {27, true, false, 24},  // OutBack -> OutElastic
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << (c.large ? " large" : "") << (c.next ? " next" : " prev"));
        TweenerSettings shared;
        shared.nextEaseStepLarge = c.large;
        shared.EaseFunction = Ease(c.from);
        c.next ? shared.NextEase() : shared.PrevEase();
        EXPECT_EQ(shared.EaseFunction, Ease(c.expected));

        // The record always steps one at a time.
        TweenerSettingsV2 record;
        record.EaseFunction = Ease(c.from);
        c.next ? record.NextEase() : record.PrevEase();
        EXPECT_EQ(record.EaseFunction, Ease(std::clamp(c.from + (c.next ? 1 : -1), 0, 37)));
    }
}

TEST(TweenerSettingsTest, ParameterVisibilityFollowsTheEaseFamily) {
    // The sets nest: flash eases use both parameters, 23 to 25 use both without being flash eases,
    // and 26 to 28 use overshoot alone.
    const std::set<int> overshoot = {23, 24, 25, 26, 27, 28, 32, 33, 34, 35};
    const std::set<int> period = {23, 24, 25, 32, 33, 34, 35};
    const std::set<int> flash = {32, 33, 34, 35};
    TweenerSettingsV2 p;
    for (int e = 0; e <= 37; ++e) {
        SCOPED_TRACE(e);
        p.EaseFunction = Ease(e);
        EXPECT_EQ(p.ShowOvershoot(), overshoot.contains(e));
        EXPECT_EQ(p.ShowPeriod(), period.contains(e));
        EXPECT_EQ(p.IsFlashEase(), flash.contains(e));
    }
}

struct FlashCase {
    EaseType ease;
    float overshoot;
    bool notWhole;
    bool even;
    bool odd;
};

TEST(TweenerSettingsTest, FlashCountParityRoundsHalvesToEven) {
    const FlashCase cases[] = {
        {EaseType::Flash, 2.5f, true, true, false},       // rounds to 2
        {EaseType::InFlash, 3.5f, true, true, false},     // rounds to 4
        {EaseType::OutFlash, 3.0f, false, false, true},
        {EaseType::InOutFlash, 1.4f, true, false, true},  // rounds to 1
        {EaseType::Flash, 4.6f, true, false, true},       // rounds to 5
        {EaseType::OutBack, 2.0f, false, false, false},   // not a flash ease
        {EaseType::Flash, std::numeric_limits<float>::quiet_NaN(), false, false, false},
    };
    for (const FlashCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.ease) << " x" << c.overshoot);
        TweenerSettingsV2 p;
        p.EaseFunction = c.ease;
        p.EaseOvershoot = c.overshoot;
        EXPECT_EQ(p.IsFlashNotWhole(), c.notWhole);
        EXPECT_EQ(p.IsFlashEven(), c.even);
        EXPECT_EQ(p.IsFlashOdd(), c.odd);
    }
}

TEST(TweenerSettingsV2Test, OnlyInOutEasesHaveVariants) {
    // From 2 on the eases come in threes, In, Out, InOut, so InOut lies at 4, 7 and so on up to
    // 31. The last one is 35 rather than 34 because plain Flash takes 32.
    const std::set<int> bidirectional = {4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 35};
    for (int e = 0; e <= 37; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(TweenerSettingsV2::IsEaseBidirectional(Ease(e)), bidirectional.contains(e));
        const bool has = bidirectional.contains(e);
        // Two places before an InOut ease is its In form and one place before is its Out form: 4,
        // InOutSine, gives 2, InSine, and 3. Other eases come back unchanged.
        EXPECT_EQ(TweenerSettingsV2::GetEaseVariant(Ease(e), true), Ease(has ? e - 2 : e));
        EXPECT_EQ(TweenerSettingsV2::GetEaseVariant(Ease(e), false), Ease(has ? e - 1 : e));
    }
    EXPECT_EQ(TweenerSettingsV2::GetEaseVariant(EaseType::InOutBounce, true), EaseType::InBounce);
    EXPECT_EQ(TweenerSettingsV2::GetEaseVariant(EaseType::InOutBounce, false), EaseType::OutBounce);
    EXPECT_EQ(TweenerSettingsV2::GetEaseVariant(EaseType::OutBack, true), EaseType::OutBack);
    EXPECT_EQ(TweenerSettingsV2::GetEaseVariant(EaseType::InOutFlash, false), EaseType::OutFlash);
}

TEST(TweenerSettingsTest, PreviewCurveSamplesTheEaseOverTheDurationStoppingOneStepShort) {
    TweenerSettings p;
    const auto linear = p.CreateNewEasingCurve(EaseType::Linear, 4);
    using Key = veltrane::extensions::tween::EasingCurveKey;
    // Keys fall at i/4 of the one-second default duration, so the end at 1 is missing. Exact
    // equality holds since quarters have exact float values.
    EXPECT_EQ(linear, (std::vector<Key>{{0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.75f}}));
    EXPECT_TRUE(p.CreateNewEasingCurve(EaseType::Linear, 0).empty());
    EXPECT_TRUE(p.CreateNewEasingCurve(EaseType::Linear, -3).empty());

    // The preset's own duration and ease parameters shape the curve, not the
    // ease the preset holds.
    p.Duration = 2.0f;
    p.EaseFunction = EaseType::InQuad;
    p.EaseOvershoot = 3.0f;
    const auto back = p.CreateNewEasingCurve(EaseType::OutBack, 5);
    ASSERT_EQ(back.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Five keys over 2 s lie 0.4 s apart, while the ease sees progress in steps of 0.2.
        EXPECT_FLOAT_EQ(back[i].Time, 0.4f * static_cast<float>(i));
        EXPECT_NEAR(back[i].Value, engine::tween::EaseProgress(EaseType::OutBack, 0.2f * static_cast<float>(i), 3.0f), 1e-5f);
    }
    // Key 3 is at progress 0.6, where OutBack with overshoot 3 gives 1 + 4 * (-0.4)^3 + 3 *
    // (-0.4)^2, about 1.22.
    EXPECT_GT(back[3].Value, 1.0f) << "an overshoot of 3 swings past the end";
}

} // namespace
