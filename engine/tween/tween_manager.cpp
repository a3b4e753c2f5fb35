/*
 * Runs tweens that live in pooled slots. Launch arms a slot and lists it under its update phase;
 * Advance walks that list, moves time forward, writes eased values and dispatches callbacks until
 * the tween finishes or is killed. User code may call back in at these points, so a slot carries
 * three counters: epoch changes on control calls and tells a running step to stop, ticket marks
 * the one valid list entry, and generation outdates handles on death. Dead slots and callback
 * nodes are recycled only when the outermost CallScope ends.
 */
#include "engine/tween/tween_manager.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/log/log.hpp"

namespace engine::tween {

using detail::kNoIndex;
using detail::Slot;

namespace {

// Handles name their manager by id, so a handle that outlives its manager
// finds nothing instead of a dangling pointer.
struct Registration {
    // 0 marks a free entry and is also a null handle's id, so real ids start at 1.
    std::uint32_t id = 0;
    TweenManager* manager = nullptr;
};
constexpr std::size_t kMaxManagers = 64;
std::array<Registration, kMaxManagers> registry;
std::uint32_t nextManagerId = 1;
TweenManager* current = nullptr;

// How many list entries ahead Advance fetches slots (measured in the tween benchmark).
constexpr std::size_t kPrefetchAhead = 6;

// Event value 2 gives mask 4. The result is eight bits wide, so event values must stay within 0 to
// 7.
constexpr std::uint8_t Bit(TweenEvent e) noexcept { return static_cast<std::uint8_t>(1u << static_cast<int>(e)); }

} // namespace

// Holds off recycling while a call that may run user code is under way; the
// outermost scope recycles what died meanwhile.
class TweenManager::CallScope {
public:
    explicit CallScope(TweenManager& m) noexcept : m_(m) { ++m_.callDepth_; }
    // Scopes nest when a callback calls back into the manager. Only the drop to 0 recycles, so
    // slots and nodes used by outer calls are not reused under them.
    ~CallScope() {
        if (--m_.callDepth_ == 0) m_.FlushReleases();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    TweenManager& m_;
};

TweenManager::TweenManager(const TweenManagerSettings& settings) : defaults_(settings.defaults) {
    auto slot = std::find_if(registry.begin(), registry.end(), [](const Registration& r) { return r.id == 0; });
    if (slot == registry.end()) throw InvalidOperationError("Too many tween managers alive at once.");
    while (slotCount_ < settings.tweenCapacity) GrowSlots();
    while (nodeCount_ < settings.callbackCapacity) GrowNodes();
    // Each phase gets room for all slots created so far, so scheduling that many tweens does not
    // allocate.
    for (auto& list : lists_) list.reserve(slotCount_);
    // Ids count up instead of following the registry position, so a handle to a destroyed manager
    // does not resolve to a newer one in the same entry.
    id_ = nextManagerId++;
    *slot = {id_, this};
}

TweenManager::~TweenManager() {
    // Closures still held by slots are destroyed here without dispatching Kill.
    for (std::uint32_t i = 0; i < slotCount_; ++i) {
        Slot& s = SlotAt(i);
        if (s.destroy) s.destroy(s);
    }
    for (auto& r : registry)
        if (r.manager == this) r = {};
    if (current == this) current = nullptr;
}

// Returns the previous manager so a caller can put it back. The pointer is not owned; the
// destructor clears it if it still names the dying manager.
TweenManager* TweenManager::SetCurrent(TweenManager* manager) noexcept { return std::exchange(current, manager); }

TweenManager* TweenManager::Current() noexcept { return current; }

TweenManager& TweenManager::CurrentOrThrow() {
    if (!current) throw InvalidOperationError("No tween manager is installed (TweenManager::SetCurrent).");
    return *current;
}

TweenManager* TweenManager::FromId(std::uint32_t id) noexcept {
    if (id == 0) return nullptr;
    for (const auto& r : registry)
        if (r.id == id) return r.manager;
    return nullptr;
}

Slot* TweenManager::Find(const Tween& tween) noexcept {
    if (tween.index_ >= slotCount_) return nullptr;
    Slot& s = SlotAt(tween.index_);
    // The generation rises when a tween dies, so a handle with generation 4 finds nothing once the
    // slot is at 5, even if a new tween lives there.
    return s.alive && s.generation == tween.generation_ ? &s : nullptr;
}

// --- pools ---------------------------------------------------------------------

void TweenManager::GrowSlots() {
    // Chunks stay where they are when the pool grows, so Slot references and the slot pointers in
    // the update lists remain valid.
    auto chunk = std::make_unique<Slot[]>(kChunkSize);
    const std::uint32_t base = slotCount_;
    // Linked so that slots are handed out in ascending order.
    for (std::uint32_t i = kChunkSize; i-- > 0;) {
        chunk[i].nextFree = freeSlot_;
        freeSlot_ = base + i;
    }
    slotChunks_.push_back(std::move(chunk));
    slotCount_ += kChunkSize;
    // A slot is queued once per life, so with this capacity the push in KillSlot does not
    // allocate.
    deadSlots_.reserve(slotCount_);
}

void TweenManager::GrowNodes() {
    auto chunk = std::make_unique<CallbackNode[]>(kChunkSize);
    const std::uint32_t base = nodeCount_;
    for (std::uint32_t i = kChunkSize; i-- > 0;) {
        chunk[i].next = freeNode_;
        freeNode_ = base + i;
    }
    nodeChunks_.push_back(std::move(chunk));
    nodeCount_ += kChunkSize;
    // DropCallbacks is noexcept and pushes onto this vector; room for all nodes means the push has
    // no allocation that could throw.
    deadNodes_.reserve(nodeCount_);
}

std::uint32_t TweenManager::TakeSlot() {
    if (freeSlot_ == kNoIndex) GrowSlots();
    const std::uint32_t index = freeSlot_;
    Slot& s = SlotAt(index);
    freeSlot_ = s.nextFree;
    s.nextFree = kNoIndex;
    return index;
}

// Only relinks the index. Generation, activeCount_ and closures stay untouched, so this fits a
// slot that was taken but not launched.
void TweenManager::ReturnUnusedSlot(std::uint32_t index) noexcept {
    SlotAt(index).nextFree = freeSlot_;
    freeSlot_ = index;
}

std::uint32_t TweenManager::TakeNode() {
    if (freeNode_ == kNoIndex) GrowNodes();
    const std::uint32_t index = freeNode_;
    CallbackNode& node = NodeAt(index);
    freeNode_ = node.next;
    // The node becomes the tail of a callback list, and a leftover link would lead a dispatch into
    // free nodes.
    node.next = kNoIndex;
    return index;
}

void TweenManager::CheckDuration(float duration) {
    if (!std::isfinite(duration) || duration < 0.0f)
        throw ArgumentOutOfRangeError("duration", fmt::format("{}", duration),
                                      "A tween's duration must be a finite number of seconds, 0 or more.");
}

// Resets the slot for a new life. Generation, epoch and ticket keep counting, so handles and list
// entries from earlier lives stay outdated, and ReleaseSlot has already emptied the callback
// lists. Nothing moves yet: the first step comes with a later Advance of the phase.
Tween TweenManager::Launch(std::uint32_t index, detail::ValueKind kind, float duration) {
    Slot& s = SlotAt(index);
    s.kind = kind;
    s.alive = true;
    // KillWhere compares this running number to spare tweens launched after it began.
    s.launch = ++launches_;
    s.playing = true;
    s.playPending = true;
    s.plain = false;
    s.started = false;
    s.complete = false;
    s.ignoreTimeScale = defaults_.ignoreTimeScale;
    s.snapping = false;
    s.hasTargetObject = false;
    s.targetHandle = {};
    s.target = nullptr;
    s.eventMask = 0;
    s.updateType = defaults_.updateType;
    s.loopType = LoopType::Restart;
    s.ease = defaults_.ease == EaseType::Unset ? EaseType::Linear : defaults_.ease;
    s.overshoot = defaults_.overshoot;
    s.period = defaults_.period;
    s.stopMotionFps = 0.0f;
    s.duration = duration;
    // Computed once so that steps multiply instead of divide. The 0 for a zero duration goes
    // unused in Progress, which takes 1 as its progress then.
    s.inverseDuration = duration > 0.0f ? 1.0f / duration : 0.0f;
    s.delay = 0.0f;
    s.delayLeft = 0.0f;
    s.iterationTime = 0.0f;
    s.loops = 0;
    s.completedLoops = 0;
    s.autoKill = defaults_.autoKill;
    ++activeCount_;
    Schedule(s, index);
    return Tween(id_, index, s.generation);
}

void TweenManager::ReleaseSlot(std::uint32_t index) noexcept {
    Slot& s = SlotAt(index);
    // Cleared before the call, so the closures are destroyed once even if their destructors call
    // back in.
    if (const auto destroy = std::exchange(s.destroy, nullptr)) destroy(s);
    for (int e = 0; e < kTweenEventCount; ++e) DropCallbacks(s, static_cast<TweenEvent>(e));
    s.apply = nullptr;
    s.read = nullptr;
    s.kind = detail::ValueKind::None;
    s.target = nullptr;
    s.nextFree = freeSlot_;
    freeSlot_ = index;
}

void TweenManager::FlushReleases() noexcept {
    // Destroying a getter, setter or callback may run user code that calls
    // back in; holding a depth makes those calls queue their releases here.
    ++callDepth_;
    // Both queues are checked again because releasing a slot queues its callback nodes, and
    // destroying a callable may kill more tweens.
    while (!deadSlots_.empty() || !deadNodes_.empty()) {
        while (!deadSlots_.empty()) {
            const std::uint32_t index = deadSlots_.back();
            // Taken off the queue before user code runs, as that code may push onto the same
            // vector.
            deadSlots_.pop_back();
            ReleaseSlot(index);
        }
        while (!deadNodes_.empty()) {
            const std::uint32_t index = deadNodes_.back();
            deadNodes_.pop_back();
            CallbackNode& node = NodeAt(index);
            // Until this point a dropped node keeps its callable and next link, which a Dispatch
            // under way may still need.
            node.fn.Reset();
            node.next = freeNode_;
            freeNode_ = index;
        }
    }
    --callDepth_;
}

// --- update lists --------------------------------------------------------------

void TweenManager::Schedule(Slot& s, std::uint32_t index) {
    const int phase = static_cast<int>(s.updateType);
    std::vector<ListEntry>& list = lists_[phase];
    // Entries left by killed or paused tweens are normally dropped by the next
    // Advance of their phase; a phase that is not advanced (Manual) or many
    // restarts within one frame would pile them up, so drop them here before
    // the list would grow. Not while that very list is being walked.
    if (list.size() == list.capacity() && phase != advancingPhase_) {
        // An entry whose ticket differs from its slot's is stale. If nothing is stale, the push
        // below grows the list.
        std::erase_if(list, [](const ListEntry& e) { return e.slot->ticket != e.ticket; });
    }
    // Raising the ticket first outdates older entries of this slot, so a tween has at most one
    // valid entry across all phases.
    ++s.ticket;
    list.push_back({&s, index, s.ticket});
    s.scheduled = true;
}

void TweenManager::Unschedule(Slot& s) noexcept {
    if (!s.scheduled) return;
    ++s.ticket; // the entry left behind is dropped by the next Advance of its phase
    s.scheduled = false;
}

// --- updates -------------------------------------------------------------------

float TweenManager::Progress(const Slot& s, std::int64_t iteration, float time, float& offset) noexcept {
    const float d = s.duration;
    // Stop-motion rounds time down to a frame: at 10 fps, 0.37 s becomes 0.3 s. Time equal to the
    // duration is left exact so the tween lands on its end.
    if (s.stopMotionFps > 0.0f && time < d) time = std::floor(time * s.stopMotionFps) / s.stopMotionFps;
    float p = d > 0.0f ? time * s.inverseDuration : 1.0f;
    // Odd iterations run backwards: a quarter into iteration 1, p turns from 0.25 into 0.75.
    if (s.loopType == LoopType::Yoyo && (iteration & 1)) p = 1.0f - p;
    // Only Incremental passes its iteration on, so iteration 2 gives offset 2; the other types
    // repeat the same range.
    offset = s.loopType == LoopType::Incremental ? static_cast<float>(iteration) : 0.0f;
    return EaseProgress(s.ease, p, s.overshoot, s.period);
}

// A throwing setter ends its own tween, not the update of the others. The kill raises the epoch,
// which is how callers notice.
void TweenManager::Apply(Slot& s, std::uint32_t index, float eased, float offset) {
    try {
        s.apply(s, eased, offset);
    } catch (...) {
        HandleSetterFailure(s, index, std::current_exception());
    }
}

void TweenManager::HandleSetterFailure(Slot& s, std::uint32_t index, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ReportFailure("A tween's setter (the tween was killed)", e.what());
    } catch (...) {
        ReportFailure("A tween's setter (the tween was killed)", "unknown exception");
    }
    KillSlot(s, index, false);
}

void TweenManager::Write(Slot& s, std::uint32_t index, std::int64_t iteration, float time) {
    float offset;
    const float eased = Progress(s, iteration, time, offset);
    Apply(s, index, eased, offset);
}

inline bool TweenManager::TargetDied(const Slot& s) const noexcept {
    // A target set as a plain pointer has no handle to check, so it never counts as dead.
    return s.hasTargetObject && !Object::IsAlive(s.targetHandle);
}

void TweenManager::Step(Slot& s, std::uint32_t index, float dt) {
    if (TargetDied(s)) {
        KillSlot(s, index, false);
        return;
    }
    // Taken before user code runs. A later difference means that code paused, rewound, completed
    // or killed the tween, and this step must stop.
    const std::uint32_t epoch = s.epoch;
    if (s.playPending || !s.started || s.delayLeft > 0.0f) {
        if (!BeginStep(s, index, dt, epoch)) return;
    }
    // Set only once play, delay and start are dealt with. It lets Advance take its short path,
    // which passes no iteration or offset, so Yoyo and Incremental are excluded. Delay, ease and
    // loop settings clear it again.
    s.plain = s.stopMotionFps == 0.0f && s.loopType == LoopType::Restart && s.ease != EaseType::INTERNAL_Zero;
    const float time = s.iterationTime + dt;
    if (time < s.duration) {
        s.iterationTime = time;
        // Restart looks the same in each iteration, so 0 will do; Yoyo needs the parity and
        // Incremental the count.
        Write(s, index, s.loopType == LoopType::Restart ? 0 : s.completedLoops, time);
        if (s.epoch == epoch && s.Has(TweenEvent::Update)) Dispatch(s, TweenEvent::Update);
        return;
    }
    CrossBoundary(s, index, time, epoch);
}

// Steps the tweens of one phase and compacts its list on the way: entries still valid after their
// step slide down to position kept. If B is paused among A, B and C, then C moves to index 1.
void TweenManager::Advance(UpdateType phase, float deltaTime, float unscaledDeltaTime) {
    const int p = static_cast<int>(phase);
    if (p < 0 || p >= kUpdateTypeCount)
        throw ArgumentOutOfRangeError("phase", std::to_string(p), "Not an update phase.");
    // A nested walk could compact the list the outer one is using, so nested calls are refused for
    // all phases alike.
    if (advancingPhase_ >= 0) throw InvalidOperationError("TweenManager::Advance was called from inside a tween update.");
    advancingPhase_ = p;
    CallScope scope(*this);
    std::vector<ListEntry>& list = lists_[p];
    const std::size_t count = list.size(); // tweens scheduled from here on wait for the next Advance
    std::size_t kept = 0;
    std::size_t i = 0;
    try {
        for (; i < count; ++i) {
            if (i + kPrefetchAhead < count) {
                // Slots are spread over the pool; ask early for the two cache
                // lines a plain step of a coming tween reads.
                const Slot* ahead = list[i + kPrefetchAhead].slot;
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->values);
            }
            // Copied, because a callback that starts a tween may push onto this vector and move
            // its storage.
            const ListEntry entry = list[i];
            Slot& s = *entry.slot;
            // Skipping without raising kept is what drops a stale entry.
            if (s.ticket != entry.ticket) continue;
            const float dt = s.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
            const float time = s.iterationTime + dt;
            if (s.plain && time < s.duration && !TargetDied(s)) {
                // The plain step, by far the most common: inside an iteration, nothing to report but Update.
                s.iterationTime = time;
                // Taken before the setter runs: if it throws or controls its own tween, Update is
                // not dispatched.
                const std::uint32_t epoch = s.epoch;
                const float eased = detail::EaseInside(s.ease, time * s.inverseDuration, s.overshoot, s.period);
                try {
                    s.applyPlain(s, eased);
                } catch (...) {
                    HandleSetterFailure(s, entry.index, std::current_exception());
                }
                if (s.Has(TweenEvent::Update) && s.epoch == epoch) Dispatch(s, TweenEvent::Update);
            } else {
                Step(s, entry.index, dt);
            }
            // Checked again, as the step may have ended or paused the tween. One paused and
            // resumed by its own callback has a newer entry past count, so this one is dropped.
            if (s.ticket == entry.ticket) {
                if (kept != i) list[kept] = entry;
                ++kept;
            }
        }
    } catch (...) {
        // Only allocation failures get here; keep the list consistent.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(i));
        // Without this, later calls to Advance would be refused as nested.
        advancingPhase_ = -1;
        throw;
    }
    // Removes the gap after the kept entries; those added during the walk slide down and run next
    // time.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(count));
    advancingPhase_ = -1;
}

