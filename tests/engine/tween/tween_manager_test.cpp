/*
 * Exercises the tween manager by creating tweens, stepping time by hand through Advance and
 * checking the animated variable, the handle's state and the order of events. The fixture owns a
 * manager, one float that most tests animate, a count of writes to it and an event log. Time moves
 * only when a test calls Advance, so each expected value can be worked out from the deltas passed
 * in. Later tests cover handles that outlive their tween, target or manager, and callbacks that
 * change tweens while an update is running.
 */
#include "engine/tween/tween_manager.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/color.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/euler.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"

namespace engine::tween {
namespace {

class TweenManagerTest : public ::testing::Test {
protected:
    TweenManager manager;
    float value = 0.0f;
    // Counts setter calls, which lets a test tell "not written" from "written with the same
    // value".
    int writes = 0;
    std::vector<std::string> events;

    // A linear tween of `value` (the manager's default ease is not linear).
    Tween Linear(float end, float duration) {
        // The lambdas read and write the fixture's `value`, so two tweens made here and alive
        // together both write to it.
        return manager.To([this] { return value; }, [this](float v) { value = v, ++writes; }, end, duration)
            .SetEase(EaseType::Linear);
    }

    // One update of the Normal phase with equal scaled and unscaled time; tweens in other phases
    // don't move.
    void Frame(float dt) { manager.Advance(UpdateType::Normal, dt, dt); }

