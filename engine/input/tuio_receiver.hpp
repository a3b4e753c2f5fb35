// The TUIO receiver: touches from a touch frame that sends TUIO 1.1 cursor
// messages (/tuio/2Dcur) over UDP, gathered on a thread of its own and
// handed to the main thread as touch changes.
//
//   TuioReceiverDef def = DefaultTuioReceiverDef();
//   def.port = 3333;                              // 0: a free port (Port() tells which)
//   TuioReceiver receiver(def);                   // listens from here on; throws NetworkError
//   ...
//   receiver.TakeChanges(changes);                // once per frame, on the main thread
//
// Every datagram goes through, in order:
//   1. the sender's address against the allow-list (sender_allow_list.hpp):
//      a packet from elsewhere is dropped unread and counted as foreign;
//   2. the packet reader (tuio_packet.hpp): a malformed packet (or one cut
//      short by the 64 KiB datagram limit) is dropped whole and counted;
//   3. the sender's tracker (tuio_cursor_tracker.hpp), which applies frames
//      whole at their fseq and drops late ones.
// A sender is one address (any port, so separate sending programs on one
// machine share their touches) and the name its "source" message gives.
// At most maxSenders are followed at once; a packet from one more counts as
// malformed until one of them goes silent.
//
// Silence: a sender whose alive messages stop for `releaseAfter` (1 s by
// default) is forgotten and each of its touches is cancelled, so a frame
// that loses its cable or power never leaves a button held down. Senders
// announce their alive list with every frame, even with nothing touching.
//
// The socket listens on every interface, IPv6 and IPv4 alike (IPv4 alone
// where the machine has no IPv6); the allow-list decides who is heard.
// Changes wait for the main thread in a bounded buffer: when it stalls,
// moves are dropped first (the next move or lift carries the position on)
// and nothing is kept beyond kMaxPendingChanges, counted as overflow.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/sender_allow_list.hpp"
#include "engine/input/tuio_cursor_tracker.hpp"
#include "engine/input/tuio_packet.hpp"

namespace engine {

struct TuioReceiverDef {
    int port = 3333; // 0: a free port that the system picks
    SenderAllowList allowedSenders;
    std::chrono::milliseconds releaseAfter{1000};
    std::size_t maxSenders = 8;
    std::size_t maxCursorsPerSender = TuioCursorTracker::kDefaultMaxCursors;
};

[[nodiscard]] inline TuioReceiverDef DefaultTuioReceiverDef() { return {}; }

struct TuioTouchChange {
    // Up: the finger lifted. Cancel: the sender restarted or went silent.
    enum class Kind : std::uint8_t { Down, Move, Up, Cancel };
    Kind kind = Kind::Move;
    std::uint32_t sender = 0; // the same for every touch of one sender while it is followed
    std::int32_t sessionId = 0;
    glm::vec2 position{0.0f}; // 0..1 across and down from the top-left of the frame
};

// Counts since the receiver started.
struct TuioReceiverStats {
    std::uint64_t packets = 0;          // read and given to a tracker
    std::uint64_t foreignPackets = 0;   // from senders the allow-list refuses
    std::uint64_t malformedPackets = 0; // unreadable, cut short, too big, or one sender too many
    std::uint64_t lateFrames = 0;
    std::uint64_t restarts = 0;
    std::uint64_t silentSenders = 0;    // forgotten after their alive messages stopped
    std::uint64_t overflowChanges = 0;  // lost while the main thread did not take them
};

// The latest of each kind of dropped packet, for warnings.
struct TuioIncidents {
    std::string lastForeignSender;   // "203.0.113.9"
    std::string lastMalformedSender; // "192.168.1.20"
    std::string lastMalformedProblem;
};

// Something staff may want in the log: a sender that restarted or went silent.
struct TuioSenderEvent {
    enum class Kind : std::uint8_t { Restarted, WentSilent };
    Kind kind = Kind::Restarted;
    std::string sender;       // "192.168.1.20", with the source name after it when it gave one
    std::size_t touches = 0;  // touches cancelled
};

class TuioReceiver {
public:
    static constexpr std::size_t kMaxPendingChanges = 4096;

    // Opens the socket and starts the thread. Throws ArgumentOutOfRangeError
    // ("port") outside 0..65535 and NetworkError, naming the port and the
    // system's reason, when the socket cannot be opened or bound.
    explicit TuioReceiver(TuioReceiverDef def = DefaultTuioReceiverDef());
    // Stops the thread and closes the socket; changes not taken are lost.
    ~TuioReceiver();
    TuioReceiver(const TuioReceiver&) = delete;
    TuioReceiver& operator=(const TuioReceiver&) = delete;

    // The UDP port listened on (the one chosen when asked for 0).
    [[nodiscard]] int Port() const noexcept { return port_; }

    // Take effect for the next packet.
    void SetAllowedSenders(SenderAllowList allowedSenders);
    void SetReleaseAfter(std::chrono::milliseconds releaseAfter);

    // Appends the changes gathered since the last call to `out`, in order.
    void TakeChanges(std::vector<TuioTouchChange>& out);
    void TakeSenderEvents(std::vector<TuioSenderEvent>& out);

    [[nodiscard]] TuioReceiverStats Stats() const noexcept;
    [[nodiscard]] TuioIncidents Incidents() const;
    // Senders followed and their touches, as of the last packet.
    [[nodiscard]] std::size_t SenderCount() const noexcept { return senderCount_.load(std::memory_order_relaxed); }
    [[nodiscard]] std::size_t TouchCount() const noexcept { return touchCount_.load(std::memory_order_relaxed); }

private:
    struct Sender;
    struct Counters {
        std::atomic<std::uint64_t> packets{0}, foreign{0}, malformed{0}, late{0}, restarts{0}, silent{0}, overflow{0};
    };

    void Run();
    void Receive(std::span<const std::byte> datagram, const NetworkAddress& from);
    void ReleaseSilentSenders(std::chrono::steady_clock::time_point now, std::chrono::milliseconds releaseAfter);
    [[nodiscard]] int PollTimeoutMilliseconds(std::chrono::steady_clock::time_point now,
                                              std::chrono::milliseconds releaseAfter) const;
    void Publish();
    void NoteMalformed(const NetworkAddress& from, std::string_view problem);
    void Wake() noexcept;

    int socket_ = -1;
    int wake_ = -1; // an eventfd that interrupts the thread's wait
    int port_ = 0;
    std::size_t maxSenders_;
    std::size_t maxCursorsPerSender_;

    // Settings, handed to the thread.
    mutable std::mutex settingsMutex_;
    SenderAllowList allowedSenders_;
    std::chrono::milliseconds releaseAfter_;
    std::atomic<std::uint64_t> settingsVersion_{0};

    // The thread's own state.
    TuioPacket packet_;
    std::vector<std::unique_ptr<Sender>> senders_;
    std::uint32_t nextSenderId_ = 1;
    std::vector<TuioTouchChange> gathered_;
    std::vector<TuioSenderEvent> gatheredEvents_;
    std::vector<TuioCursorChange> trackerChanges_;

    // Handed over to the main thread.
    mutable std::mutex shareMutex_;
    std::vector<TuioTouchChange> shared_;
    std::atomic<bool> changesWaiting_{false}; // shared_ holds changes
    std::atomic<bool> eventsWaiting_{false};  // sharedEvents_ holds events
    std::vector<TuioSenderEvent> sharedEvents_;
    TuioIncidents incidents_;

    Counters counters_;
    std::atomic<std::size_t> senderCount_{0};
    std::atomic<std::size_t> touchCount_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_; // last: starts once everything above exists
};

} // namespace engine