// Handles what precedes motion, in order: Play event, delay, start value, Start event. Returns
// false while the delay lasts or when user code has changed the tween.
bool TweenManager::BeginStep(Slot& s, std::uint32_t index, float& dt, std::uint32_t epoch) {
    if (s.playPending) {
        s.playPending = false;
        if (s.Has(TweenEvent::Play)) {
            Dispatch(s, TweenEvent::Play);
            if (s.epoch != epoch) return false;
        }
    }
    if (s.delayLeft > 0.0f) {
        s.delayLeft -= dt;
        if (s.delayLeft > 0.0f) return false;
        // With 0.1 s of delay left and dt 0.25, delayLeft becomes -0.15 and the tween moves 0.15 s
        // in this frame.
        dt = -s.delayLeft; // the rest of the frame goes to the tween
        s.delayLeft = 0.0f;
    }
    if (!s.started) {
        ReadStart(s, index);
        // Also covers a failed read, since ReadStart kills the tween and that raises the epoch.
        if (s.epoch != epoch) return false;
        if (s.Has(TweenEvent::Start)) {
            Dispatch(s, TweenEvent::Start);
            if (s.epoch != epoch) return false;
        }
    }
    return true;
}

void TweenManager::CrossBoundary(Slot& s, std::uint32_t index, float time, std::uint32_t epoch) {
    const float d = s.duration;
    std::int64_t passed = 1;
    float remainder = 0.0f;
    if (d > 0.0f) {
        // Whole iterations at once, so a long frame costs no more than a short one.
        const double q = std::floor(static_cast<double>(time) / d);
        // The cap keeps the cast within std::int64_t when a tiny duration makes the quotient huge.
        passed = static_cast<std::int64_t>(std::min(q, 1e15));
        // With d 0.5 and time 1.2, q is 2 and about 0.2 s remain.
        remainder = static_cast<float>(static_cast<double>(time) - q * d);
        // Rounding could put the remainder outside the iteration; it is held just below d so the
        // new iteration is not already over.
        remainder = std::clamp(remainder, 0.0f, std::nextafter(d, 0.0f));
    }
    const bool endless = s.loops < 0;
    const std::int64_t total = std::max(1, s.loops);
    // A zero-length tween with a finite count finishes at once; an endless one counts one
    // iteration per step.
    if (!endless && (d <= 0.0f || s.completedLoops + passed >= total)) {
        s.completedLoops = total;
        s.iterationTime = d;
        // Writes the end of iteration total - 1, not the start of the next. With two Yoyo loops
        // that is iteration 1 at p 0, so the value ends where it began.
        Write(s, index, total - 1, d);
        if (s.epoch != epoch) return;
        if (s.Has(TweenEvent::Update)) {
            Dispatch(s, TweenEvent::Update);
            if (s.epoch != epoch) return;
        }
        if (s.Has(TweenEvent::StepComplete)) {
            Dispatch(s, TweenEvent::StepComplete);
            if (s.epoch != epoch) return;
        }
        Finish(s, index, epoch);
        return;
    }
    s.completedLoops += passed;
    s.iterationTime = remainder;
    // The count of finished loops is also the index of the one now running. However many
    // iterations passed, there is one write, one Update and one StepComplete.
    Write(s, index, s.completedLoops, remainder);
    if (s.epoch != epoch) return;
    if (s.Has(TweenEvent::Update)) {
        Dispatch(s, TweenEvent::Update);
        if (s.epoch != epoch) return;
    }
    if (s.Has(TweenEvent::StepComplete)) Dispatch(s, TweenEvent::StepComplete);
}

