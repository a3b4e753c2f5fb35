/*
 * Checks the queue's order, its behaviour when empty, and its use from several threads at once.
 * The threaded test gives each number a unique value, then joins the threads and compares what was
 * taken plus what is left with the full range.
 */
#include "foundation/collections/concurrent_queue.hpp"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using veltrane::ConcurrentQueue;
using ::testing::ElementsAre;

TEST(ConcurrentQueue, FirstInFirstOut) {
    auto queue = ConcurrentQueue<std::string>::InitFromArray(std::vector<std::string>{"a", "b"});
    queue.Enqueue("c");
    EXPECT_EQ(queue.Count(), 3u);
    EXPECT_EQ(queue.Peek(), "a");
    EXPECT_EQ(queue.Dequeue(), "a");
    EXPECT_THAT(queue.CopyToArray(), ElementsAre("b", "c"));
    EXPECT_THAT(std::vector<std::string>(queue.begin(), queue.end()), ElementsAre("b", "c"));
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_TRUE(queue.CopyToArray().empty());
}

TEST(ConcurrentQueue, EmptyReadsFailAndReleaseTheLock) {
    ConcurrentQueue<int> queue;
    EXPECT_THROW((void)queue.Peek(), veltrane::InvalidOperationError);
    try {
        (void)queue.Dequeue();
        FAIL() << "expected an error";
    } catch (const veltrane::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Queue empty.");
    }
    queue.Enqueue(1); // would deadlock if a failed call had kept the lock
    EXPECT_EQ(queue.Dequeue(), 1);
}

TEST(ConcurrentQueue, ManyProducersAndConsumersLoseNothing) {
    ConcurrentQueue<int> queue;
    constexpr int kProducers = 4, kPerProducer = 5000;
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) queue.Enqueue(p * kPerProducer + i);
        });
    // Sized before any consumer starts, so the references the threads hold stay valid. Each
    // consumer writes only to its own vector, which therefore needs no lock.
    std::vector<std::vector<int>> taken(2);
    for (auto& mine : taken)
        threads.emplace_back([&queue, &mine] {
            // The attempt limit ends the thread even if the queue stays empty. Two consumers take
            // at most 6000 of the 20000 numbers, so some remain for CopyToArray.
            for (int attempts = 0; attempts < 200000 && mine.size() < 3000; ++attempts) {
                try {
                    mine.push_back(queue.Dequeue());
                } catch (const veltrane::InvalidOperationError&) {
                    std::this_thread::yield();
                }
            }
        });
    for (auto& t : threads) t.join();
    std::vector<int> all = queue.CopyToArray();
    for (const auto& mine : taken) all.insert(all.end(), mine.begin(), mine.end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), std::size_t(kProducers * kPerProducer));
    // After sorting, position i must hold i, which rules out both lost and repeated numbers.
    for (int i = 0; i < kProducers * kPerProducer; ++i) ASSERT_EQ(all[std::size_t(i)], i);
}

} // namespace
