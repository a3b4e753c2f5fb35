// TweenManager: owns tweens and moves them when time is handed to it.
//
// Index
//   TweenManagerSettings   pool sizes and the defaults of new tweens
//   TweenManager::Current  the manager the free creators use
//   To / ToRotation        create a tween through a getter and a setter
//   Advance                move the tweens of one update phase
//   KillByTarget / KillAll stop tweens
//
// Time flows in: the manager never reads a clock. The engine's frame loop
// calls Advance(Normal, ...) once per frame after the components' updates,
// Advance(Late, ...) after their late updates and Advance(Fixed, ...) once
// per physics step; Manual tweens move only when their owner calls
// Advance(Manual, ...). Each call passes the scaled and the unscaled delta
// time; a tween set to ignore the time scale takes the unscaled one.
//
// Creating a tween: give a getter (returns the current value), a setter
// (takes the new one), the end value and the duration in seconds. The tween
// starts playing at once; the getter is read when its delay has passed
// (the first Advance after creation when there is none), and the setter is
// written on every update from then on. Getters and setters are stored
// inside the tween, so starting a tween allocates nothing while the pools
// have room; they must fit in 64 bytes together (capture pointers).
//
//   auto& m = *TweenManager::Current();
//   m.To([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, 0.0f, 0.25f)
//    .SetTarget(*g).SetIgnoreTimeScale(true);
//
// Creators for other value owners are written next to those types, on top
// of To/ToRotation (see transform_tweens.hpp).
//
// Re-entrancy: setters and callbacks may create, change and kill any tween,
// including their own; a tween killed during an update stops being touched
// at once, and its storage is recycled when the outermost call returns.
// Tweens created during an Advance first move in the next one. A callback
// that throws is logged and the others still run; a getter or setter that
// throws is logged and its tween killed. Advance itself must not be called
// from inside a tween (InvalidOperationError).
//
// Threading: main thread only.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_slot.hpp"
#include "engine/tween/tween_types.hpp"
#include "engine/tween/tween_value.hpp"

namespace engine {
class Object;
}

namespace engine::tween {

// What a new tween is, until its settings are changed.
struct TweenDefaults {
    // A start that moves at once and settles gently: the usual interface motion.
    EaseType ease = EaseType::OutQuad;
    float overshoot = kDefaultOvershoot;
    float period = kDefaultPeriod;
    bool autoKill = true;
    UpdateType updateType = UpdateType::Normal;
    bool ignoreTimeScale = false;
};

struct TweenManagerSettings {
    // Tweens alive at once before the pool has to grow (growing allocates).
    std::uint32_t tweenCapacity = 256;
    // Callbacks installed at once before their pool has to grow.
    std::uint32_t callbackCapacity = 512;
    TweenDefaults defaults;
};

class TweenManager {
public:
    explicit TweenManager(const TweenManagerSettings& settings = {});
    // Discards every tween without calling its callbacks.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager the free creators (To, ToRotation, the typed creators)
    // use. The engine installs its own; tests install theirs. Returns the
    // previous one. A manager that is destroyed while current uninstalls itself.
    static TweenManager* SetCurrent(TweenManager* manager) noexcept;
    [[nodiscard]] static TweenManager* Current() noexcept;
    // Current(), or InvalidOperationError when none is installed.
    [[nodiscard]] static TweenManager& CurrentOrThrow();

    // A tween of a float, glm::vec2/3/4 or Color. `duration` in seconds;
    // throws ArgumentOutOfRangeError ("duration") when negative or not finite.
    template <class Getter, class Setter, class T = std::remove_cvref_t<std::invoke_result_t<Getter&>>>
        requires TweenableValue<T> && std::is_invocable_v<Setter&, const T&>
    Tween To(Getter&& getter, Setter&& setter, const std::type_identity_t<T>& endValue, float duration);

    // A rotation from the getter's quaternion to `endEulerDegrees` the
    // shortest way; the setter receives quaternions.
    template <class Getter, class Setter>
        requires std::is_convertible_v<std::invoke_result_t<Getter&>, glm::quat> &&
                 std::is_invocable_v<Setter&, const glm::quat&>
    Tween ToRotation(Getter&& getter, Setter&& setter, const glm::vec3& endEulerDegrees, float duration);

    // Moves every playing tween of `phase` by its delta time.
    void Advance(UpdateType phase, float deltaTime, float unscaledDeltaTime);

