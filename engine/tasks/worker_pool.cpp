/*
 * Runs posted work items on a fixed set of threads. Post queues an item and wakes one thread, and
 * Run pops it under the mutex and calls it unlocked. The destructor refuses new posts, then joins
 * once the queue is drained.
 */
#include "engine/tasks/worker_pool.hpp"

#include <algorithm>

namespace engine::task_detail {

WorkerPool::WorkerPool(std::size_t threadCount) {
    threads_.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool WorkerPool::Post(WorkItem& item) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.PushBack(item);
    }
    wake_.notify_one();
    return true;
}

std::size_t WorkerPool::DefaultThreadCount() noexcept {
    const unsigned cores = std::thread::hardware_concurrency();
    // Eight cores give 4 and three give 2; an unknown count, reported as 0, gives 1.
    return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
}

void WorkerPool::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.Empty(); });
        ListLink* link = queue_.PopFront();
        if (!link) return;  // stopping, and nothing left to run
        lock.unlock();
        auto& item = static_cast<WorkItem&>(*link);
        // The item is not touched after this call, because running it may end the awaiter that
        // holds it.
        item.run(item);
        lock.lock();
    }
}

} // namespace engine::task_detail
