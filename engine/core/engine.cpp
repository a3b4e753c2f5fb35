/*
 * Assembles the engine's parts and drives them through hooks on the frame loop. The constructor
 * makes this engine, its task scheduler and its tween manager current and remembers the previous
 * ones; the destructor quits if needed and puts them back. Quitting from inside a frame only sets
 * a flag, which RunFrame acts on once the loop has returned.
 */
#include "engine/core/engine.hpp"

#include "engine/core/lifecycle.hpp"

namespace engine {

namespace {
Engine* current = nullptr;

std::unique_ptr<Clock> MakeClock(const EngineOptions& options) {
    if (!options.virtualClock) return std::make_unique<SteadyClock>();
    return std::make_unique<VirtualClock>(options.virtualStep);
}
} // namespace

// The tween manager is swapped in the initialiser list, the engine and scheduler in the body,
// after their predecessors have been saved.
Engine::Engine(EngineOptions options)
    : clock_(MakeClock(options)),
      virtualClock_(dynamic_cast<VirtualClock*>(clock_.get())),
      time_(*clock_),
      backend_(options.backend ? std::move(options.backend) : std::make_unique<HeadlessBackend>()),
      scenes_(*this),
      tasks_(time_),
      previous_(current),
      previousTasks_(TaskScheduler::Current()),
      previousTweens_(tween::TweenManager::SetCurrent(&tweens_)) {
    current = this;
    TaskScheduler::SetCurrent(&tasks_);
    InstallHooks();
}

// Quits while this engine is still current, so OnQuit handlers can use Current(). Engines whose
// lifetimes overlap must be destroyed in reverse order of creation, or the restored pointers will
// not match the engines that remain.
Engine::~Engine() {
    if (!hasQuit_) FinishQuit();
    current = previous_;
    TaskScheduler::SetCurrent(previousTasks_);
    tween::TweenManager::SetCurrent(previousTweens_);
}

void Engine::InstallHooks() {
    using tween::UpdateType;
    constexpr int kTweens = HookOrder::kTweens, kTasks = HookOrder::kTasks;
    const auto after = HookPlacement::AfterComponents;
    loop_.AddHook(FramePhase::FrameStart, [this] { backend_->BeginFrame(*this); }, HookPlacement::BeforeComponents,
                  HookOrder::kPlatform);
    loop_.AddHook(FramePhase::FrameStart, [this] { scenes_.Advance(); }, HookPlacement::BeforeComponents, HookOrder::kScenes);
    loop_.AddHook(FramePhase::FrameStart, [this] { tasks_.RunPhase(FramePhase::FrameStart); }, after, kTasks);

    loop_.AddHook(FramePhase::FixedUpdate, [this] {
        // No physics step runs at time scale 0, so the division is safe.
        const float step = time_.DeltaTime();
        // Dividing by the time scale recovers the unscaled step: 0.02 s of game time at scale 0.5
        // is 0.04 s unscaled.
        tweens_.Advance(UpdateType::Fixed, step, step / time_.TimeScale());
    }, after, kTweens);
    loop_.AddHook(FramePhase::FixedUpdate, [this] { tasks_.RunPhase(FramePhase::FixedUpdate); }, after, kTasks);

    loop_.AddHook(FramePhase::Update, [this] {
        tweens_.Advance(UpdateType::Normal, time_.DeltaTime(), time_.UnscaledDeltaTime());
    }, after, kTweens);
    loop_.AddHook(FramePhase::Update, [this] { tasks_.RunPhase(FramePhase::Update); }, after, kTasks);

    loop_.AddHook(FramePhase::LateUpdate, [this] {
        tweens_.Advance(UpdateType::Late, time_.DeltaTime(), time_.UnscaledDeltaTime());
    }, after, kTweens);
    loop_.AddHook(FramePhase::LateUpdate, [this] { tasks_.RunPhase(FramePhase::LateUpdate); }, after, kTasks);

    loop_.AddHook(FramePhase::Render, [this] { backend_->EndFrame(*this); }, after, HookOrder::kPresent);
    loop_.AddHook(FramePhase::EndOfFrame, [this] { tasks_.RunPhase(FramePhase::EndOfFrame); },
                  HookPlacement::BeforeComponents, kTasks);
}

Engine* Engine::Current() noexcept { return current; }

bool Engine::RunFrame() {
    if (hasQuit_) return false;
    loop_.RunFrame(time_);
    if (backend_->QuitRequested()) quitRequested_ = true;
    if (quitRequested_) FinishQuit();
    return !hasQuit_;
}

// A negative `maxFrames` sets no limit; 0 runs no frame but still quits.
void Engine::Run(std::int64_t maxFrames) {
    for (std::int64_t frame = 0; maxFrames < 0 || frame < maxFrames; ++frame)
        if (!RunFrame()) return;
    if (!hasQuit_) FinishQuit();
}

void Engine::Quit() {
    quitRequested_ = true;
    if (!loop_.InFrame()) FinishQuit();
}

// `hasQuit_` is set before any handler runs, so a Quit called from OnQuit returns here at once.
// All OnQuit calls, for the open scenes and then the persistent one, come before any scene closes.
void Engine::FinishQuit() {
    if (hasQuit_) return;
    hasQuit_ = true;
    quitRequested_ = true;
    for (int i = 0; i < scenes_.SceneCount(); ++i)
        for (const auto& root : scenes_.GetSceneAt(i).RootObjects()) Lifecycle::Quit(*root);
    for (const auto& root : scenes_.PersistentScene().RootObjects()) Lifecycle::Quit(*root);
    scenes_.CloseAll();
    // RunFrame does nothing from now on, so no later frame would empty the queue.
    loop_.FlushDestroyQueue();
}

} // namespace engine