void TweenManager::Finish(Slot& s, std::uint32_t index, std::uint32_t epoch) {
    // Settled before Complete is dispatched, so a callback that restarts the tween finds it
    // stopped and schedules it anew. The restart raises the epoch, and the return below then
    // spares it from auto-kill.
    s.complete = true;
    s.playing = false;
    Unschedule(s);
    if (s.Has(TweenEvent::Complete)) {
        Dispatch(s, TweenEvent::Complete);
        if (s.epoch != epoch) return;
    }
    if (s.autoKill) KillSlot(s, index, false);
}

bool TweenManager::ReadStart(Slot& s, std::uint32_t index) {
    try {
        s.read(s);
        // RewindSlot leaves this set, so a restarted tween reuses its first start value instead of
        // reading again.
        s.started = true;
        return true;
    } catch (const std::exception& e) {
        ReportFailure("A tween's getter (the tween was killed)", e.what());
    } catch (...) {
        ReportFailure("A tween's getter (the tween was killed)", "unknown exception");
    }
    KillSlot(s, index, false);
    return false;
}

// --- control -------------------------------------------------------------------

void TweenManager::PlaySlot(Slot& s, std::uint32_t index) {
    if (s.playing || s.complete) return;
    ++s.epoch;
    s.playing = true;
    // The next BeginStep dispatches Play, so no user code runs in this call.
    s.playPending = true;
    s.plain = false;
    Schedule(s, index);
}

