#include "game/records/record_writer.hpp"

#include <fmt/format.h>

#include "engine/core/value_type.hpp"
#include "engine/log/log.hpp"
#include "game/records/record_database.hpp"

namespace project::records {

const char* StaffActionName(StaffActionKind kind) noexcept {
    switch (kind) {
    case StaffActionKind::Reset: return "Reset";
    case StaffActionKind::Lock: return "Lock";
    case StaffActionKind::Unlock: return "Unlock";
    case StaffActionKind::Guide: return "Guide";
    case StaffActionKind::ConsoleCommand: return "ConsoleCommand";
    }
    return "Unknown";
}

RecordWriter::RecordWriter(RecordWriterOptions options) : options_(std::move(options)) {
    thread_ = std::thread([this] { Run(); });
}

RecordWriter::~RecordWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void RecordWriter::Record(VisitRecord record) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(record));
}

void RecordWriter::Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = ++requested_;
    wake_.notify_one();
    flushed_.wait(lock, [&] { return served_ >= ticket; });
}

RecordWriter::Stats RecordWriter::GetStats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void RecordWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, options_.flushInterval, [&] { return stopping_ || requested_ > served_; });
        const std::uint64_t requests = requested_;
        WriteRound(lock);
        served_ = requests;
        flushed_.notify_all();
        if (stopping_) return;
    }
}

// Called and returning with the lock held; the database work runs without it.
void RecordWriter::WriteRound(std::unique_lock<std::mutex>& lock) {
    for (VisitRecord& record : queue_) backlog_.push_back(std::move(record));
    queue_.clear();
    if (backlog_.size() > options_.maxBacklog) {
        const std::size_t excess = backlog_.size() - options_.maxBacklog;
        backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(excess));
        stats_.dropped += excess;
    }
    if (backlog_.empty()) return;
    const std::vector<VisitRecord> batch(backlog_.begin(), backlog_.end());
    const bool wasFailing = stats_.failing;

    lock.unlock();
    std::optional<std::string> failure;
    const std::optional<std::int64_t> gameBefore = currentGame_;
    try {
        if (!database_) database_ = std::make_unique<RecordDatabase>(options_.file);
        WriteBatch(batch);
    } catch (const RecordDatabaseError& error) {
        failure = error.what();
        currentGame_ = gameBefore; // the batch is written again from the start
        database_.reset();         // reopened next round: the file or its folder may be back
    }
    if (failure && !wasFailing)
        engine::Log::Warning(fmt::format("[Records] The visit records cannot be written ({}); the game goes on and tries again.",
                                         *failure));
    if (!failure && wasFailing) engine::Log::Info("[Records] Writing the visit records works again.");
    lock.lock();

    stats_.failing = failure.has_value();
    if (!failure) {
        stats_.written += batch.size();
        backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(batch.size()));
    }
    stats_.waiting = backlog_.size();
}

void RecordWriter::WriteBatch(const std::vector<VisitRecord>& batch) {
    RecordDatabase& db = *database_;
    db.Execute("BEGIN IMMEDIATE");
    try {
        Statement startGame = db.Prepare("INSERT INTO games(started_at, seed) VALUES (?, ?)");
        Statement endGame = db.Prepare("UPDATE games SET ended_at = ?, game_over = ? WHERE id = ?");
        Statement turn = db.Prepare(
            "INSERT INTO turns(game_id, at, turn, card, is_event, decision, success, roll, health_before, health_after,"
            " population_after, died, timed_out, think_seconds) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Statement touch = db.Prepare("INSERT INTO touches(at) VALUES (?)");
        Statement staff = db.Prepare("INSERT INTO staff_actions(at, action, command) VALUES (?, ?, ?)");
        const auto beginGame = [&](double at, std::optional<std::int64_t> seed) {
            startGame.Reset();
            startGame.Bind(1, at).Bind(2, seed).Step();
            currentGame_ = db.LastInsertId();
        };
        for (const VisitRecord& record : batch) {
            if (const auto* started = std::get_if<GameStarted>(&record)) {
                beginGame(started->at, started->seed);
            } else if (const auto* played = std::get_if<TurnPlayed>(&record)) {
                // Turns of a game whose start this run never saw get a game of their own.
                if (!currentGame_) beginGame(played->at, std::nullopt);
                std::optional<std::string> decision;
                if (played->decision) decision = engine::EnumName(*played->decision);
                std::optional<std::int64_t> success, roll;
                if (played->success) success = *played->success ? 1 : 0;
                if (played->roll) roll = *played->roll;
                turn.Reset();
                turn.Bind(1, *currentGame_)
                    .Bind(2, played->at)
                    .Bind(3, std::int64_t{played->turn})
                    .Bind(4, std::string_view(played->card))
                    .Bind(5, std::int64_t{played->isEvent})
                    .Bind(6, decision)
                    .Bind(7, success)
                    .Bind(8, roll)
                    .Bind(9, double{played->healthBefore})
                    .Bind(10, double{played->healthAfter})
                    .Bind(11, std::int64_t{played->populationAfter})
                    .Bind(12, std::int64_t{played->died})
                    .Bind(13, std::int64_t{played->timedOut})
                    .Bind(14, played->thinkSeconds)
                    .Step();
            } else if (const auto* ended = std::get_if<GameEnded>(&record)) {
                if (currentGame_) {
                    endGame.Reset();
                    endGame.Bind(1, ended->at).Bind(2, std::int64_t{ended->gameOver}).Bind(3, *currentGame_).Step();
                }
                currentGame_.reset();
            } else if (const auto* touched = std::get_if<Touched>(&record)) {
                touch.Reset();
                touch.Bind(1, touched->at).Step();
            } else if (const auto* action = std::get_if<StaffAction>(&record)) {
                std::optional<std::string> command;
                if (action->kind == StaffActionKind::ConsoleCommand) command = action->command;
                staff.Reset();
                staff.Bind(1, action->at).Bind(2, std::string_view(StaffActionName(action->kind))).Bind(3, command).Step();
            }
        }
        db.Execute("COMMIT");
    } catch (...) {
        try {
            db.Execute("ROLLBACK");
        } catch (const RecordDatabaseError&) {
            // Nothing was begun, or the connection is gone: the rollback has nothing to undo.
        }
        throw;
    }
}

} // namespace project::records
