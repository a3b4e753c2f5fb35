#include "engine/core/engine.hpp"

#include "engine/core/lifecycle.hpp"

namespace engine {

namespace {
Engine* current = nullptr;

std::unique_ptr<Clock> MakeClock(const EngineOptions& options, VirtualClock*& virtualClock) {
    if (!options.virtualClock) return std::make_unique<SteadyClock>();
    auto clock = std::make_unique<VirtualClock>(options.virtualStep);
    virtualClock = clock.get();
    return clock;
}
} // namespace

Engine::Engine(EngineOptions options)
    : clock_(MakeClock(options, virtualClock_)),
      time_(*clock_),
      backend_(options.backend ? std::move(options.backend) : std::make_unique<HeadlessBackend>()),
      scenes_(*this),
      previous_(current) {
    current = this;
    loop_.AddHook(FramePhase::FrameStart, [this] { backend_->BeginFrame(*this); }, HookPlacement::BeforeComponents, -1000);
    loop_.AddHook(FramePhase::FrameStart, [this] { scenes_.Advance(); }, HookPlacement::BeforeComponents, -900);
    loop_.AddHook(FramePhase::Render, [this] { backend_->EndFrame(*this); }, HookPlacement::AfterComponents, 1000);
}

Engine::~Engine() {
    if (!hasQuit_) FinishQuit();
    current = previous_;
}

Engine* Engine::Current() noexcept { return current; }

bool Engine::RunFrame() {
    if (hasQuit_) return false;
    loop_.RunFrame(time_);
    if (backend_->QuitRequested()) quitRequested_ = true;
    if (quitRequested_) FinishQuit();
    return !hasQuit_;
}

void Engine::Run(std::int64_t maxFrames) {
    for (std::int64_t frame = 0; maxFrames < 0 || frame < maxFrames; ++frame)
        if (!RunFrame()) return;
    if (!hasQuit_) FinishQuit();
}

void Engine::Quit() {
    quitRequested_ = true;
    if (!loop_.InFrame()) FinishQuit();
}

void Engine::FinishQuit() {
    if (hasQuit_) return;
    hasQuit_ = true;
    quitRequested_ = true;
    for (int i = 0; i < scenes_.SceneCount(); ++i)
        for (const auto& root : scenes_.GetSceneAt(i).RootObjects()) Lifecycle::Quit(*root);
    for (const auto& root : scenes_.PersistentScene().RootObjects()) Lifecycle::Quit(*root);
    scenes_.CloseAll();
    loop_.FlushDestroyQueue();
}

} // namespace engine
