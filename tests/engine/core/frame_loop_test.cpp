// The frame loop: its hooks (the phases in order, the order of hooks within
// a phase, and hooks that add and remove hooks, themselves included, while a
// phase runs) and its component lists (order, components that leave in the
// middle of a phase, fixed steps).
#include "engine/core/frame_loop.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/time.hpp"

namespace {

using engine::FrameLoop;
using engine::FramePhase;
using engine::HookPlacement;

class FrameLoopTest : public ::testing::Test {
protected:
    void RunFrame() { loop.RunFrame(time); }
    // A hook that writes `name` into the journal.
    FrameLoop::HookId Note(FramePhase phase, std::string name, HookPlacement placement = HookPlacement::AfterComponents,
                           int order = 0) {
        return loop.AddHook(phase, [this, name] { journal.push_back(name); }, placement, order);
    }

    engine::VirtualClock clock;
    engine::Time time{clock};
    FrameLoop loop;
    std::vector<std::string> journal;
};

// Counts the live copies of itself, so a test sees when a hook's closure goes.
struct Witness {
    explicit Witness(int& alive) : alive(&alive) { ++*this->alive; }
    Witness(const Witness& other) : alive(other.alive) { ++*alive; }
    Witness& operator=(const Witness&) = delete;
    ~Witness() { --*alive; }
    int* alive;
};

TEST_F(FrameLoopTest, PhasesRunInFrameOrderWithTheirPlacementsAroundTheComponents) {
    // Added in reverse, so that only the loop's own order can sort them.
    for (FramePhase phase : {FramePhase::EndOfFrame, FramePhase::Render, FramePhase::LateUpdate, FramePhase::Update,
                             FramePhase::FrameStart}) {
        Note(phase, std::to_string(static_cast<int>(phase)) + " after", HookPlacement::AfterComponents);
        Note(phase, std::to_string(static_cast<int>(phase)) + " before", HookPlacement::BeforeComponents);
    }
    RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"0 before", "0 after", "2 before", "2 after", "3 before", "3 after",
                                                 "4 before", "4 after", "5 before", "5 after"}));
}

TEST_F(FrameLoopTest, HooksOfOnePlacementRunByOrderThenByAddition) {
    Note(FramePhase::Update, "b", HookPlacement::AfterComponents, 10);
    Note(FramePhase::Update, "a", HookPlacement::AfterComponents, -5);
    Note(FramePhase::Update, "c", HookPlacement::AfterComponents, 10);
    Note(FramePhase::Update, "z", HookPlacement::AfterComponents, 0);
    RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "z", "b", "c"}));
}

TEST_F(FrameLoopTest, AHookAddedWhileItsPhaseRunsStartsTheNextTimeThePhaseRuns) {
    bool added = false;
    loop.AddHook(FramePhase::Update, [&] {
        journal.push_back("adder");
        if (added) return;
        added = true;
        Note(FramePhase::Update, "added now", HookPlacement::AfterComponents, 100);
        Note(FramePhase::LateUpdate, "added for later");
    });
    RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"adder", "added for later"})) << "a later phase of the same frame takes it";
    journal.clear();
    RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"adder", "added now", "added for later"}));
}

TEST_F(FrameLoopTest, ARemovalDuringAPhaseTakesEffectAtOnce) {
    FrameLoop::HookId later = 0;
    FrameLoop::HookId otherPhase = 0;
    loop.AddHook(FramePhase::Update, [&] {
        journal.push_back("remover");
        loop.RemoveHook(later);
        loop.RemoveHook(otherPhase);
    }, HookPlacement::AfterComponents, -1);
    later = Note(FramePhase::Update, "later in the phase");
    otherPhase = Note(FramePhase::LateUpdate, "later in the frame");
    RunFrame();
    RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"remover", "remover"}));
}

TEST_F(FrameLoopTest, AHookAddedAndRemovedWhileItsPhaseRunsNeverRuns) {
    int frame = 0;
    loop.AddHook(FramePhase::Update, [&] {
        if (++frame != 1) return;
        const FrameLoop::HookId id = Note(FramePhase::Update, "short-lived");
        loop.RemoveHook(id);
    });
    for (int i = 0; i < 3; ++i) RunFrame();
    EXPECT_TRUE(journal.empty()) << journal.front();
}

