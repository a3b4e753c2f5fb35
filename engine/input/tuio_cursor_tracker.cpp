#include "engine/input/tuio_cursor_tracker.hpp"

#include <algorithm>

namespace engine {

namespace {

template <class T>
auto FindSession(std::vector<T>& items, std::int32_t id) {
    return std::find_if(items.begin(), items.end(), [id](const T& item) { return item.sessionId == id; });
}

bool ListsSession(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

TuioCursorTracker::TuioCursorTracker(std::size_t maxCursors) : maxCursors_(maxCursors) {
    cursors_.reserve(maxCursors);
    next_.reserve(maxCursors);
    alive_.reserve(maxCursors);
    pendingAlive_.reserve(maxCursors);
    pendingSets_.reserve(maxCursors);
}

TuioFeedReport TuioCursorTracker::Feed(const TuioPacket& packet, std::vector<TuioCursorChange>& changes) {
    TuioFeedReport report;
    for (const TuioMessage& m : packet.messages) {
        switch (m.kind) {
        case TuioMessageKind::Alive: {
            pendingHasAlive_ = true;
            pendingAlive_.clear();
            pendingTooMany_ = false;
            for (const std::int32_t id : packet.Alive(m)) {
                if (ListsSession(pendingAlive_, id)) continue;
                if (pendingAlive_.size() == maxCursors_) {
                    pendingTooMany_ = true;
                    break;
                }
                pendingAlive_.push_back(id);
            }
            break;
        }
        case TuioMessageKind::Set:
            if (auto it = FindSession(pendingSets_, m.set.sessionId); it != pendingSets_.end())
                *it = m.set;
            else if (pendingSets_.size() < maxCursors_ * 2)
                pendingSets_.push_back(m.set);
            break;
        case TuioMessageKind::Fseq:
            if (Commit(m.frame, changes, report)) ++report.framesApplied;
            break;
        }
    }
    return report;
}

bool TuioCursorTracker::Commit(std::int32_t frame, std::vector<TuioCursorChange>& changes, TuioFeedReport& report) {
    bool restarted = false;
    if (frame > 0) {
        const std::int64_t behind = std::int64_t(currentFrame_) - std::int64_t(frame);
        if (behind <= 0) {
            currentFrame_ = frame;
        } else if (behind > kRestartDistance) {
            currentFrame_ = frame;
            restarted = true;
        } else {
            ++report.framesLate;
            pendingHasAlive_ = pendingTooMany_ = false;
            pendingSets_.clear();
            return false;
        }
    }
    if (pendingTooMany_) {
        report.tooManyCursors = true;
        pendingHasAlive_ = pendingTooMany_ = false;
        pendingSets_.clear();
        return false;
    }
    if (restarted) {
        // Session ids start again with the sender: an old touch is not a new one's past.
        report.restarted = true;
        for (const Cursor& c : cursors_) changes.push_back({TuioCursorChange::Kind::Lost, c.sessionId, c.position});
        cursors_.clear();
        alive_.clear();
    }
    if (pendingHasAlive_) alive_.swap(pendingAlive_);

    for (const Cursor& c : cursors_)
        if (!ListsSession(alive_, c.sessionId)) changes.push_back({TuioCursorChange::Kind::Removed, c.sessionId, c.position});
    next_.clear();
    for (const std::int32_t id : alive_) {
        const auto set = FindSession(pendingSets_, id);
        const auto held = FindSession(cursors_, id);
        if (held != cursors_.end()) {
            Cursor kept = *held;
            if (set != pendingSets_.end() && set->position != kept.position) {
                kept.position = set->position;
                changes.push_back({TuioCursorChange::Kind::Moved, id, kept.position});
            }
            next_.push_back(kept);
        } else if (set != pendingSets_.end()) {
            next_.push_back({id, set->position});
            changes.push_back({TuioCursorChange::Kind::Added, id, set->position});
        }
    }
    cursors_.swap(next_);
    pendingHasAlive_ = false;
    pendingAlive_.clear();
    pendingSets_.clear();
    return true;
}

void TuioCursorTracker::ReleaseAll(std::vector<TuioCursorChange>& changes) {
    for (const Cursor& c : cursors_) changes.push_back({TuioCursorChange::Kind::Lost, c.sessionId, c.position});
    cursors_.clear();
    alive_.clear();
    pendingHasAlive_ = pendingTooMany_ = false;
    pendingAlive_.clear();
    pendingSets_.clear();
}

} // namespace engine
