/*
 * Decides whether a suspended coroutine is resumed or stopped, and ties it to the lives of its
 * owners. An owner's destroy listener finds the coroutine through a slot id and requests a stop,
 * which withdraws the current wait or leaves a flag. The resumption functions below clear the
 * finished wait and then check that flag and the owners' handles. Stop may destroy the frame that
 * holds the state, so nothing touches the state after it.
 */
#include "engine/tasks/coroutine_state.hpp"

#include <utility>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/tasks/task_scheduler.hpp"

namespace engine::task_detail {

namespace {

// Slots of coroutine states, reached through generation-checked ids. Main
// thread only. Index 0 is never used, so a zero id is "none".
class SlotTable {
public:
    SlotId Acquire(CoroutineState& state, bool routine) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(entries_.size());
            entries_.push_back({});
            // Release must not allocate: room for every slot to be free at once.
            if (free_.capacity() < entries_.capacity()) free_.reserve(entries_.capacity());
        }
        Entry& e = entries_[index];
        e.state = &state;
        e.routine = routine;
        // The first slot taken is {1, 1}. After its release the entry's generation is 2, so the
        // old id no longer matches even when index 1 is used again.
        return {index, e.generation};
    }

    void Release(SlotId id) noexcept {
        Entry& e = entries_[id.index];
        e.state = nullptr;
        ++e.generation;
        free_.push_back(id.index);
    }

    [[nodiscard]] CoroutineState* Lookup(SlotId id, bool routineOnly) const noexcept {
        // Covers the none id and indexes beyond the table, before the entry is read.
        if (id.index == 0 || id.index >= entries_.size()) return nullptr;
        const Entry& e = entries_[id.index];
        if (e.generation != id.generation || !e.state || (routineOnly && !e.routine)) return nullptr;
        return e.state;
    }

private:
    struct Entry {
        std::uint32_t generation = 1;
        CoroutineState* state = nullptr;
        bool routine = false;
    };
    std::vector<Entry> entries_{Entry{}};
    std::vector<std::uint32_t> free_;
};

SlotTable& Slots() {
    // Never destroyed: coroutines of static objects may end after main returns.
    static SlotTable* table = new SlotTable();
    return *table;
}

} // namespace

CoroutineState::~CoroutineState() {
    UnbindOwners();
    ReleaseSlot();
}

bool CoroutineState::ShouldStop() const noexcept {
    if (stopRequested_) return true;
    // An unused binding has a null handle and must not count as a dead owner.
    for (const OwnerBinding& owner : owners_)
        if (!owner.handle.IsNull() && !Object::IsAlive(owner.handle)) return true;
    return false;
}

void CoroutineState::RequestStop() noexcept {
    stopRequested_ = true;
    // Cleared before withdrawing, so a wait is withdrawn at most once. Without a wait only the
    // flag is left, for the next resumption or suspension to find.
    if (Withdrawable* wait = std::exchange(suspendedIn_, nullptr)) {
        wait->withdraw(*wait);
        Stop();
    }
}

void CoroutineState::BindOwner(Object& owner) {
    const ObjectHandle handle = owner.Handle();
    OwnerBinding* free = nullptr;
    for (OwnerBinding& b : owners_) {
        if (b.handle == handle) return;
        if (!free && b.handle.IsNull()) free = &b;
    }
    if (!free) throw InvalidOperationError("A coroutine can have at most two owners.");
    const SlotId slot = Slot();
    // The listener holds ids, not pointers: it may still run (from a copy of
    // the owner's listener list) after this coroutine has gone.
    free->listener = owner.AddDestroyListener([slot, handle] {
        if (CoroutineState* state = CoroutineState::Lookup(slot)) state->OnOwnerDestroyed(handle);
    });
    // Filled in only after the listener was added: if that throws, the handle is still null and
    // the binding stays free.
    free->object = &owner;
    free->handle = handle;
}

void CoroutineState::OnOwnerDestroyed(ObjectHandle owner) noexcept {
    for (OwnerBinding& b : owners_)
        if (b.handle == owner) {
            // The listener has fired, so UnbindOwners must not remove it. The handle stays, which
            // keeps ShouldStop able to see the dead owner.
            b.listener = 0;
            b.object = nullptr;
        }
    // Last, because it may destroy this state.
    RequestStop();
}

void CoroutineState::UnbindOwners() noexcept {
    for (OwnerBinding& b : owners_) {
        // The handle is checked before the raw pointer is used, since the object may have died
        // without the listener running.
        if (b.listener != 0 && Object::IsAlive(b.handle)) b.object->RemoveDestroyListener(b.listener);
        b = {};
    }
}

SlotId CoroutineState::Slot(bool routine) {
    // The routine mark counts only on the call that takes the slot. BindOwner takes an unmarked
    // one, so a routine has to ask for its slot first or LookupRoutine will not find it.
    if (slot_.IsNull()) slot_ = Slots().Acquire(*this, routine);
    return slot_;
}

void CoroutineState::ReleaseSlot() noexcept {
    if (slot_.IsNull()) return;
    Slots().Release(slot_);
    slot_ = {};
}

CoroutineState* CoroutineState::Lookup(SlotId id) noexcept { return Slots().Lookup(id, false); }
CoroutineState* CoroutineState::LookupRoutine(SlotId id) noexcept { return Slots().Lookup(id, true); }

// --- resumption ----------------------------------------------------------------------

bool OnMainThread() noexcept {
    const TaskScheduler* scheduler = TaskScheduler::Current();
    return !scheduler || scheduler->IsMainThread();
}

bool StopIfRequested(CoroutineState* state) noexcept {
    // A null state means there is nothing to check here, and the wait goes ahead.
    if (!state || !state->ShouldStop()) return false;
    state->Stop();
    return true;
}

void ResumeWaiter(std::coroutine_handle<> handle, CoroutineState* state) noexcept {
    if (state) {
        // The wait is over, so a stop requested while the coroutine runs must not try to withdraw
        // it.
        state->ClearSuspension();
        if (state->ShouldStop()) {
            state->Stop();
            return;
        }
    }
    handle.resume();
}

std::coroutine_handle<> TransferTarget(std::coroutine_handle<> handle, CoroutineState* state) noexcept {
    if (state) {
        state->ClearSuspension();
        if (state->ShouldStop()) {
            state->Stop();
            // The stopped frame may be gone, so its handle must not be returned; the no-op
            // coroutine gives control back to the resumer.
            return std::noop_coroutine();
        }
    }
    return handle;
}

void DeferResume(std::coroutine_handle<> handle, CoroutineState* state) {
    // Cleared now rather than at the later resumption, as the finished wait may be gone by then.
    if (state) state->ClearSuspension();
    if (TaskScheduler* scheduler = TaskScheduler::Current()) {
        scheduler->Defer(handle, state);
        return;
    }
    ResumeWaiter(handle, state);
}

} // namespace engine::task_detail
