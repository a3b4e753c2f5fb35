// Cancellation: a CancellationSource decides, its CancellationTokens tell.
//
//   engine::CancellationSource stop;
//   auto turn = RunTurn(stop.Token());   // every cancellable wait inside watches the token
//   stop.Cancel();                       // the turn ends at its next cancellable wait
//
// A default token is "none": it is never cancelled. Sources and tokens are
// cheap handles to one shared state; copies see the same cancellation.
// CreateLinked makes a source that is also cancelled when any of the given
// tokens is.
//
// Threading: IsCancellationRequested may be read on any thread. Cancel and
// Register belong to the main thread, where the callbacks run, in the
// order they were registered, inside the Cancel call.
#pragma once

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>

namespace engine {

class CancellationToken;

namespace task_detail {

// A callback slot linked into a cancellation state. Internal waits embed
// one in their awaiter, so watching a token allocates nothing.
struct CancellationListener {
    CancellationListener* prev = nullptr;
    CancellationListener* next = nullptr;
    void (*invoke)(CancellationListener&) = nullptr;

    [[nodiscard]] bool Linked() const noexcept { return next != nullptr; }
};

class CancellationState : public std::enable_shared_from_this<CancellationState> {
public:
    CancellationState() noexcept;
    ~CancellationState();
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;

    [[nodiscard]] bool IsCancelled() const noexcept { return cancelled_.load(std::memory_order_acquire); }
    void Cancel();

    // Links `listener`; when the state is already cancelled it is invoked at
    // once instead and false is returned.
    bool Add(CancellationListener& listener);
    void Remove(CancellationListener& listener) noexcept;

    // Cancels this state when any of `parents` is cancelled (linked sources).
    void LinkTo(std::initializer_list<CancellationToken> parents);

private:
    struct ParentLink : CancellationListener {
        std::shared_ptr<CancellationState> parent;
        CancellationState* child = nullptr;
    };

    std::atomic<bool> cancelled_{false};
    CancellationListener head_;  // circular list, head_ is the sentinel
    std::unique_ptr<ParentLink[]> parents_;
    std::size_t parentCount_ = 0;
};

} // namespace task_detail

// Unregisters its callback when destroyed or reset. Move-only.
class CancellationRegistration {
public:
    CancellationRegistration() noexcept = default;
    ~CancellationRegistration() { Reset(); }
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;

    // Unregisters now; the callback will not run any more.
    void Reset() noexcept;
    // Still waiting for a cancellation (not yet run, not reset).
    [[nodiscard]] bool IsRegistered() const noexcept { return node_.Linked(); }

private:
    friend class CancellationToken;
    struct Node : task_detail::CancellationListener {
        std::function<void()> callback;
    };
    void TakeOver(CancellationRegistration& other) noexcept;

    std::shared_ptr<task_detail::CancellationState> state_;
    Node node_;
};

class CancellationToken {
public:
    CancellationToken() noexcept = default;

    [[nodiscard]] bool IsCancellationRequested() const noexcept { return state_ && state_->IsCancelled(); }
    // False for the "none" token, which can never be cancelled.
    [[nodiscard]] bool CanBeCancelled() const noexcept { return state_ != nullptr; }
    // Throws OperationCancelledError when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` on cancellation (at once when already cancelled; never
    // for the none token). Keep the registration as long as you want it.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    // The shared state, null for the none token (used by the waits).
    [[nodiscard]] task_detail::CancellationState* State() const noexcept { return state_.get(); }

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept { return a.state_ == b.state_; }

private:
    friend class CancellationSource;
    friend class task_detail::CancellationState;
    explicit CancellationToken(std::shared_ptr<task_detail::CancellationState> state) noexcept : state_(std::move(state)) {}

    std::shared_ptr<task_detail::CancellationState> state_;
};

class CancellationSource {
public:
    CancellationSource();

    // A new source that is also cancelled when any of `tokens` is (at once
    // when one of them already is).
    [[nodiscard]] static CancellationSource CreateLinked(std::initializer_list<CancellationToken> tokens);

    [[nodiscard]] CancellationToken Token() const noexcept { return CancellationToken(state_); }
    [[nodiscard]] bool IsCancellationRequested() const noexcept { return state_->IsCancelled(); }
    // Requests cancellation; only the first call has an effect.
    void Cancel();

private:
    std::shared_ptr<task_detail::CancellationState> state_;
};

} // namespace engine