void TweenManager::PauseSlot(Slot& s) {
    if (!s.playing) return;
    CallScope scope(*this);
    // Raised before the Pause callbacks, so a step that led here stops once its dispatch returns.
    ++s.epoch;
    s.playing = false;
    Unschedule(s);
    if (s.Has(TweenEvent::Pause)) Dispatch(s, TweenEvent::Pause);
}

void TweenManager::RewindSlot(Slot& s, std::uint32_t index, bool includeDelay, bool play) {
    CallScope scope(*this);
    const std::uint32_t epoch = ++s.epoch;
    // Judged before the fields are reset. A tween still at its start gets no Rewind event; used
    // delay counts only if it is to be waited again.
    const bool moved = (s.started && (s.completedLoops > 0 || s.iterationTime > 0.0f || s.complete)) ||
                       (includeDelay && s.delayLeft < s.delay);
    s.completedLoops = 0;
    s.iterationTime = 0.0f;
    s.complete = false;
    s.plain = false;
    s.delayLeft = includeDelay ? s.delay : 0.0f;
    if (play) {
        s.playPending = true;
        // A tween that is already playing keeps its list entry and needs no new one.
        if (!s.playing) {
            s.playing = true;
            Schedule(s, index);
        }
    } else if (s.playing) {
        s.playing = false;
        Unschedule(s);
    }
    // An unstarted tween has no start value to write, and a dead target must not be touched.
    if (s.started && !TargetDied(s)) {
        Write(s, index, 0, 0.0f);
        if (s.epoch != epoch) return;
    }
    if (moved && s.Has(TweenEvent::Rewind)) Dispatch(s, TweenEvent::Rewind);
}

