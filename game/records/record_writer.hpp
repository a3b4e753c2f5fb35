// Writes visit records to their database in the background, so that no frame
// ever waits for the disk.
//
//   RecordWriter writer({.file = folder / "records.sqlite3"});
//   writer.Record(GameStarted{Now()});   // only queues
//   ...                                  // a thread writes the queue about once a second,
//                                        // all of it in one transaction
//
// A database that cannot be written (a full disk, a lock held by another
// program, a folder that is gone) costs one warning line; the records wait in
// a bounded backlog and the next round tries again, so a passing lock loses
// nothing. Past the backlog's bound the oldest records are dropped and
// counted. When writing works again, one line says so.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "game/records/visit_records.hpp"

namespace project::records {

class RecordDatabase;

struct RecordWriterOptions {
    std::filesystem::path file;
    std::chrono::milliseconds flushInterval{1000};
    std::size_t maxBacklog = 100000; // records kept while the database cannot be written
};

class RecordWriter {
public:
    explicit RecordWriter(RecordWriterOptions options);
    // Writes what is queued (one last try), then stops the thread.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Queues a record; never blocks on the database.
    void Record(VisitRecord record);
    // Waits until every record queued before the call has been tried once.
    void Flush();

    struct Stats {
        std::uint64_t written = 0;
        std::uint64_t dropped = 0;
        std::size_t waiting = 0; // in the backlog after a failed round
        bool failing = false;
    };
    [[nodiscard]] Stats GetStats() const;

private:
    void Run();
    void WriteRound(std::unique_lock<std::mutex>& lock);
    void WriteBatch(const std::vector<VisitRecord>& batch);

    RecordWriterOptions options_;
    std::unique_ptr<RecordDatabase> database_; // the writer thread's own; opened on first use
    std::optional<std::int64_t> currentGame_;   // the game row later turns belong to

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable flushed_;
    std::vector<VisitRecord> queue_;
    std::deque<VisitRecord> backlog_; // tried and failed, oldest first
    std::uint64_t requested_ = 0;     // flush requests made
    std::uint64_t served_ = 0;        // flush requests whose records have been tried
    bool stopping_ = false;
    Stats stats_;
    std::thread thread_;
};

} // namespace project::records
