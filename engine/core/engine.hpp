// One running engine: its clock and game time, frame loop, open scenes,
// task scheduler, tweens and platform backend. The game has one; tests make as many as they like, one
// after another.
//
// Engine::Current() is the engine that was made most recently and still
// exists; its task scheduler and tween manager are the current ones while it
// lives. Code that runs inside the frame loop normally reaches its engine
// through its component (Component::GetEngine); Current() serves free
// functions such as Instantiate without a parent.
//
// Within each phase, after the components: tweens advance first, then
// waiting tasks resume, so a task waiting for a tween goes on in the frame
// the tween ends. End-of-frame waits resume before destroyed objects go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/backend.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/tasks/task_scheduler.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {

struct EngineOptions {
    // The clock: virtual (exact steps of `virtualStep` seconds per frame)
    // or the machine's steady clock.
    bool virtualClock = true;
    double virtualStep = 1.0 / 60.0;
    // Null means headless.
    std::unique_ptr<Backend> backend;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine* Current() noexcept;

    [[nodiscard]] Clock& GetClock() noexcept { return *clock_; }
    // The virtual clock, or null when the engine runs on real time.
    [[nodiscard]] VirtualClock* GetVirtualClock() noexcept { return virtualClock_; }
    [[nodiscard]] Time& GetTime() noexcept { return time_; }
    [[nodiscard]] FrameLoop& Loop() noexcept { return loop_; }
    [[nodiscard]] SceneManager& Scenes() noexcept { return scenes_; }
    [[nodiscard]] TaskScheduler& Tasks() noexcept { return tasks_; }
    [[nodiscard]] tween::TweenManager& Tweens() noexcept { return tweens_; }
    [[nodiscard]] Backend& GetBackend() noexcept { return *backend_; }
    [[nodiscard]] bool IsHeadless() const noexcept { return backend_->IsHeadless(); }

    // Runs one frame. Returns false once the engine has quit.
    bool RunFrame();
    // Runs frames until Quit (or the backend asks to close), at most
    // `maxFrames` of them when that is 0 or more; quits at the end either way.
    void Run(std::int64_t maxFrames = -1);

    // Quits at the end of the current frame (at once outside a frame): every
    // created component gets OnQuit, then every scene closes.
    void Quit();
    [[nodiscard]] bool IsQuitting() const noexcept { return quitRequested_; }
    [[nodiscard]] bool HasQuit() const noexcept { return hasQuit_; }

private:
    void FinishQuit();
    void InstallHooks();

    std::unique_ptr<Clock> clock_;
    VirtualClock* virtualClock_; // set from clock_, so declared after it
    Time time_;
    std::unique_ptr<Backend> backend_;
    FrameLoop loop_;
    SceneManager scenes_;
    // Declared last so that they go first: waits still pending end as
    // cancelled while the scenes' objects are already gone.
    tween::TweenManager tweens_;
    TaskScheduler tasks_;
    Engine* previous_ = nullptr;
    TaskScheduler* previousTasks_ = nullptr;
    tween::TweenManager* previousTweens_ = nullptr;
    bool quitRequested_ = false;
    bool hasQuit_ = false;
};

} // namespace engine