void TweenManager::CompleteSlot(Slot& s, std::uint32_t index) {
    if (s.complete) return;
    CallScope scope(*this);
    const std::uint32_t epoch = ++s.epoch;
    if (TargetDied(s)) {
        KillSlot(s, index, false);
        return;
    }
    // The rest of the delay and a pending Play event are skipped, but an unstarted tween still
    // reads its start and reports Start.
    s.delayLeft = 0.0f;
    s.playPending = false;
    s.plain = false;
    if (!s.started) {
        if (!ReadStart(s, index) || s.epoch != epoch) return;
        if (s.Has(TweenEvent::Start)) {
            Dispatch(s, TweenEvent::Start);
            if (s.epoch != epoch) return;
        }
    }
    // Endless loops complete the iteration they are in.
    const std::int64_t total = s.loops < 0 ? s.completedLoops + 1 : std::max(1, s.loops);
    // An endless tween with 4 loops done gets total 5 and is written at the end of iteration 4.
    // StepComplete is not dispatched on this path.
    s.completedLoops = total;
    s.iterationTime = s.duration;
    Write(s, index, total - 1, s.duration);
    if (s.epoch != epoch) return;
    if (s.Has(TweenEvent::Update)) {
        Dispatch(s, TweenEvent::Update);
        if (s.epoch != epoch) return;
    }
    Finish(s, index, epoch);
}

