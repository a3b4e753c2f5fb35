// Internal: what every coroutine of this module (frame tasks and frame
// routines) shares — who owns it, where it is suspended, and how it stops.
//
// Owners. A coroutine whose first parameter is an engine::Object (a member
// coroutine of a component: its `this`) is owned by that object; a routine
// is also owned by the object it was started on. When an owner is
// destroyed the coroutine stops: it is never resumed again, so it never
// touches its dead owner. A destroy listener requests the stop at once,
// and every resumption point checks the owner's handle again ("checked, not
// trusted"), which also covers owners that die in ways no listener sees.
//
// Stopping. A coroutine can be stopped only by whoever may resume it. While
// it sits in one of this module's waits, that wait gives up its claim
// (withdraw) and the stop happens at once; otherwise (running, on a worker
// thread, in a foreign awaitable) the stop is noted and happens at its next
// suspension or resumption on the main thread.
//
// All of this state belongs to the main thread; awaiters touch it only
// there.
#pragma once

#include <array>
#include <coroutine>
#include <cstdint>
#include <type_traits>

#include "engine/core/object.hpp"

namespace engine::task_detail {

// A wait that can give back its claim on the coroutine suspended in it.
struct Withdrawable {
    void (*withdraw)(Withdrawable&) noexcept = nullptr;
};

// A generation-checked reference to a coroutine state, safe to keep after
// the coroutine has gone (routine handles, destroy listeners).
struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    [[nodiscard]] bool IsNull() const noexcept { return index == 0; }
    friend bool operator==(SlotId, SlotId) = default;
};

class CoroutineState {
public:
    CoroutineState(const CoroutineState&) = delete;
    CoroutineState& operator=(const CoroutineState&) = delete;

    // A stop was requested, or an owner has died.
    [[nodiscard]] bool ShouldStop() const noexcept;
    // Stops now when suspended in a withdrawable wait, else at the next chance.
    void RequestStop() noexcept;

    void SuspendIn(Withdrawable& wait) noexcept { suspendedIn_ = &wait; }
    void ClearSuspension() noexcept { suspendedIn_ = nullptr; }

    // Ties the coroutine to `owner` (at most two owners; binding the same
    // one twice does nothing).
    void BindOwner(Object& owner);

    // This state's slot, taken on first use; `routine` marks routine slots.
    [[nodiscard]] SlotId Slot(bool routine = false);
    [[nodiscard]] static CoroutineState* Lookup(SlotId id) noexcept;
    [[nodiscard]] static CoroutineState* LookupRoutine(SlotId id) noexcept;

    // Ends the coroutine without resuming it (its wait, if any, is already
    // withdrawn). May destroy the coroutine frame.
    virtual void Stop() noexcept = 0;

protected:
    CoroutineState() = default;
    ~CoroutineState();

    // Removes the destroy listeners from owners that are still alive.
    void UnbindOwners() noexcept;
    void ReleaseSlot() noexcept;

private:
    void OnOwnerDestroyed(ObjectHandle owner) noexcept;

    struct OwnerBinding {
        Object* object = nullptr;  // only touched while `handle` is alive
        ObjectHandle handle;
        std::uint32_t listener = 0;  // 0 once fired or removed
    };
    std::array<OwnerBinding, 2> owners_{};
    Withdrawable* suspendedIn_ = nullptr;
    SlotId slot_;
    bool stopRequested_ = false;
};

// True on the main thread of the current scheduler (and everywhere when
// there is no scheduler).
[[nodiscard]] bool OnMainThread() noexcept;

// The state of a coroutine of ours on the main thread, else null.
template <class Promise>
[[nodiscard]] CoroutineState* MainThreadStateOf(std::coroutine_handle<Promise> handle) noexcept {
    if constexpr (std::is_base_of_v<CoroutineState, Promise>) {
        if (OnMainThread()) return &handle.promise();
    }
    return nullptr;
}

// For await_suspend: stops a coroutine that is about to wait while a stop
// is pending. True when it was stopped; the awaiter must then return at
// once without touching itself (the frame may be gone).
[[nodiscard]] bool StopIfRequested(CoroutineState* state) noexcept;

// The wait that held `handle` is over: resume it, or stop it instead.
void ResumeWaiter(std::coroutine_handle<> handle, CoroutineState* state) noexcept;
// The same for symmetric transfer: what to run next.
[[nodiscard]] std::coroutine_handle<> TransferTarget(std::coroutine_handle<> handle, CoroutineState* state) noexcept;
// The same, but from the frame loop at the start of the scheduler's next
// phase (at once without a scheduler). Used where resuming on the spot
// would run game code inside a destruction or a cancellation callback.
void DeferResume(std::coroutine_handle<> handle, CoroutineState* state);

} // namespace engine::task_detail
