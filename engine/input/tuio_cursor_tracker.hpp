// The touches of one TUIO sender, kept as the cursor profile describes them:
// "alive" and "set" messages gather a frame, and its "fseq" applies the
// frame whole, so a touch never shows half of a frame's changes.
//
//   TuioCursorTracker tracker;
//   tracker.Feed(packet, changes);        // appends what the packet's frames changed
//
// Frames, by their fseq number f against the last applied one (current):
//   - f > current, f = current, or f <= 0 (a sender that does not count):
//     applied;
//   - current - 100 <= f < current: a late frame that UDP delivered out of
//     order; dropped, since a newer state has been applied already;
//   - f < current - 100: the sender has restarted and counts from the
//     start again; applied, and reported as a restart.
// A restart loses every touch of the sender before the new frame applies.
// A frame without an alive message keeps the previous frame's alive list.
// A session in the alive list becomes a touch with its first "set"; a touch
// whose session leaves the alive list is removed. Ids listed twice count once.
//
// Not thread-safe; the receiver keeps one per sender on its own thread.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/tuio_packet.hpp"

namespace engine {

struct TuioCursorChange {
    // Removed: the session left the alive list (the finger lifted). Lost:
    // the sender restarted or went silent, so nobody lifted it.
    enum class Kind : std::uint8_t { Added, Moved, Removed, Lost };
    Kind kind = Kind::Moved;
    std::int32_t sessionId = 0;
    glm::vec2 position{0.0f}; // 0..1 from the top-left; Removed and Lost: where it was last
};

struct TuioFeedReport {
    int framesApplied = 0;
    int framesLate = 0;
    bool restarted = false;
    // A frame listed more sessions than the tracker keeps: it was dropped.
    bool tooManyCursors = false;
};

class TuioCursorTracker {
public:
    // Frames this far behind the current one mean a restarted sender.
    static constexpr std::int64_t kRestartDistance = 100;
    static constexpr std::size_t kDefaultMaxCursors = 32;

    explicit TuioCursorTracker(std::size_t maxCursors = kDefaultMaxCursors);

    // Takes the packet's messages in order, appending each applied frame's
    // changes to `changes`.
    TuioFeedReport Feed(const TuioPacket& packet, std::vector<TuioCursorChange>& changes);
    // Drops every touch (a sender that went silent) and the frame being
    // gathered; appends a Lost change per touch.
    void ReleaseAll(std::vector<TuioCursorChange>& changes);

    struct Cursor {
        std::int32_t sessionId = 0;
        glm::vec2 position{0.0f};
    };
    [[nodiscard]] const std::vector<Cursor>& Cursors() const noexcept { return cursors_; }
    [[nodiscard]] std::int32_t CurrentFrame() const noexcept { return currentFrame_; }

private:
    // Applies or drops the gathered frame; false when it was late.
    bool Commit(std::int32_t frame, std::vector<TuioCursorChange>& changes, TuioFeedReport& report);

    std::size_t maxCursors_;
    std::vector<Cursor> cursors_;
    std::vector<std::int32_t> alive_;        // the last applied alive list
    std::vector<std::int32_t> pendingAlive_; // this frame's, when it has one
    bool pendingHasAlive_ = false;
    bool pendingTooMany_ = false;
    std::vector<TuioCursorSet> pendingSets_; // the last set per session this frame
    std::vector<Cursor> next_;               // scratch for Commit
    std::int32_t currentFrame_ = 0;
};

} // namespace engine
