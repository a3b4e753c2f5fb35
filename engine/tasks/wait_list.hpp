// Internal: the intrusive lists that waiting coroutines sit in.
//
// Every wait keeps its list node inside its awaiter, and the awaiter lives in
// the waiting coroutine's frame, so waiting allocates nothing. A list is a
// circular chain around a sentinel node, which lets a node leave whichever
// list holds it without knowing which one that is.
#pragma once

#include <cstddef>

namespace engine {
class Time;
}

namespace engine::task_detail {

class CancellationState;

struct ListLink {
    ListLink* prev = nullptr;
    ListLink* next = nullptr;

    [[nodiscard]] bool Linked() const noexcept { return next != nullptr; }
    void Unlink() noexcept {
        if (!next) return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }
};

class IntrusiveList {
public:
    IntrusiveList() noexcept { head_.prev = head_.next = &head_; }
    ~IntrusiveList() { Clear(); }
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;

    [[nodiscard]] bool Empty() const noexcept { return head_.next == &head_; }

    void PushBack(ListLink& node) noexcept {
        node.prev = head_.prev;
        node.next = &head_;
        head_.prev->next = &node;
        head_.prev = &node;
    }

    [[nodiscard]] ListLink* PopFront() noexcept {
        if (Empty()) return nullptr;
        ListLink* node = head_.next;
        node->Unlink();
        return node;
    }

    // Moves every node of `other` to the end of this list, keeping their order.
    void SpliceBack(IntrusiveList& other) noexcept {
        if (other.Empty()) return;
        ListLink* first = other.head_.next;
        ListLink* last = other.head_.prev;
        other.head_.prev = other.head_.next = &other.head_;
        first->prev = head_.prev;
        head_.prev->next = first;
        last->next = &head_;
        head_.prev = last;
    }

    [[nodiscard]] std::size_t Count() const noexcept {
        std::size_t n = 0;
        for (const ListLink* l = head_.next; l != &head_; l = l->next) ++n;
        return n;
    }

    // Unlinks every node without touching what they belong to.
    void Clear() noexcept {
        while (ListLink* node = PopFront()) (void)node;
    }

private:
    ListLink head_;
};

// One waiting coroutine in one of the scheduler's phase lists.
struct WaitNode : ListLink {
    // Whether the wait is over; polled each time its phase runs. Null: over
    // at the first run of its phase.
    bool (*isDue)(WaitNode&, const Time&) noexcept = nullptr;
    // Called on the main thread when the node joins its phase list, so a
    // wait made on a worker thread counts from then. May be null.
    void (*arm)(WaitNode&, const Time&) noexcept = nullptr;
    // Ends the wait: resumes (or stops) the coroutine.
    void (*fire)(WaitNode&) noexcept = nullptr;
    // Checked before isDue; a cancelled wait fires with `cancelled` set.
    const CancellationState* cancel = nullptr;
    bool cancelled = false;
};

} // namespace engine::task_detail