TEST_F(FrameLoopTest, AHookThatRemovesItselfKeepsItsClosureUntilItReturns) {
    int alive = 0;
    int calls = 0;
    auto id = std::make_shared<FrameLoop::HookId>();
    *id = loop.AddHook(FramePhase::Update, [this, id, &alive, &calls, witness = Witness(alive)] {
        ++calls;
        loop.RemoveHook(*id);
        // Every capture is still there: the closure was not destroyed.
        EXPECT_EQ(alive, 1) << "the closure was destroyed while it ran";
        EXPECT_EQ(witness.alive, &alive);
        journal.push_back("ran once");
    });
    ASSERT_EQ(alive, 1);
    RunFrame();
    EXPECT_EQ(alive, 0) << "released once the phase's hooks have returned";
    RunFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(journal, std::vector<std::string>{"ran once"});
    loop.RemoveHook(*id); // removed already: ignored
}

TEST_F(FrameLoopTest, RemovingOutsideTheFrameAndUnknownIdsAreHandled) {
    int alive = 0;
    const FrameLoop::HookId id = loop.AddHook(FramePhase::Update, [witness = Witness(alive)] {});
    loop.RemoveHook(id);
    EXPECT_EQ(alive, 0) << "outside a frame the closure goes at once";
    loop.RemoveHook(12345);
    Note(FramePhase::Update, "still here");
    RunFrame();
    EXPECT_EQ(journal, std::vector<std::string>{"still here"});
}

TEST_F(FrameLoopTest, AFailingHookIsLoggedAndTheOthersRun) {
    engine::LogCapture log;
    loop.AddHook(FramePhase::Update, [] { throw std::runtime_error("hook broke"); });
    Note(FramePhase::Update, "after the failure");
    RunFrame();
    RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"after the failure", "after the failure"}));
    EXPECT_EQ(log->Count("A frame hook failed: hook broke", engine::LogLevel::Error), 2u) << "it stays and is tried again";
}

// Writes its name into a journal at each update; may switch another
// component off from there.
class Stepper final : public engine::Component {
    ENGINE_OBJECT(Stepper, engine::Component)

public:
    static inline std::vector<std::string>* journal = nullptr;
    std::string name;
    Stepper* switchesOff = nullptr;
    int fixedSteps = 0;

    void OnUpdate() override {
        journal->push_back(name);
        if (switchesOff) switchesOff->SetEnabled(false);
    }
    void OnFixedUpdate() override { ++fixedSteps; }
};

// Runs before every Stepper of the same frame.
class EarlyStepper final : public engine::Component {
    ENGINE_OBJECT(EarlyStepper, engine::Component)

public:
    void OnUpdate() override { Stepper::journal->push_back("early"); }
    static void Describe(engine::TypeBuilder<EarlyStepper>& t) { t.ExecutionOrder(-10); }
};

class FrameLoopComponentTest : public ::testing::Test {
protected:
    FrameLoopComponentTest() { Stepper::journal = &journal; }
    ~FrameLoopComponentTest() override { Stepper::journal = nullptr; }

    Stepper& Add(const std::string& name) {
        auto* stepper = scene.CreateRoot(name).AddComponent<Stepper>();
        stepper->name = name;
        return *stepper;
    }

    std::vector<std::string> journal;
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("steps");
};

TEST_F(FrameLoopComponentTest, UpdatesRunByExecutionOrderThenCreation) {
    Add("first");
    Add("second");
    scene.CreateRoot("early").AddComponent<EarlyStepper>();
    engine.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"early", "first", "second"}));
}

TEST_F(FrameLoopComponentTest, AComponentSwitchedOffMidPhaseIsSkippedAndItsPlaceClosed) {
    Stepper& first = Add("first");
    Stepper& second = Add("second");
    Add("third");
    first.switchesOff = &second;
    engine.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "third"})) << "switched off before its turn came";
    EXPECT_EQ(engine.Loop().UpdateListSize(), 2u);
    journal.clear();
    first.switchesOff = nullptr;
    second.SetEnabled(true);
    engine.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "third"})) << "back in its place";
}

TEST_F(FrameLoopComponentTest, FixedUpdatesRunOncePerFixedStepOfGameTime) {
    Stepper& stepper = Add("physics");
    engine.GetTime().SetFixedDeltaTime(0.02);
    for (int frame = 0; frame < 60; ++frame) engine.RunFrame(); // one second at 1/60 s a frame
    EXPECT_NEAR(stepper.fixedSteps, 50, 1);
    engine.GetTime().SetTimeScale(0.0f);
    const int before = stepper.fixedSteps;
    for (int frame = 0; frame < 60; ++frame) engine.RunFrame();
    EXPECT_EQ(stepper.fixedSteps, before) << "no steps while game time stands still";
}

} // namespace
