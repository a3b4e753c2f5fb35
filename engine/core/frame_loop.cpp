#include "engine/core/frame_loop.hpp"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/component.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"

namespace engine {

namespace {
// These indices are shared by lists_, holes_, phaseSlot_ and the two tables below, so their order
// must agree.
constexpr int kUpdate = 0;
constexpr int kLateUpdate = 1;
constexpr int kFixedUpdate = 2;
constexpr std::uint8_t kListPhase[3] = {kPhaseUpdate, kPhaseLateUpdate, kPhaseFixedUpdate};
constexpr const char* kMomentName[3] = {"OnUpdate", "OnLateUpdate", "OnFixedUpdate"};

} // namespace

FrameLoop::FrameLoop() {
    for (auto& list : lists_) list.reserve(1024);
    toStart_.reserve(256);
    starting_.reserve(256);
    joining_.reserve(256);
    toDestroy_.reserve(256);
}

FrameLoop::~FrameLoop() = default;

std::size_t FrameLoop::HookListIndex(FramePhase phase, HookPlacement placement) noexcept {
    return static_cast<std::size_t>(phase) * 2 + (placement == HookPlacement::AfterComponents ? 1 : 0);
}

void FrameLoop::InsertInOrder(HookList& list, Hook hook) {
    const auto at = std::upper_bound(list.begin(), list.end(), hook.order,
                                     [](int order, const Hook& h) { return order < h.order; });
    list.insert(at, std::move(hook));
}

FrameLoop::HookId FrameLoop::AddHook(FramePhase phase, std::function<void()> hook, HookPlacement placement, int order) {
    const HookId id = nextHook_++;
    const std::size_t list = HookListIndex(phase, placement);
    Hook h{id, order, std::move(hook)};
    if (runningHooks_ > 0) addedHooks_.push_back({list, std::move(h)});
    else InsertInOrder(hooks_[list], std::move(h));
    return id;
}

void FrameLoop::RemoveHook(HookId id) {
    // A hook that was added while hooks run has not run yet: it can go now.
    if (std::erase_if(addedHooks_, [id](const AddedHook& a) { return a.hook.id == id; }) > 0) return;
    for (HookList& list : hooks_) {
        const auto it = std::find_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; });
        if (it == list.end()) continue;
        if (runningHooks_ > 0) {
            // Its closure may be the one running: it is destroyed in SettleHooks.
            it->removed = true;
            hooksRemoved_ = true;
        } else {
            list.erase(it);
        }
        return;
    }
}

void FrameLoop::RunHooks(FramePhase phase, HookPlacement placement) {
    HookList& list = hooks_[HookListIndex(phase, placement)];
    ++runningHooks_;
    // The list keeps its size and places while it is walked: additions wait
    // in addedHooks_ and removals only mark their hook.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Hook& h = list[i];
        if (h.removed) continue;
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Error(fmt::format("A frame hook failed: {}", e.what()));
        } catch (...) {
            Log::Error("A frame hook failed with an unknown error");
        }
    }
    if (--runningHooks_ == 0) SettleHooks();
}

void FrameLoop::SettleHooks() {
    if (!hooksRemoved_ && addedHooks_.empty()) return;
    // The removed closures are destroyed last, once the lists are whole
    // again: their destructors may add or remove hooks themselves.
    std::vector<std::function<void()>> dropped;
    if (hooksRemoved_) {
        hooksRemoved_ = false;
        for (HookList& list : hooks_) {
            for (Hook& h : list)
                if (h.removed) dropped.push_back(std::move(h.fn));
            std::erase_if(list, [](const Hook& h) { return h.removed; });
        }
    }
    std::vector<AddedHook> added;
    added.swap(addedHooks_);
    for (AddedHook& a : added) InsertInOrder(hooks_[a.list], std::move(a.hook));
}

void FrameLoop::RunFrame(Time& time) {
    inFrame_ = true;
    time.BeginFrame();

    phase_ = FramePhase::FrameStart;
    RunHooks(FramePhase::FrameStart, HookPlacement::BeforeComponents);
    // Starts come after the first hooks, so components enabled there get OnStart and their first
    // update within this frame.
    RunStarts();
    RunHooks(FramePhase::FrameStart, HookPlacement::AfterComponents);

    while (time.FixedStepDue()) {
        time.BeginFixedStep();
        phase_ = FramePhase::FixedUpdate;
        RunHooks(FramePhase::FixedUpdate, HookPlacement::BeforeComponents);
        RunList<&Component::OnFixedUpdate>(kFixedUpdate);
        RunHooks(FramePhase::FixedUpdate, HookPlacement::AfterComponents);
        time.EndFixedStep();
    }

    phase_ = FramePhase::Update;
    RunHooks(FramePhase::Update, HookPlacement::BeforeComponents);
    RunList<&Component::OnUpdate>(kUpdate);
    RunHooks(FramePhase::Update, HookPlacement::AfterComponents);

    phase_ = FramePhase::LateUpdate;
    RunHooks(FramePhase::LateUpdate, HookPlacement::BeforeComponents);
    RunList<&Component::OnLateUpdate>(kLateUpdate);
    RunHooks(FramePhase::LateUpdate, HookPlacement::AfterComponents);

    phase_ = FramePhase::Render;
    RunHooks(FramePhase::Render, HookPlacement::BeforeComponents);
    RunHooks(FramePhase::Render, HookPlacement::AfterComponents);

    phase_ = FramePhase::EndOfFrame;
    RunHooks(FramePhase::EndOfFrame, HookPlacement::BeforeComponents);
    // Objects queued by the hooks above are gone before the hooks below run. Whatever those later
    // hooks queue waits for the next flush.
    FlushDestroyQueue();
    RunHooks(FramePhase::EndOfFrame, HookPlacement::AfterComponents);
    inFrame_ = false;
}

