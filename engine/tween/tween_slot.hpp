// Internal: the record behind one tween in a manager's pool. Not for use
// outside engine/tween; it is in a header only because the typed creators
// (templates) build the getter and setter into it.
//
// Layout: a plain update (mid-iteration, see TweenManager::Advance) reads the
// first cache line and the values; the getter and setter live inside the
// slot (`accessors`), next to functions instantiated for their exact types,
// so such an update makes one indirect call.
// Slots never move (the pool grows by whole chunks), which is what lets a
// setter or callback run from inside its own slot while other tweens are
// created.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/core/object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_types.hpp"
#include "engine/tween/tween_value.hpp"

namespace engine::tween::detail {

inline constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;
// Room for a getter and a setter, e.g. two lambdas capturing a pointer and
// an index each, or two std::function objects.
inline constexpr std::size_t kAccessorCapacity = 64;

struct Slot;
using ApplyFn = void (*)(Slot&, float eased, float offset);
using ApplyPlainFn = void (*)(Slot&, float eased);
using ReadFn = void (*)(Slot&);
using DestroyFn = void (*)(Slot&) noexcept;

struct alignas(64) Slot {
    // --- first cache line: everything a plain update reads, and the setter call
    std::uint32_t ticket = 0; // changes whenever the slot leaves its update list
    std::uint32_t epoch = 0;  // changes on every control call, so an update can tell it was interrupted
    float duration = 0.0f;
    float inverseDuration = 0.0f; // 1 / duration, or 0 without one
    float iterationTime = 0.0f;   // seconds into the current iteration
    float delayLeft = 0.0f;       // seconds of delay still to wait
    float overshoot = kDefaultOvershoot;
    float period = kDefaultPeriod;
    float stopMotionFps = 0.0f; // 0: smooth
    EaseType ease = EaseType::Linear;
    LoopType loopType = LoopType::Restart;
    bool playing = false;
    bool playPending = false; // Play is reported at the next update
    bool started = false;     // the start value has been read
    bool complete = false;
    bool scheduled = false;   // has a current entry in its phase's update list
    bool ignoreTimeScale = false;
    bool snapping = false;
    bool hasTargetObject = false;
    std::uint8_t eventMask = 0; // bit per TweenEvent that has callbacks
    // Set by a full step when the next update can take the plain path (past
    // its start and delay, smooth, restarting loops); any change that could
    // end that clears it, and the next full step decides again.
    bool plain = false;
    ApplyPlainFn applyPlain = nullptr; // the setter at `eased` of the first iteration

    // --- second cache line: the values, then the getter and setter
    Values values;
    alignas(std::max_align_t) std::byte accessors[kAccessorCapacity];

    // --- the rest: loops, set-up, queries and events
    ApplyFn apply = nullptr; // the setter at `eased` of the iteration `offset` changes on
    std::int64_t completedLoops = 0;
    std::int32_t loops = 0; // 0 and 1 play once; -1 loops without end
    float delay = 0.0f;
    UpdateType updateType = UpdateType::Normal;
    bool autoKill = true;
    bool alive = false;
    ValueKind kind = ValueKind::None;
    ObjectHandle targetHandle;
    ReadFn read = nullptr;
    DestroyFn destroy = nullptr;
    const void* target = nullptr;
    std::uint32_t callbacks[kTweenEventCount] = {kNoIndex, kNoIndex, kNoIndex, kNoIndex,
                                                 kNoIndex, kNoIndex, kNoIndex, kNoIndex};
    std::uint64_t launch = 0; // the manager's launch count when this tween was created
    std::uint32_t generation = 1;
    std::uint32_t nextFree = kNoIndex;

    [[nodiscard]] bool Has(TweenEvent e) const noexcept { return (eventMask >> static_cast<int>(e)) & 1u; }
};

static_assert(offsetof(Slot, values) == 64, "the hot fields must fill exactly the first cache line");

template <class Getter, class Setter>
struct Accessors {
    Getter get;
    Setter set;
};

template <class A>
A& AccessorsOf(Slot& s) noexcept {
    return *std::launder(reinterpret_cast<A*>(s.accessors));
}

template <class V, class A>
void ApplyValue(Slot& s, float eased, float offset) {
    AccessorsOf<A>(s).set(V::Interpolate(s.values, eased, offset, s.snapping));
}

template <class V, class A>
void ApplyPlainValue(Slot& s, float eased) {
    AccessorsOf<A>(s).set(V::Interpolate(s.values, eased, s.snapping));
}

template <class V, class A>
void ReadValue(Slot& s) {
    V::Begin(s.values, AccessorsOf<A>(s).get());
}

template <class A>
void DestroyAccessors(Slot& s) noexcept {
    AccessorsOf<A>(s).~A();
}

} // namespace engine::tween::detail