void TweenManager::KillSlot(Slot& s, std::uint32_t index, bool complete) {
    // Completing may already kill the tween; this scope delays recycling, so the alive check below
    // still speaks of the same tween.
    CallScope scope(*this);
    if (complete && !s.complete) CompleteSlot(s, index);
    if (!s.alive) return; // auto-killed on completion
    // Marked dead before the Kill callbacks run, so in them the handle resolves to nothing and
    // another kill does nothing.
    s.alive = false;
    ++s.generation;
    ++s.epoch;
    s.playing = false;
    Unschedule(s);
    --activeCount_;
    if (s.Has(TweenEvent::Kill)) Dispatch(s, TweenEvent::Kill);
    deadSlots_.push_back(index);
}

void TweenManager::SetPhase(Slot& s, std::uint32_t index, UpdateType phase) {
    const int p = static_cast<int>(phase);
    if (p < 0 || p >= kUpdateTypeCount)
        throw ArgumentOutOfRangeError("phase", std::to_string(p), "Not an update phase.");
    if (s.updateType == phase) return;
    // Stored before Schedule, which picks the list from it. A paused tween has no entry to move
    // and joins the new phase when played.
    s.updateType = phase;
    if (s.scheduled) {
        Unschedule(s);
        Schedule(s, index);
    }
}