template <void (Component::*Moment)()>
void FrameLoop::RunList(int listIndex) {
    List& list = lists_[listIndex];
    // The list does not grow while it is walked: components join only in
    // RunStarts. Leaving components turn their slot into a hole.
    Component* const* entries = list.data();
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = entries[i];
        // Empty when the component was unlisted earlier, possibly by another component in this
        // same walk.
        if (!c) continue;
        try {
            (c->*Moment)();
        } catch (...) {
            Lifecycle::ReportFailure(*c, kMomentName[listIndex], std::current_exception());
        }
    }
    // Closing holes shifts entries, so it has to wait until the walk is over.
    if (holes_[listIndex]) Compact(listIndex);
}

// Moves the remaining entries forward in order, so no new sort is needed. From [A, null, C], C
// moves to index 1, its slot becomes 1 and the list shrinks to two.
void FrameLoop::Compact(int listIndex) {
    List& list = lists_[listIndex];
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[out] = list[i];
        list[out]->phaseSlot_[listIndex] = static_cast<std::int32_t>(out);
        ++out;
    }
    list.resize(out);
    holes_[listIndex] = false;
}

// The handle is stored beside the pointer because the component may be destroyed before RunStarts;
// the pointer is used only if the handle is still alive.
void FrameLoop::QueueStart(Component& component) { toStart_.push_back({&component, component.Handle()}); }

// A slot of -1 means the component is not in that list. It may also be waiting in joining_, when
// another component's OnStart disables it before the merge, so it is removed there as well. An
// entry in toStart_ may remain, since RunStarts skips components that are not running.
void FrameLoop::Unlist(Component& component) {
    for (int i = 0; i < 3; ++i) {
        std::int32_t& slot = component.phaseSlot_[i];
        if (slot < 0) continue;
        lists_[i][static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        holes_[i] = true;
    }
    component.listed_ = false;
    std::erase(joining_, &component);
}

void FrameLoop::RunStarts() {
    // OnStart may enable further components, which queue themselves in toStart_. Swapping the
    // batch out keeps the walked vector unchanged, and the loop repeats until nobody is waiting,
    // so those start in this frame too.
    while (!toStart_.empty()) {
        starting_.clear();
        starting_.swap(toStart_);
        for (const Pending& p : starting_) {
            if (!Object::IsAlive(p.handle)) continue;
            auto* c = static_cast<Component*>(p.object);
            // A component disabled and enabled again before its start is queued twice; listed_
            // makes the second entry harmless.
            if (!c->running_ || c->listed_) continue;
            // started_ is not reset on disabling, so a component enabled again rejoins its lists
            // without a second OnStart.
            if (!c->started_) {
                c->started_ = true;
                Lifecycle::Call(*c, &Component::OnStart, "OnStart");
                // OnStart may have destroyed or disabled the component itself.
                if (!Object::IsAlive(p.handle) || !c->running_ || c->listed_) continue;
            }
            if (c->GetType().Phases() == 0) continue;
            c->listed_ = true;
            joining_.push_back(c);
        }
    }
    MergeStarted();
}

void FrameLoop::MergeStarted() {
    if (joining_.empty()) return;
    auto before = [](const Component* a, const Component* b) {
        const int oa = a->GetType().ExecutionOrder(), ob = b->GetType().ExecutionOrder();
        return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    };
    std::sort(joining_.begin(), joining_.end(), before);
    for (int i = 0; i < 3; ++i) {
        // The comparison dereferences every entry, so holes must be closed before merging.
        if (holes_[i]) Compact(i);
        List& list = lists_[i];
        const std::size_t oldSize = list.size();
        for (Component* c : joining_)
            if (c->GetType().Phases() & kListPhase[i]) list.push_back(c);
        if (list.size() == oldSize) continue;
        // The old entries and the newcomers are each sorted already, so one merge suffices. Orders
        // 0, 10 joined by 5 give 0, 5, 10, and the last entry's slot changes from 1 to 2, hence
        // the renumbering.
        std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(oldSize), list.end(), before);
        for (std::size_t k = 0; k < list.size(); ++k) list[k]->phaseSlot_[i] = static_cast<std::int32_t>(k);
    }
    joining_.clear();
}

std::size_t FrameLoop::UpdateListSize() const noexcept {
    std::size_t n = 0;
    // Holes are left out, as the list may be counted in the middle of a walk.
    for (const Component* c : lists_[kUpdate]) n += c != nullptr;
    return n;
}

void FrameLoop::QueueDestroy(Object& object) { toDestroy_.push_back({&object, object.Handle()}); }

void FrameLoop::FlushDestroyQueue() {
    // Walked by index and with a copy of each entry, because OnDestroy can queue more objects and
    // make the vector reallocate. An object queued twice fails the handle check the second time.
    for (std::size_t i = 0; i < toDestroy_.size(); ++i) {
        const Pending p = toDestroy_[i];
        if (!Object::IsAlive(p.handle)) continue;
        try {
            if (auto* o = dynamic_cast<SceneObject*>(p.object)) Lifecycle::DestroyObjectNow(*o);
            else if (auto* c = dynamic_cast<Component*>(p.object)) Lifecycle::DestroyComponentNow(*c);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Destroying '{}' failed: {}", p.object->GetName(), e.what()));
        }
    }
    toDestroy_.clear();
}

} // namespace engine