    // Records every event of `t` into `events`.
    void Record(Tween t) {
        const std::pair<TweenEvent, const char*> names[] = {
            {TweenEvent::Start, "Start"},         {TweenEvent::Play, "Play"},         {TweenEvent::Update, "Update"},
            {TweenEvent::StepComplete, "Step"},   {TweenEvent::Complete, "Complete"}, {TweenEvent::Kill, "Kill"},
            {TweenEvent::Pause, "Pause"},         {TweenEvent::Rewind, "Rewind"},
        };
        // Appends, so callbacks a test has already attached stay in place. The log shows the order
        // in which events fire, not the order of this table.
        for (auto [event, name] : names) t.AddCallback(event, [this, name] { events.emplace_back(name); });
    }
};

TEST_F(TweenManagerTest, ReadsTheStartWhenItStartsAndEndsExactlyOnTheEndValue) {
    value = 2.0f;
    const Tween t = Linear(0.3f, 1.0f);
    value = 5.0f; // changed after creation, before the first update
    Frame(0.5f);
    // The start is 5, not the 2 present at creation, so half-way is 2.65.
    EXPECT_FLOAT_EQ(value, 5.0f + (0.3f - 5.0f) * 0.5f);
    EXPECT_TRUE(t.IsPlaying());
    Frame(0.5f);
    EXPECT_EQ(value, 0.3f); // exact, not merely close
    EXPECT_FALSE(t.IsActive()); // auto-killed
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, DelayWaitsBeforeReadingAndCarriesTheRestOfTheFrameOver) {
    const Tween t = Linear(1.0f, 1.0f).SetDelay(0.5f);
    Frame(0.25f);
    EXPECT_EQ(writes, 0);
    // Replaces the whole delay while the time already waited still counts: 0.25 + 0.5 is 0.75 of 1
    // s after the next frame, so nothing is written yet.
    t.SetDelay(1.0f); // still waiting: the new delay counts
    Frame(0.5f);
    EXPECT_EQ(writes, 0);
    value = 0.5f; // the start is read when the delay has passed
    Frame(0.5f);  // 0.25 s past the delay
    // 1.25 s have passed against a delay of 1 s. The surplus 0.25 s moves the tween from 0.5
    // towards 1, giving 0.625.
    EXPECT_FLOAT_EQ(value, 0.5f + 0.5f * 0.25f);
    // Elapsed leaves the delay out.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(t.Delay(), 1.0f);
}

struct LoopCase {
    LoopType type;
    int loops;
    float time;
    float expected;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TweenLoopTest : public TweenManagerTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValueAtTime) {
    const LoopCase& c = GetParam();
    // Without auto-kill the tween survives its end, so rows such as 3 loops at time 9 also check
    // that further frames leave the final value alone.
    Linear(1.0f, 1.0f).SetLoops(c.loops, c.type).SetAutoKill(false);
    // Steps of at most 0.25 s make the tween cross its loop boundaries over many frames instead of
    // in one jump.
    for (float left = c.time; left > 0.0f; left -= 0.25f) Frame(std::min(0.25f, left));
    EXPECT_NEAR(value, c.expected, 1e-5f);
}

// Each iteration lasts 1 s. At 1.25 s the tween is a quarter into its second one: Restart gives
// 0.25, Yoyo runs backwards and gives 0.75, and Incremental starts from 1 and gives 1.25. Yoyo
// with an even count therefore ends at the start value. 0 loops act as one iteration, and -1 never
// ends.
INSTANTIATE_TEST_SUITE_P(
    LoopTypes, TweenLoopTest,
    ::testing::Values(LoopCase{LoopType::Restart, 3, 1.25f, 0.25f}, LoopCase{LoopType::Restart, 3, 3.0f, 1.0f},
                      LoopCase{LoopType::Restart, 3, 9.0f, 1.0f}, LoopCase{LoopType::Yoyo, 3, 1.25f, 0.75f},
                      LoopCase{LoopType::Yoyo, 3, 3.0f, 1.0f}, LoopCase{LoopType::Yoyo, 2, 2.0f, 0.0f},
                      LoopCase{LoopType::Yoyo, 2, 5.0f, 0.0f}, LoopCase{LoopType::Incremental, 3, 1.25f, 1.25f},
                      LoopCase{LoopType::Incremental, 3, 3.0f, 3.0f}, LoopCase{LoopType::Restart, 0, 2.0f, 1.0f},
                      LoopCase{LoopType::Yoyo, -1, 6.5f, 0.5f}, LoopCase{LoopType::Incremental, -1, 4.5f, 4.5f}));

TEST_F(TweenManagerTest, EndlessLoopsNeverCompleteAndALongFrameCountsWholeIterations) {
    const Tween t = Linear(1.0f, 1.0f).SetLoops(-1);
    int steps = 0;
    t.AddCallback(TweenEvent::StepComplete, [&steps] { ++steps; });
    // With loops included, an endless tween has an infinite duration; passing false asks for a
    // single iteration.
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(t.Duration(false), 1.0f);
    Frame(1000.25f);
    EXPECT_NEAR(value, 0.25f, 1e-3f);
    EXPECT_EQ(t.CompletedLoops(), 1000);
    // The loop counter and the event differ on purpose here: 1000 iterations pass in one frame,
    // yet StepComplete fires once. Code that counts iterations has to read CompletedLoops.
    EXPECT_EQ(steps, 1); // reported once per update
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenManagerTest, DurationAndElapsedWithAndWithoutLoops) {
    const Tween t = Linear(1.0f, 2.0f).SetLoops(3).SetAutoKill(false);
    EXPECT_EQ(t.Duration(), 6.0f);
    EXPECT_EQ(t.Duration(false), 2.0f);
    Frame(2.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 2.5f);
    // 2.5 s is one full iteration of 2 s plus 0.5 s of the next.
    EXPECT_FLOAT_EQ(t.Elapsed(false), 0.5f);
    Frame(10.0f);
    EXPECT_TRUE(t.IsComplete());
    // The 12.5 s passed in are clamped to the total of 3 * 2 s.
    EXPECT_FLOAT_EQ(t.Elapsed(), 6.0f);
    EXPECT_EQ(t.CompletedLoops(), 3);
}

TEST_F(TweenManagerTest, IgnoringTheTimeScaleFollowsTheUnscaledDelta) {
    float other = 0.0f;
    const Tween scaled = Linear(1.0f, 1.0f);
    manager.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
        .SetEase(EaseType::Linear)
        .SetIgnoreTimeScale(true);
    // The second argument is the scaled delta and the third the unscaled one. At a scaled delta of
    // 0 the first tween stands still but counts as playing.
    manager.Advance(UpdateType::Normal, 0.0f, 0.5f); // game paused, real time goes on
    EXPECT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(other, 0.5f);
    EXPECT_TRUE(scaled.IsPlaying());
}

TEST_F(TweenManagerTest, EachTweenMovesOnlyInItsOwnPhaseAndAPhaseChangeNeverDoublesAnUpdate) {
    const Tween late = Linear(1.0f, 1.0f).SetUpdate(UpdateType::Late);
    float manualValue = 0.0f;
    manager.To([&] { return manualValue; }, [&](float v) { manualValue = v; }, 1.0f, 1.0f)
        .SetEase(EaseType::Linear)
        .SetUpdate(UpdateType::Manual);
    // Normal and Fixed updates must leave both tweens alone, since one is in the Late phase and
    // the other in Manual.
    Frame(0.25f);
    manager.Advance(UpdateType::Fixed, 0.25f, 0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(manualValue, 0.0f);
    manager.Advance(UpdateType::Late, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    manager.Advance(UpdateType::Manual, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(manualValue, 0.5f);

    // Normal, then back to Late: the stale entries must not run it twice.
    late.SetUpdate(UpdateType::Normal).SetUpdate(UpdateType::Late);
    manager.Advance(UpdateType::Late, 0.25f, 0.25f);
    // One step of 0.25 on top of the earlier 0.25. Running the tween twice in this phase would
    // give 0.75.
    EXPECT_FLOAT_EQ(value, 0.5f);
    Frame(0.25f);
    // The detour through Normal must leave nothing behind that moves the tween in that phase.
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(late.Phase(), UpdateType::Late);
}

TEST_F(TweenManagerTest, StopMotionChangesOnlyOncePerFrameOfItsRate) {
    Linear(1.0f, 1.0f).SetStopMotionEase(4, EaseType::Linear);
    // At 4 frames per second the value changes every 0.25 s, while the updates come every 0.125 s.
    // Each value is thus held for two updates: time 0.375 still shows 0.25.
    const float expected[] = {0.0f, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1.0f};
    for (float e : expected) {
        // The last frame is 0.01 s longer, which takes the total just past the 1 s duration.
        Frame(0.125f + (e == 1.0f ? 0.01f : 0.0f));
        EXPECT_FLOAT_EQ(value, e);
    }
}

TEST_F(TweenManagerTest, EventsComeInTheirOrder) {
    const Tween t = Linear(1.0f, 1.0f).SetDelay(0.5f).SetLoops(2);
    Record(t);
    Frame(0.25f); // delay
    Frame(0.75f); // delay passes, 0.5 into the first iteration
    Frame(1.0f);  // crosses into the second
    Frame(1.0f);  // ends
    // The third frame gives "Update", "Step" as it enters the second iteration. The last gives
    // "Update", "Step", "Complete", "Kill": the value is written before any event says that the
    // tween has finished.
    const std::vector<std::string> expected = {"Play", "Start", "Update", "Update", "Step", "Update", "Step", "Complete", "Kill"};
    EXPECT_EQ(events, expected);
}

TEST_F(TweenManagerTest, SetReplacesCallbacksAndAddAppendsThem) {
    const Tween t = Linear(1.0f, 1.0f);
    t.AddCallback(TweenEvent::Complete, [this] { events.emplace_back("a"); });
    // Drops "a", which was added before it, while "c" is appended afterwards and runs after "b".
    t.SetCallback(TweenEvent::Complete, [this] { events.emplace_back("b"); });
    t.AddCallback(TweenEvent::Complete, [this] { events.emplace_back("c"); });
    t.SetCallback(TweenEvent::Kill, [this] { events.emplace_back("kill"); });
    t.SetCallback(TweenEvent::Kill, nullptr); // clears
    Frame(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"b", "c"}));
}

TEST_F(TweenManagerTest, PausePlayRewindAndRestart) {
    const Tween t = Linear(1.0f, 1.0f).SetAutoKill(false);
    Record(t);
    Frame(0.25f);
    t.Pause();
    Frame(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Frame(1.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    t.Play(); // a complete tween needs Restart
    Frame(0.25f);
    EXPECT_EQ(value, 1.0f);

    t.Rewind();
    EXPECT_EQ(value, 0.0f); // written at once
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(t.IsComplete());
    // Continues from the start value that Rewind wrote, and clears the pause that Rewind left
    // behind.
    t.Restart();
    Frame(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // The second Rewind-like call (Restart right after Rewind) moves nothing and reports no Rewind.
    const std::vector<std::string> expected = {"Play",   "Start",    "Update", "Pause", "Play", "Update",
                                               "Update", "Step", "Complete", "Rewind", "Play", "Update"};
    // "Start" appears once, because a restart doesn't report it again. The Play on the complete
    // tween leaves no entry, and Rewind writes the value without an "Update".
    EXPECT_EQ(events, expected);
}

TEST_F(TweenManagerTest, CompleteJumpsToTheEndEvenFromTheDelay) {
    value = 3.0f;
    const Tween t = Linear(1.0f, 1.0f).SetDelay(5.0f).SetLoops(2, LoopType::Incremental);
    Record(t);
    t.Complete();
    // Each increment is 1 - 3 = -2, so two of them lead from 3 to -1.
    EXPECT_FLOAT_EQ(value, 3.0f + 2.0f * (1.0f - 3.0f)); // two increments from the start read now
    EXPECT_FALSE(t.IsActive());
    // Completing by hand reports neither "Play" nor a "Step" for the loops it jumps over.
    EXPECT_EQ(events, (std::vector<std::string>{"Start", "Update", "Complete", "Kill"}));
}

TEST_F(TweenManagerTest, KillStopsWhereItIsAndTheHandleTurnsHarmless) {
    const Tween t = Linear(1.0f, 1.0f);
    Frame(0.5f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Frame(1.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);

    // The slot is recycled; the old handle must not reach the new tween.
    const Tween next = Linear(2.0f, 1.0f);
    t.Kill();
    t.Pause();
    // Setters on a dead handle still return something to chain on but change nothing. If the
    // callback did reach the new tween, FAIL would trip on its next update.
    t.SetDelay(3.0f).SetLoops(4).SetEase(EaseType::InBack).SetCallback(TweenEvent::Update, [] { FAIL(); });
    EXPECT_FALSE(t.IsPlaying());
    // Queries on a dead handle return neutral values instead of throwing: false, 0 or an empty
    // optional.
    EXPECT_EQ(t.Duration(), 0.0f);
    EXPECT_FALSE(t.EndValue<float>().has_value());
    EXPECT_TRUE(next.IsPlaying());
    EXPECT_EQ(next.Delay(), 0.0f);
    EXPECT_EQ(next.Loops(), 0);
    Frame(1.0f);
    // The new tween read its start, 0.5, on its first update and ran undisturbed to 2.
    EXPECT_EQ(value, 2.0f);
    EXPECT_NE(t, next);
}

TEST_F(TweenManagerTest, KillWithCompleteWritesTheEnd) {
    const Tween t = Linear(1.0f, 1.0f);
    Frame(0.25f);
    t.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, KillByTargetStopsOnlyThatTargetsTweens) {
    // Only the addresses of `a` and `b` matter; they serve as target identities.
    int a = 0, b = 0;
    float other = 0.0f;
    const Tween first = Linear(1.0f, 1.0f).SetTarget(&a);
    const Tween second = manager.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetTarget(&a);
    const Tween third = Linear(1.0f, 1.0f).SetTarget(&b);
    // A tween started by a kill's callback is not killed by the same call.
    Tween replacement;
    // Runs in the middle of KillByTarget and creates a tween with the very target being killed.
    second.SetCallback(TweenEvent::Kill, [&] { replacement = Linear(5.0f, 1.0f).SetTarget(&a); });
    Frame(0.5f);
    // The result counts the tweens killed, here `first` and `second`. Passing true completes them
    // before they die.
    EXPECT_EQ(manager.KillByTarget(&a, true), 2);
    EXPECT_EQ(other, 1.0f); // completed first
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(third.IsActive());
    EXPECT_TRUE(replacement.IsActive());
    // A null target matches nothing, so it can't serve as a wildcard; KillAll does that.
    EXPECT_EQ(manager.KillByTarget(nullptr), 0);
    // `third` and `replacement` are the two still alive.
    EXPECT_EQ(manager.KillAll(), 2);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, HandlesOutliveTheirManager) {
    Tween t;
    {
        TweenManager local;
        t = local.To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
        EXPECT_TRUE(t.IsActive());
    }
    // The handle must notice that its manager is gone rather than follow a dangling pointer, and
    // the calls below must do nothing.
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    t.SetDelay(1.0f);
    EXPECT_TRUE(Tween().IsNull());
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenManagerTest, ATweenWhoseTargetDiedIsKilledWithoutTouchingIt) {
    // The setters stand for writes into the object; they count instead.
    auto widget = std::make_unique<SceneObject>("widget");
    int widgetWrites = 0;
    // The setter writes to the fixture and not to the widget, so its calls can still be counted
    // after the widget is destroyed.
    const Tween t = Linear(1.0f, 1.0f).SetTarget(*widget);
    t.AddCallback(TweenEvent::Update, [&widgetWrites] { ++widgetWrites; });
    bool killed = false;
    t.SetCallback(TweenEvent::Kill, [&killed] { killed = true; });
    Frame(0.25f);
    EXPECT_EQ(writes, 1);
    // The stored target is the address of the Object base. The cast goes through Object first
    // because a base subobject may lie at a different address from the whole object.
    EXPECT_EQ(t.Target(), static_cast<const void*>(static_cast<const Object*>(widget.get())));
    widget.reset();
    Frame(0.25f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(widgetWrites, 1);
    EXPECT_FALSE(t.IsActive());
    // Kill is still reported, so its callbacks must not rely on the target being alive.
    EXPECT_TRUE(killed);

    // Completing a tween whose target died does not touch it either.
    auto second = std::make_unique<SceneObject>("second");
    const Tween u = Linear(1.0f, 1.0f).SetTarget(*second);
    second.reset();
    u.Complete();
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(u.IsActive());
}

TEST_F(TweenManagerTest, CallbacksMayKillTheirOwnTweenAndChainNewOnes) {
    Tween t = Linear(1.0f, 1.0f);
    t.SetCallback(TweenEvent::Update, [&t] { t.Kill(); });
    Frame(0.25f);
    EXPECT_FALSE(t.IsActive());
    Frame(0.25f);
    // The first update wrote once and then ran the callback that killed the tween, so the second
    // frame writes nothing.
    EXPECT_EQ(writes, 1);

    // OnComplete starts the way back; it moves from the next update on.
    Tween back;
    // `back` is created while the manager is still updating. It reads its start, 1, on the next
    // frame, so 0.25 s of its 0.5 s brings it to 0.5.
    Linear(1.0f, 0.5f).SetCallback(TweenEvent::Complete, [&] { back = Linear(0.0f, 0.5f); });
    Frame(0.5f);
    EXPECT_EQ(value, 1.0f);
    ASSERT_TRUE(back.IsPlaying());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenManagerTest, ACallbackMayReplaceTheCallbacksBeingRun) {
    const Tween t = Linear(1.0f, 1.0f);
    int first = 0, second = 0, replacement = 0;
    t.AddCallback(TweenEvent::Update, [&] {
        ++first;
        t.SetCallback(TweenEvent::Update, [&replacement] { ++replacement; });
    });
    t.AddCallback(TweenEvent::Update, [&second] { ++second; });
    Frame(0.25f); // the callbacks present when the update began all run
    Frame(0.25f); // from then on only the replacement
    // `second` ran once although `first` had already replaced the list. The replacement ran once
    // too, in the second frame, not in the one that installed it.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(replacement, 1);
}

TEST_F(TweenManagerTest, ADeadTweenReleasesWhatItsSetterAndCallbacksCaptured) {
    auto state = std::make_shared<float>(0.0f);
    const Tween t = manager.To([state] { return *state; }, [state](float v) { *state = v; }, 1.0f, 1.0f);
    t.SetCallback(TweenEvent::Complete, [state] {});
    t.SetCallback(TweenEvent::Kill, [state] {});
    // One owner is the local variable; the getter, the setter and the two callbacks each hold
    // another.
    EXPECT_EQ(state.use_count(), 5);
    t.SetCallback(TweenEvent::Kill, nullptr);
    EXPECT_EQ(state.use_count(), 4);
    Frame(1.0f); // completes and dies
    EXPECT_EQ(*state, 1.0f);
    // Back to the local owner alone: a dead tween's slot must not keep captured objects alive
    // until it is reused.
    EXPECT_EQ(state.use_count(), 1);
}

TEST_F(TweenManagerTest, ThrowingCallbacksAndSettersDoNotStopTheOthers) {
    // A throwing setter kills its own tween, while a throwing callback leaves its tween running
    // and the callbacks after it still run. Neither exception leaves Advance.
    const Tween bad = manager.To([] { return 0.0f; }, [](float) { throw std::runtime_error("broken setter"); }, 1.0f, 1.0f);
    const Tween good = Linear(1.0f, 1.0f);
    int after = 0;
    good.AddCallback(TweenEvent::Update, [] { throw std::runtime_error("broken callback"); });
    good.AddCallback(TweenEvent::Update, [&after] { ++after; });
    Frame(0.5f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(after, 1);
}

TEST_F(TweenManagerTest, AdvanceFromInsideATweenIsRefused) {
    bool refused = false;
    Linear(1.0f, 1.0f).SetCallback(TweenEvent::Update, [&] {
        // Caught inside the callback, because an exception that leaves a callback doesn't come out
        // of the outer Frame call.
        try {
            Frame(0.1f);
        } catch (const InvalidOperationError&) {
            refused = true;
        }
    });
    Frame(0.25f);
    EXPECT_TRUE(refused);
    // The refused inner call adds no time: 0.25, not 0.35.
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenManagerTest, ZeroDurationCompletesOnItsFirstUpdate) {
    const Tween t = Linear(4.0f, 0.0f);
    EXPECT_EQ(value, 0.0f);
    // A delta of 0 is enough to finish it, but an update is still needed; creating the tween
    // writes nothing.
    Frame(0.0f);
    EXPECT_EQ(value, 4.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, BadArgumentsNameTheirParameter) {
    // Runs the call and returns the parameter name carried by the exception, or "no error" if
    // nothing was thrown. Exceptions of unrelated types pass through and fail the test.
    const auto param = [](auto&& call) {
        try {
            call();
        } catch (const ArgumentOutOfRangeError& e) {
            return e.ParamName();
        }
        return std::string("no error");
    };
    EXPECT_EQ(param([&] { Linear(1.0f, -1.0f); }), "duration");
    // NaN needs its own check, since a plain test for "less than zero" is false for it.
    EXPECT_EQ(param([&] { Linear(1.0f, std::nanf("")); }), "duration");
    const Tween t = Linear(1.0f, 1.0f);
    EXPECT_EQ(param([&] { t.SetDelay(-0.1f); }), "seconds");
    EXPECT_EQ(param([&] { t.SetLoops(-2); }), "loops");
    EXPECT_EQ(param([&] { t.SetStopMotionEase(0, EaseType::Linear); }), "framesPerSecond");
    // The cast makes a value outside the phases used here, which must be refused instead of used
    // to pick a phase.
    EXPECT_EQ(param([&] { t.SetUpdate(static_cast<UpdateType>(9)); }), "phase");
}

TEST_F(TweenManagerTest, VectorColourAndSnappedTweensAndTheirEndValues) {
    glm::vec3 position(0.0f);
    const Tween move = manager.To([&] { return position; }, [&](const glm::vec3& v) { position = v; },
                                  glm::vec3(2.0f, 4.0f, -2.0f), 1.0f)
                           .SetEase(EaseType::Linear);
    Color colour = Color::Black();
    manager.To([&] { return colour; }, [&](Color c) { colour = c; }, Color::Clear(), 1.0f).SetEase(EaseType::Linear);
    float snapped = 0.0f;
    manager.To([&] { return snapped; }, [&](float v) { snapped = v; }, 10.0f, 1.0f).SetEase(EaseType::Linear).SetSnapping(true);
    // At 26 per cent, y is 4 * 0.26 = 1.04, alpha falls from 1 to 0.74, and 2.6 snaps to the whole
    // number 3.
    Frame(0.26f);
    EXPECT_NEAR(position.y, 1.04f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.74f, 1e-5f);
    EXPECT_EQ(snapped, 3.0f);
    EXPECT_EQ(move.EndValue<glm::vec3>(), glm::vec3(2.0f, 4.0f, -2.0f));
    // Asking for a type other than the tween's own gives an empty optional, not a conversion.
    EXPECT_FALSE(move.EndValue<float>().has_value());
}

TEST_F(TweenManagerTest, RotationsTakeTheShortestWay) {
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    const Tween t = manager.ToRotation([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; },
                                       glm::vec3(0.0f, 270.0f, 0.0f), 1.0f)
                        .SetEase(EaseType::Linear);
    Frame(0.5f);
    // 270 degrees one way is 90 the other: half-way is 45 degrees back.
    EXPECT_NEAR(EulerFromQuaternion(rotation).y, 315.0f, 1e-2f);
    Frame(0.5f);
    // The absolute value is needed because q and -q stand for the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(rotation, QuaternionFromEuler({0.0f, 270.0f, 0.0f}))), 1.0f, 1e-6f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(t.EndValue<glm::vec3>(), std::nullopt); // dead
}

TEST_F(TweenManagerTest, CurrentManagerServesTheFreeCreators) {
    // Returns the manager that was installed before, which the last line puts back so that other
    // tests are unaffected.
    TweenManager* previous = TweenManager::SetCurrent(nullptr);
    EXPECT_THROW((void)TweenManager::CurrentOrThrow(), InvalidOperationError);
    TweenManager::SetCurrent(&manager);
    // The free function has no manager argument and takes the current one, including its default
    // ease.
    const Tween t = To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.Ease(), manager.Defaults().ease);
    {
        TweenManager doomed;
        // Replaces `manager` as the current one. When `doomed` is destroyed the slot becomes null;
        // it doesn't fall back to the manager installed before.
        TweenManager::SetCurrent(&doomed);
    }
    EXPECT_EQ(TweenManager::Current(), nullptr); // uninstalled by its destructor
    TweenManager::SetCurrent(previous);
}

} // namespace
} // namespace engine::tween
