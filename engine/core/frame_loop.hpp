// The frame loop: runs the phases of one frame (engine/core/frame_phase.hpp),
// calling the components that take part in each and the systems hooked into
// it.
//
// Components are kept in one dense list per per-frame moment, sorted by
// execution order and then creation order; a frame walks those lists and
// allocates nothing. A component that stops running mid-frame leaves a hole
// that is closed after the phase; one that starts running joins at the next
// frame's start.
//
// Hooks are kept in one list per phase and placement, so a phase walks only
// its own hooks. Adding or removing hooks from inside a hook is safe: an
// added hook waits in a side list until the hooks that are running have
// returned, and a removed one is only marked (it never runs again, this
// frame included) until then, so a hook may remove itself without its own
// closure being destroyed under it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/frame_phase.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Component;
class SceneManager;
class Time;

enum class HookPlacement { BeforeComponents, AfterComponents };

// Where the engine's own hooks sit, so that other systems can place theirs
// before or after them.
namespace HookOrder {
// FrameStart, before the components: the platform's events, then scene loads.
inline constexpr int kPlatform = -1000;
inline constexpr int kScenes = -900;
// After the components of FixedUpdate, Update and LateUpdate: tweens advance,
// then waiting tasks resume (FrameStart and EndOfFrame have tasks only).
inline constexpr int kTweens = 100;
inline constexpr int kTasks = 200;
// Render, after everything drawn: the frame is shown.
inline constexpr int kPresent = 1000;
} // namespace HookOrder

class FrameLoop {
public:
    using HookId = std::uint32_t;

    FrameLoop();
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Runs `hook` in every frame's `phase` (in FixedUpdate, once per step).
    // Hooks of one placement run in ascending `order`, then in the order
    // they were added. Hooks added while hooks run take part from the next
    // time their phase runs. A hook that throws is logged and the others go
    // on.
    HookId AddHook(FramePhase phase, std::function<void()> hook, HookPlacement placement = HookPlacement::AfterComponents,
                   int order = 0);
    // Takes effect at once: a removed hook is not called again, not even
    // later in the phase that is running. Its closure is destroyed once no
    // hook is running any more (a hook may remove itself). Unknown ids, and
    // ids removed before, are ignored.
    void RemoveHook(HookId id);

    // One whole frame.
    void RunFrame(Time& time);

    // The phase running now, for code that must know where it resumes.
    [[nodiscard]] FramePhase CurrentPhase() const noexcept { return phase_; }
    [[nodiscard]] bool InFrame() const noexcept { return inFrame_; }

    // How many components each per-frame moment calls (for diagnostics).
    [[nodiscard]] std::size_t UpdateListSize() const noexcept;

    // --- used by the life-cycle code ------------------------------------------
    void QueueStart(Component& component);
    void Unlist(Component& component);
    void QueueDestroy(Object& object);
    // Destroys everything queued, including what OnDestroy queues meanwhile.
    void FlushDestroyQueue();

private:
    struct Hook {
        HookId id;
        int order;
        std::function<void()> fn;
        bool removed = false;
    };
    // Hooks of one phase and placement, in running order.
    using HookList = std::vector<Hook>;
    struct AddedHook {
        std::size_t list;
        Hook hook;
    };
    struct Pending {
        Object* object;
        ObjectHandle handle;
    };
    using List = std::vector<Component*>;

    [[nodiscard]] static std::size_t HookListIndex(FramePhase phase, HookPlacement placement) noexcept;
    static void InsertInOrder(HookList& list, Hook hook);
    void RunHooks(FramePhase phase, HookPlacement placement);
    // Applies what hooks added and removed while hooks were running.
    void SettleHooks();
    template <void (Component::*Moment)()>
    void RunList(int listIndex);
    void RunStarts();
    void Compact(int listIndex);
    void MergeStarted();

    std::array<HookList, kFramePhaseCount * 2> hooks_;
    std::vector<AddedHook> addedHooks_;
    bool hooksRemoved_ = false;
    // Hooks running now; more than one when a hook runs a phase itself.
    int runningHooks_ = 0;
    HookId nextHook_ = 1;

    List lists_[3];              // update, late update, fixed update
    bool holes_[3] = {false, false, false};
    std::vector<Pending> toStart_;
    std::vector<Pending> starting_;
    std::vector<Component*> joining_;
    std::vector<Pending> toDestroy_;

    FramePhase phase_ = FramePhase::FrameStart;
    bool inFrame_ = false;
};

} // namespace engine
