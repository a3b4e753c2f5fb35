/*
 * Keeps a shared cancelled flag and a list of callback slots that run once when it is set.
 * Sources, tokens and registrations hold the same state by shared pointer, while the list links
 * nodes embedded in their owners, so a node has to be unlinked before its memory goes or moves. A
 * linked source puts one node into each parent's list, and cancelling a parent cancels the child
 * through it. Only the flag is atomic; the list has no lock.
 */
#include "engine/tasks/cancellation.hpp"

#include <exception>

#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/error_text.hpp"

namespace engine {

namespace task_detail {

namespace {
void Unlink(CancellationListener& listener) noexcept {
    listener.prev->next = listener.next;
    listener.next->prev = listener.prev;
    listener.prev = listener.next = nullptr;
}
} // namespace

// An empty list is head_ pointing at itself, so linking and unlinking need no null checks for the
// ends.
CancellationState::CancellationState() noexcept { head_.prev = head_.next = &head_; }

CancellationState::~CancellationState() {
    // Listeners outlive nothing here: each holds the state alive through its
    // owner, so only the parent links remain, and they unlink themselves.
    for (std::size_t i = 0; i < parentCount_; ++i) {
        ParentLink& link = parents_[i];
        // The parent's list points into parents_, which is freed with this state, so a link left
        // behind would dangle.
        if (link.Linked()) link.parent->Remove(link);
    }
    while (head_.next != &head_) Unlink(*head_.next);
}

void CancellationState::Cancel() {
    if (cancelled_.exchange(true, std::memory_order_acq_rel)) return;
    // A callback may drop the last handle to this state; keep it until done.
    auto keepAlive = weak_from_this().lock();
    while (head_.next != &head_) {
        CancellationListener& listener = *head_.next;
        // Unlinked before the call, so the callback may destroy its own node. The loop reads
        // head_.next afresh each time because a callback may also remove other listeners.
        Unlink(listener);
        try {
            listener.invoke(listener);
        } catch (...) {
            // One failing callback must not leave the others waiting forever.
            Log::Error("A cancellation callback failed: " + ErrorText(std::current_exception()));
        }
    }
}

bool CancellationState::Add(CancellationListener& listener) {
    // Cancel sets the flag before it walks the list, so a listener added from inside a callback
    // runs here at once. An exception it throws reaches the caller of Add, unlike in Cancel, which
    // logs it.
    if (IsCancelled()) {
        listener.invoke(listener);
        return false;
    }
    listener.prev = head_.prev;
    listener.next = &head_;
    head_.prev->next = &listener;
    head_.prev = &listener;
    return true;
}

void CancellationState::Remove(CancellationListener& listener) noexcept {
    if (listener.Linked()) Unlink(listener);
}

void CancellationState::LinkTo(std::initializer_list<CancellationToken> parents) {
    // Allocated once at full size, since parent lists keep the addresses of these links. None
    // tokens take no entry: for {none, a}, parentCount_ ends at 1.
    parents_ = std::make_unique<ParentLink[]>(parents.size());
    for (const CancellationToken& token : parents) {
        if (!token.state_) continue;
        ParentLink& link = parents_[parentCount_++];
        link.parent = token.state_;
        link.child = this;
        link.invoke = [](CancellationListener& l) { static_cast<ParentLink&>(l).child->Cancel(); };
        if (!link.parent->Add(link)) return;  // already cancelled: so is this state now
    }
}

} // namespace task_detail

// --- registrations ---------------------------------------------------------------

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept { TakeOver(other); }

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Reset();
        TakeOver(other);
    }
    return *this;
}

void CancellationRegistration::TakeOver(CancellationRegistration& other) noexcept {
    state_ = std::move(other.state_);
    node_.callback = std::move(other.node_.callback);
    node_.invoke = other.node_.invoke;
    if (other.node_.Linked()) {
        // Take the other node's place in the list.
        node_.prev = other.node_.prev;
        node_.next = other.node_.next;
        // The neighbours still point at the old node's address and must be turned to this one.
        // Keeping the same place also keeps the order in which callbacks run.
        node_.prev->next = &node_;
        node_.next->prev = &node_;
        other.node_.prev = other.node_.next = nullptr;
    }
}

void CancellationRegistration::Reset() noexcept {
    // Unlink first: dropping the handle may destroy the state that owns the list.
    if (state_) state_->Remove(node_);
    state_.reset();
    node_.callback = nullptr;
}

// --- tokens and sources ------------------------------------------------------------

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCancelledError();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    CancellationRegistration registration;
    if (!state_ || !callback) return registration;
    registration.state_ = state_;
    registration.node_.callback = std::move(callback);
    registration.node_.invoke = [](task_detail::CancellationListener& l) {
        // Moved out first: the callback may reset its own registration.
        auto callback = std::move(static_cast<CancellationRegistration::Node&>(l).callback);
        callback();
    };
    // On a cancelled state the callback runs inside this call, and the registration comes back
    // unlinked.
    state_->Add(registration.node_);
    return registration;
}

CancellationSource::CancellationSource() : state_(std::make_shared<task_detail::CancellationState>()) {}

CancellationSource CancellationSource::CreateLinked(std::initializer_list<CancellationToken> tokens) {
    CancellationSource source;
    source.state_->LinkTo(tokens);
    return source;
}

void CancellationSource::Cancel() { state_->Cancel(); }

} // namespace engine