    // Kills the tweens whose target is `target` (first completing them with
    // `complete`). Returns how many were killed.
    int KillByTarget(const void* target, bool complete = false);
    int KillByTarget(const Object& target, bool complete = false);
    int KillAll(bool complete = false);

    // Tweens alive (playing, paused, or complete without auto-kill).
    [[nodiscard]] std::size_t ActiveCount() const noexcept { return activeCount_; }
    [[nodiscard]] const TweenDefaults& Defaults() const noexcept { return defaults_; }
    void SetDefaults(const TweenDefaults& defaults) noexcept { defaults_ = defaults; }

private:
    friend class Tween;
    class CallScope;

    // Slots never move, so an entry may point at its slot directly.
    struct ListEntry {
        detail::Slot* slot;
        std::uint32_t index;
        std::uint32_t ticket;
    };
    struct CallbackNode {
        TweenCallback fn;
        std::uint32_t next = detail::kNoIndex;
    };

    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    [[nodiscard]] static TweenManager* FromId(std::uint32_t id) noexcept;
    [[nodiscard]] detail::Slot* Find(const Tween& tween) noexcept;
    [[nodiscard]] detail::Slot& SlotAt(std::uint32_t index) noexcept {
        return slotChunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    [[nodiscard]] CallbackNode& NodeAt(std::uint32_t index) noexcept {
        return nodeChunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }

    // Creation: a free slot (not yet scheduled), then its start.
    std::uint32_t TakeSlot();
    void ReturnUnusedSlot(std::uint32_t index) noexcept;
    Tween Launch(std::uint32_t index, detail::ValueKind kind, float duration);
    static void CheckDuration(float duration);

    // Update lists.
    void Schedule(detail::Slot& s, std::uint32_t index);
    void Unschedule(detail::Slot& s) noexcept;

    // One update of one tween, and its pieces.
    void Step(detail::Slot& s, std::uint32_t index, float dt);
    bool BeginStep(detail::Slot& s, std::uint32_t index, float& dt, std::uint32_t epoch);
    void CrossBoundary(detail::Slot& s, std::uint32_t index, float time, std::uint32_t epoch);
    bool ReadStart(detail::Slot& s, std::uint32_t index);
    [[nodiscard]] static float Progress(const detail::Slot& s, std::int64_t iteration, float time, float& offset) noexcept;
    // Calls the setter; one that throws is reported and its tween killed
    // (callers tell by the slot's epoch, like after any user code).
    void Apply(detail::Slot& s, std::uint32_t index, float eased, float offset);
    void HandleSetterFailure(detail::Slot& s, std::uint32_t index, std::exception_ptr error);
    void Write(detail::Slot& s, std::uint32_t index, std::int64_t iteration, float time);
    void Finish(detail::Slot& s, std::uint32_t index, std::uint32_t epoch);
    [[nodiscard]] bool TargetDied(const detail::Slot& s) const noexcept;

    // Control, shared by the handle and the kill-by calls.
    void PlaySlot(detail::Slot& s, std::uint32_t index);
    void PauseSlot(detail::Slot& s);
    void RewindSlot(detail::Slot& s, std::uint32_t index, bool includeDelay, bool play);
    void CompleteSlot(detail::Slot& s, std::uint32_t index);
    void KillSlot(detail::Slot& s, std::uint32_t index, bool complete);
    void SetPhase(detail::Slot& s, std::uint32_t index, UpdateType phase);

    // Callbacks.
    void Dispatch(detail::Slot& s, TweenEvent event);
    void SetCallbackOf(detail::Slot& s, TweenEvent event, TweenCallback callback, bool replace);
    std::uint32_t TakeNode();
    void DropCallbacks(detail::Slot& s, TweenEvent event) noexcept;

    void ReleaseSlot(std::uint32_t index) noexcept;
    void FlushReleases() noexcept;
    void GrowSlots();
    void GrowNodes();
    void ReportFailure(const char* what, const char* reason) const;
    template <class Match>
    int KillWhere(Match match, bool complete);

    std::uint32_t id_ = 0;
    TweenDefaults defaults_;
    std::vector<std::unique_ptr<detail::Slot[]>> slotChunks_;
    std::uint32_t slotCount_ = 0;
    std::uint32_t freeSlot_ = detail::kNoIndex;
    std::vector<std::unique_ptr<CallbackNode[]>> nodeChunks_;
    std::uint32_t nodeCount_ = 0;
    std::uint32_t freeNode_ = detail::kNoIndex;
    std::vector<ListEntry> lists_[kUpdateTypeCount];
    // Slots and callback nodes that died while a call was under way; they
    // are recycled when the outermost call returns.
    std::vector<std::uint32_t> deadSlots_;
    std::vector<std::uint32_t> deadNodes_;
    std::uint64_t launches_ = 0;
    std::size_t activeCount_ = 0;
    int callDepth_ = 0;
    int advancingPhase_ = -1; // the phase being advanced, or -1
};

// The same as TweenManager::To and ToRotation, on the current manager.
template <class Getter, class Setter, class T = std::remove_cvref_t<std::invoke_result_t<Getter&>>>
    requires TweenableValue<T> && std::is_invocable_v<Setter&, const T&>
Tween To(Getter&& getter, Setter&& setter, const std::type_identity_t<T>& endValue, float duration) {
    return TweenManager::CurrentOrThrow().To<Getter, Setter, T>(std::forward<Getter>(getter),
                                                                 std::forward<Setter>(setter), endValue, duration);
}

template <class Getter, class Setter>
    requires std::is_convertible_v<std::invoke_result_t<Getter&>, glm::quat> &&
             std::is_invocable_v<Setter&, const glm::quat&>
Tween ToRotation(Getter&& getter, Setter&& setter, const glm::vec3& endEulerDegrees, float duration) {
    return TweenManager::CurrentOrThrow().ToRotation(std::forward<Getter>(getter), std::forward<Setter>(setter),
                                                     endEulerDegrees, duration);
}

// --- implementation of the creators ------------------------------------------

template <class Getter, class Setter, class T>
    requires TweenableValue<T> && std::is_invocable_v<Setter&, const T&>
Tween TweenManager::To(Getter&& getter, Setter&& setter, const std::type_identity_t<T>& endValue, float duration) {
    using A = detail::Accessors<std::decay_t<Getter>, std::decay_t<Setter>>;
    using V = detail::ComponentValue<T>;
    static_assert(sizeof(A) <= detail::kAccessorCapacity, "getter and setter too large: capture pointers");
    static_assert(alignof(A) <= alignof(std::max_align_t), "over-aligned getter or setter");
    CheckDuration(duration);
    const std::uint32_t index = TakeSlot();
    detail::Slot& s = SlotAt(index);
    try {
        ::new (static_cast<void*>(s.accessors)) A{std::forward<Getter>(getter), std::forward<Setter>(setter)};
    } catch (...) {
        ReturnUnusedSlot(index);
        throw;
    }
    s.apply = &detail::ApplyValue<V, A>;
    s.applyPlain = &detail::ApplyPlainValue<V, A>;
    s.read = &detail::ReadValue<V, A>;
    s.destroy = &detail::DestroyAccessors<A>;
    float end[4] = {};
    TweenValue<T>::Store(end, endValue);
    s.values.SetEnd(end);
    return Launch(index, TweenValue<T>::kKind, duration);
}

template <class Getter, class Setter>
    requires std::is_convertible_v<std::invoke_result_t<Getter&>, glm::quat> &&
             std::is_invocable_v<Setter&, const glm::quat&>
Tween TweenManager::ToRotation(Getter&& getter, Setter&& setter, const glm::vec3& endEulerDegrees, float duration) {
    using A = detail::Accessors<std::decay_t<Getter>, std::decay_t<Setter>>;
    static_assert(sizeof(A) <= detail::kAccessorCapacity, "getter and setter too large: capture pointers");
    static_assert(alignof(A) <= alignof(std::max_align_t), "over-aligned getter or setter");
    CheckDuration(duration);
    const std::uint32_t index = TakeSlot();
    detail::Slot& s = SlotAt(index);
    try {
        ::new (static_cast<void*>(s.accessors)) A{std::forward<Getter>(getter), std::forward<Setter>(setter)};
    } catch (...) {
        ReturnUnusedSlot(index);
        throw;
    }
    s.apply = &detail::ApplyValue<detail::RotationValue, A>;
    s.applyPlain = &detail::ApplyPlainValue<detail::RotationValue, A>;
    s.read = &detail::ReadValue<detail::RotationValue, A>;
    s.destroy = &detail::DestroyAccessors<A>;
    const float end[4] = {endEulerDegrees.x, endEulerDegrees.y, endEulerDegrees.z, 0.0f};
    s.values.SetEnd(end);
    return Launch(index, detail::ValueKind::Rotation, duration);
}

} // namespace engine::tween
