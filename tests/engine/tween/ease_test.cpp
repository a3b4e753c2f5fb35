/*
 * Checks the easing curves by sampling EaseProgress over progress 0 to 1 and Evaluate over
 * seconds. Properties shared by the ordinary families run as parameterised tests over a table
 * whose flags say which bounds apply to a family. Back, elastic and flash also get tests of their
 * own for their two extra parameters. Grid supplies the sample points and Max the highest value a
 * curve reaches.
 */
#include "engine/tween/ease.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace engine::tween {
namespace {

// In, Out and In-Out of every family except flash, which has its own tests.
struct Family {
    const char* name;
    EaseType in, out, inOut;
    // Selects the range check in BoundsAndMonotonicity. Elastic and Back set it to false because
    // they swing past the ends.
    bool staysInRange; // never leaves [0, 1]
    // Independent of the range flag: Bounce stays within [0, 1] and yet falls back between its
    // bounces.
    bool monotonic;
    // Passed as the overshoot when the In-Out curve is rebuilt from its In and Out halves. Only
    // Back differs from the default here.
    float halfOvershoot = kDefaultOvershoot; // what the In-Out halves use
};

const Family kFamilies[] = {
    {"Sine", EaseType::InSine, EaseType::OutSine, EaseType::InOutSine, true, true},
    {"Quad", EaseType::InQuad, EaseType::OutQuad, EaseType::InOutQuad, true, true},
    {"Cubic", EaseType::InCubic, EaseType::OutCubic, EaseType::InOutCubic, true, true},
    {"Quart", EaseType::InQuart, EaseType::OutQuart, EaseType::InOutQuart, true, true},
    {"Quint", EaseType::InQuint, EaseType::OutQuint, EaseType::InOutQuint, true, true},
    {"Expo", EaseType::InExpo, EaseType::OutExpo, EaseType::InOutExpo, true, true},
    {"Circ", EaseType::InCirc, EaseType::OutCirc, EaseType::InOutCirc, true, true},
    {"Elastic", EaseType::InElastic, EaseType::OutElastic, EaseType::InOutElastic, false, false},
    // Squeezed into half the time, the In-Out halves swing with a widened overshoot.
    {"Back", EaseType::InBack, EaseType::OutBack, EaseType::InOutBack, false, false, kDefaultOvershoot * 1.525f},
    {"Bounce", EaseType::InBounce, EaseType::OutBounce, EaseType::InOutBounce, true, false},
};

// Returns steps + 1 evenly spaced values. Dividing the index each time, instead of adding up a
// step, makes the first exactly 0 and the last exactly 1.
std::vector<float> Grid(int steps = 200) {
    std::vector<float> ps;
    for (int i = 0; i <= steps; ++i) ps.push_back(static_cast<float>(i) / static_cast<float>(steps));
    return ps;
}

// Samples 2001 points, so the result is the highest sampled value and may lie slightly below the
// true peak. Comparisons against it need a tolerance or a clear margin.
float Max(EaseType e, float overshoot = kDefaultOvershoot, float period = 0.0f) {
    float m = -1e9f;
    for (float p : Grid(2000)) m = std::max(m, EaseProgress(e, p, overshoot, period));
    return m;
}

class EaseFamilyTest : public ::testing::TestWithParam<Family> {};

TEST_P(EaseFamilyTest, StartsAtZeroAndEndsAtOneExactly) {
    // These comparisons are exact, without tolerance, so a curve whose formula merely comes close
    // to 0 or 1 at its ends fails.
    for (EaseType e : {GetParam().in, GetParam().out, GetParam().inOut}) {
        EXPECT_EQ(EaseProgress(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseProgress(e, 1.0f), 1.0f) << static_cast<int>(e);
        // Progress outside [0, 1] is clamped.
        EXPECT_EQ(EaseProgress(e, -0.5f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseProgress(e, 7.0f), 1.0f) << static_cast<int>(e);
    }
}

TEST_P(EaseFamilyTest, BoundsAndMonotonicity) {
    const Family& f = GetParam();
    for (EaseType e : {f.in, f.out, f.inOut}) {
        float previous = 0.0f;
        for (float p : Grid()) {
            const float v = EaseProgress(e, p);
            // A NaN or infinity ends the test for this family at once; the range and order checks
            // below merely record a failure and go on.
            ASSERT_TRUE(std::isfinite(v)) << f.name << " at " << p;
            if (f.staysInRange) {
                EXPECT_GE(v, 0.0f) << f.name << " at " << p;
                EXPECT_LE(v, 1.0f) << f.name << " at " << p;
            }
            if (f.monotonic) {
                // The small allowance absorbs float rounding between neighbouring samples where a
                // curve is almost flat.
                EXPECT_GE(v, previous - 1e-6f) << f.name << " at " << p;
            }
            previous = v;
        }
    }
}

// Out is In turned by half a turn: In(p) = 1 - Out(1 - p). For Quad at 0.25, In gives 0.0625 and
// Out(0.75) gives 0.9375.
TEST_P(EaseFamilyTest, InMirrorsOut) {
    const Family& f = GetParam();
    for (float p : Grid())
        EXPECT_NEAR(EaseProgress(f.in, p), 1.0f - EaseProgress(f.out, 1.0f - p), 1e-5f) << f.name << " at " << p;
}

TEST_P(EaseFamilyTest, InOutIsPointSymmetricAboutTheMiddle) {
    const Family& f = GetParam();
    EXPECT_NEAR(EaseProgress(f.inOut, 0.5f), 0.5f, 1e-6f) << f.name;
    for (float p : Grid())
        EXPECT_NEAR(EaseProgress(f.inOut, p) + EaseProgress(f.inOut, 1.0f - p), 1.0f, 1e-5f) << f.name << " at " << p;
}

TEST_P(EaseFamilyTest, InOutIsTheInHalfThenTheOutHalf) {
    const Family& f = GetParam();
    const float s = f.halfOvershoot;
    for (float p : Grid()) {
        // Each half is compressed to half the time and half the height. For Quad, p = 0.25 gives
        // 0.5 * In(0.5) = 0.125, and p = 0.75 gives 0.5 + 0.5 * Out(0.5) = 0.875.
        const float expected = p < 0.5f ? 0.5f * EaseProgress(f.in, 2.0f * p, s)
                                        : 0.5f + 0.5f * EaseProgress(f.out, 2.0f * p - 1.0f, s);
        EXPECT_NEAR(EaseProgress(f.inOut, p), expected, 1e-5f) << f.name << " at " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(AllFamilies, EaseFamilyTest, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseTest, KnownValues) {
    struct Case {
        EaseType ease;
        float p, expected;
    };
    // Points that can be worked out by hand: InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and InExpo
    // at 0.5 is 2^-5. The InBack row comes out negative, about -0.088, because the curve first
    // pulls back. OutBounce touches 1 at both listed points before its end.
    const Case cases[] = {
        {EaseType::Linear, 0.3f, 0.3f},
        {EaseType::InQuad, 0.5f, 0.25f},
        {EaseType::OutQuad, 0.5f, 0.75f},
        {EaseType::OutCubic, 0.5f, 0.875f},
        {EaseType::InQuart, 0.5f, 0.0625f},
        {EaseType::InQuint, 0.5f, 0.03125f},
        {EaseType::InOutSine, 0.25f, 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> / 4.0f))},
        {EaseType::InExpo, 0.5f, 0.03125f},
        {EaseType::InCirc, 0.6f, 0.2f},
        {EaseType::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {EaseType::OutBounce, 1.0f / 2.75f, 1.0f},
        {EaseType::OutBounce, 2.0f / 2.75f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseProgress(c.ease, c.p), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.p;
}

TEST(EaseTest, BackOvershootScalesTheSwing) {
    EXPECT_NEAR(Max(EaseType::OutBack), 1.0998f, 1e-3f); // the classic ten per cent
    // For the Back curves the third argument is the overshoot; for the elastic ones below it is
    // the amplitude.
    EXPECT_GT(Max(EaseType::OutBack, 3.0f), Max(EaseType::OutBack, 1.70158f));
    // No overshoot, no swing.
    EXPECT_LE(Max(EaseType::OutBack, 0.0f), 1.0f);
    // The in-out form swings past both ends.
    float lowest = 1.0f;
    // Max finds only the upper swing, so the dip below 0 needs its own search for the minimum.
    for (float p : Grid(2000)) lowest = std::min(lowest, EaseProgress(EaseType::InOutBack, p));
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(Max(EaseType::InOutBack), 1.0f);
}

TEST(EaseTest, ElasticAmplitudeAndPeriod) {
    // A larger amplitude swings further past the end; below 1 counts as 1.
    EXPECT_GT(Max(EaseType::OutElastic, 2.0f), Max(EaseType::OutElastic, 1.0f) + 0.1f);
    EXPECT_FLOAT_EQ(Max(EaseType::OutElastic, 0.25f), Max(EaseType::OutElastic, 1.0f));
    // 0 stands for 0.3, and a negative period acts as its absolute value.
    for (float p : Grid()) {
        EXPECT_FLOAT_EQ(EaseProgress(EaseType::OutElastic, p, 1.0f, 0.0f), EaseProgress(EaseType::OutElastic, p, 1.0f, 0.3f));
        EXPECT_FLOAT_EQ(EaseProgress(EaseType::InElastic, p, 1.5f, -0.2f), EaseProgress(EaseType::InElastic, p, 1.5f, 0.2f));
    }
    // A shorter period oscillates more often: count crossings of the end value.
    const auto crossings = [](float period) {
        int n = 0;
        // Seeds the sign just after the start, where the curve is still below its end value, so
        // the first sample at p = 0 adds no crossing.
        float previous = EaseProgress(EaseType::OutElastic, 0.001f, 1.0f, period) - 1.0f;
        for (float p : Grid(4000)) {
            const float v = EaseProgress(EaseType::OutElastic, p, 1.0f, period) - 1.0f;
            // The final sample is left out: there the difference is exactly 0, which would count
            // as a sign change after a positive sample.
            if (p < 1.0f && (v > 0.0f) != (previous > 0.0f)) ++n;
            previous = v;
        }
        return n;
    };
    EXPECT_GT(crossings(0.1f), crossings(0.4f));
}

TEST(EaseTest, FlashCountDecidesTheEndAndRoundsHalvesToEven) {
    struct Case {
        float flashes;
        float end;
    };
    // The flash count is rounded first, and then an odd count ends at 1 and an even one at 0. 2.5
    // rounds to 2 and 3.5 to 4, so both end at 0; rounding halves up would turn 2.5 into 3 and end
    // at 1. Counts of 0 and -3 end at 1.
    const Case cases[] = {{1, 1}, {2, 0}, {3, 1}, {4, 0}, {2.5f, 0}, {3.5f, 0}, {0, 1}, {-3, 1}};
    for (EaseType e : {EaseType::Flash, EaseType::InFlash, EaseType::OutFlash, EaseType::InOutFlash})
        for (const Case& c : cases) {
            EXPECT_EQ(EaseProgress(e, 0.0f, c.flashes), 0.0f);
            EXPECT_EQ(EaseProgress(e, 1.0f, c.flashes), c.end) << static_cast<int>(e) << " with " << c.flashes;
        }
}

TEST(EaseTest, FlashSwingsBetweenTheEndsAndItsPowerFadesThemInTime) {
    // Four swings, each a quarter of the time: the balanced curve is 0, 1, 0, 1, 0 at progress 0,
    // 0.25, 0.5, 0.75 and 1. The outward peaks are therefore at 1/4 and 3/4.
    const int n = 4;
    // Balanced: every swing reaches the other end.
    for (int j = 0; j <= n; ++j)
        EXPECT_NEAR(EaseProgress(EaseType::Flash, static_cast<float>(j) / n, n, 0.0f), static_cast<float>(j % 2), 1e-6f);
    // Weakening: the last swing out is smaller than the first; strengthening: the reverse.
    const float firstPeak = 1.0f / n, lastPeak = 3.0f / n;
    // The fourth argument, the period for elastic curves, is the flash power here: its sign
    // decides whether the swings fade or grow.
    EXPECT_GT(EaseProgress(EaseType::Flash, firstPeak, n, 1.0f), EaseProgress(EaseType::Flash, lastPeak, n, 1.0f));
    EXPECT_LT(EaseProgress(EaseType::Flash, firstPeak, n, -1.0f), EaseProgress(EaseType::Flash, lastPeak, n, -1.0f));
    // The shaped variants stay within each swing and differ inside it.
    for (float p : Grid()) {
        for (EaseType e : {EaseType::InFlash, EaseType::OutFlash, EaseType::InOutFlash}) {
            const float v = EaseProgress(e, p, n, 0.5f);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
    }
    // 0.125 is the middle of the first swing, where an In shape lags behind the linear one and an
    // Out shape runs ahead of it.
    EXPECT_LT(EaseProgress(EaseType::InFlash, 0.125f, n), EaseProgress(EaseType::Flash, 0.125f, n));
    EXPECT_GT(EaseProgress(EaseType::OutFlash, 0.125f, n), EaseProgress(EaseType::Flash, 0.125f, n));
}

TEST(EaseTest, EvaluateWorksInSecondsAndTreatsReservedValues) {
    EXPECT_FLOAT_EQ(Evaluate(EaseType::InQuad, 1.0f, 2.0f), 0.25f);
    EXPECT_EQ(Evaluate(EaseType::InQuad, 5.0f, 2.0f), 1.0f);
    EXPECT_EQ(Evaluate(EaseType::InQuad, 0.0f, 0.0f), 1.0f); // no duration: already there
    // Unset and INTERNAL_Custom act as linear: 0.5 s of 2 s gives 0.25. INTERNAL_Zero is at its
    // end even at time 0.
    EXPECT_FLOAT_EQ(Evaluate(EaseType::Unset, 0.5f, 2.0f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(EaseType::INTERNAL_Custom, 0.5f, 2.0f), 0.25f);
    EXPECT_EQ(Evaluate(EaseType::INTERNAL_Zero, 0.0f, 2.0f), 1.0f);
    // NaN progress counts as the start, so it can't spread into the eased value.
    EXPECT_EQ(EaseProgress(EaseType::OutQuad, std::nanf("")), 0.0f);
}

} // namespace
} // namespace engine::tween
