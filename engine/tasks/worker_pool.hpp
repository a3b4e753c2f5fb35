// Internal: the scheduler's worker threads, where SwitchToWorker sends a
// coroutine. Work items are intrusive (kept in the awaiter), so a switch
// allocates nothing.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/tasks/wait_list.hpp"

namespace engine::task_detail {

struct WorkItem : ListLink {
    void (*run)(WorkItem&) noexcept = nullptr;
};

class WorkerPool {
public:
    explicit WorkerPool(std::size_t threadCount);
    // Runs what is queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues `item` for a worker thread. False once the pool is stopping.
    [[nodiscard]] bool Post(WorkItem& item);

    // The number of threads a new pool starts: one per spare core, 1 to 4.
    [[nodiscard]] static std::size_t DefaultThreadCount() noexcept;

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    IntrusiveList queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace engine::task_detail