template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
    CallScope scope(*this);
    // Tweens that the kills' own callbacks start are left alone.
    const std::uint64_t before = launches_;
    int killed = 0;
    for (std::uint32_t i = 0; i < slotCount_; ++i) {
        Slot& s = SlotAt(i);
        // Tested afresh for each slot, since callbacks of an earlier kill may have killed a later
        // match; such a tween is not counted.
        if (!s.alive || s.launch > before || !match(s)) continue;
        KillSlot(s, i, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillByTarget(const void* target, bool complete) {
    // Tweens without a target store null, so a null argument would match all of them.
    if (!target) return 0;
    return KillWhere([target](const Slot& s) { return s.target == target; }, complete);
}

int TweenManager::KillByTarget(const Object& target, bool complete) {
    // Uses the same conversion from Object as Tween::SetTarget, so the stored and given addresses
    // agree.
    return KillByTarget(static_cast<const void*>(&target), complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Slot&) { return true; }, complete);
}

// --- callbacks -----------------------------------------------------------------

void TweenManager::Dispatch(Slot& s, TweenEvent event) {
    std::uint32_t node = s.callbacks[static_cast<int>(event)];
    if (node == kNoIndex) return;
    CallScope scope(*this);
    // The callbacks present now run, even if one of them changes the list:
    // replaced nodes are only recycled after the outermost call.
    int count = 0;
    // Counted up front because a callback may append to this list: with two present, a third added
    // by the first waits for the next dispatch.
    for (std::uint32_t k = node; k != kNoIndex; k = NodeAt(k).next) ++count;
    for (int i = 0; i < count && node != kNoIndex; ++i) {
        CallbackNode& callback = NodeAt(node);
        node = callback.next;
        // A failure is logged and the next callback still runs; the tween is not killed, unlike
        // after a failing setter.
        try {
            callback.fn();
        } catch (const std::exception& e) {
            ReportFailure("A tween callback", e.what());
        } catch (...) {
            ReportFailure("A tween callback", "unknown exception");
        }
    }
}

void TweenManager::SetCallbackOf(Slot& s, TweenEvent event, TweenCallback callback, bool replace) {
    const int e = static_cast<int>(event);
    if (e < 0 || e >= kTweenEventCount)
        throw ArgumentOutOfRangeError("event", std::to_string(e), "Not a tween event.");
    CallScope scope(*this);
    if (replace) DropCallbacks(s, event);
    if (!callback) return;
    // Comes with no next link, so it can be appended as the tail; callbacks run in the order they
    // were added.
    const std::uint32_t index = TakeNode();
    NodeAt(index).fn = std::move(callback);
    std::uint32_t* link = &s.callbacks[e];
    while (*link != kNoIndex) link = &NodeAt(*link).next;
    *link = index;
    s.eventMask |= Bit(event);
}

void TweenManager::DropCallbacks(Slot& s, TweenEvent event) noexcept {
    std::uint32_t& head = s.callbacks[static_cast<int>(event)];
    // Unlinked from the slot only: a dispatch in progress may still walk them.
    for (std::uint32_t k = head; k != kNoIndex; k = NodeAt(k).next) deadNodes_.push_back(k);
    head = kNoIndex;
    // The bit is cleared together with the list, and SetCallbackOf sets it again once a node is
    // linked.
    s.eventMask &= static_cast<std::uint8_t>(~Bit(event));
}

void TweenManager::ReportFailure(const char* what, const char* reason) const {
    Log::Error(fmt::format("[Tween] {} failed: {}", what, reason));
}

} // namespace engine::tween
