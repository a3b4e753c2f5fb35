// A first-in-first-out queue that several threads may share: every operation
// holds one lock for its whole duration, failures included.
//
// CopyToArray is the consistent snapshot. Iteration (begin/end) walks the
// live queue without the lock: use it only while no other thread changes the
// queue.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "foundation/errors.hpp"

namespace veltrane {

template <class T>
class ConcurrentQueue {
public:
    ConcurrentQueue() = default;
    virtual ~ConcurrentQueue() = default;

    // A new queue holding `initValues` in order.
    [[nodiscard]] static ConcurrentQueue InitFromArray(std::span<const T> initValues) {
        ConcurrentQueue queue;
        for (const T& value : initValues) queue.Enqueue(value);
        return queue;
    }

    [[nodiscard]] std::size_t Count() const {
        std::scoped_lock lock(syncLock);
        return Queue.size();
    }

    // A copy of the oldest element. InvalidOperationError when empty.
    [[nodiscard]] T Peek() const {
        std::scoped_lock lock(syncLock);
        ThrowIfEmpty();
        return Queue.front();
    }

    void Enqueue(T obj) {
        std::scoped_lock lock(syncLock);
        Queue.push_back(std::move(obj));
    }

    // Removes and returns the oldest element. InvalidOperationError when empty.
    T Dequeue() {
        std::scoped_lock lock(syncLock);
        ThrowIfEmpty();
        T value = std::move(Queue.front());
        Queue.pop_front();
        return value;
    }

    void Clear() {
        std::scoped_lock lock(syncLock);
        Queue.clear();
    }

    // The queue's elements, oldest first (empty for an empty queue).
    [[nodiscard]] std::vector<T> CopyToArray() const {
        std::scoped_lock lock(syncLock);
        return std::vector<T>(Queue.begin(), Queue.end());
    }

    // Unlocked walk of the live queue; see the note at the top.
    [[nodiscard]] auto begin() const {
        std::scoped_lock lock(syncLock);
        return Queue.begin();
    }
    [[nodiscard]] auto end() const {
        std::scoped_lock lock(syncLock);
        return Queue.end();
    }

    ConcurrentQueue(ConcurrentQueue&& other) noexcept(std::is_nothrow_move_constructible_v<std::deque<T>>)
        : Queue(std::move(other.Queue)) {}
    ConcurrentQueue(const ConcurrentQueue&) = delete;
    ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;
    ConcurrentQueue& operator=(ConcurrentQueue&&) = delete;

protected:
    // Subclasses that replace or read the queue directly hold syncLock while they do.
    mutable std::mutex syncLock;
    std::deque<T> Queue;

private:
    void ThrowIfEmpty() const {
        if (Queue.empty()) throw InvalidOperationError("Queue empty.");
    }
};

} // namespace veltrane
