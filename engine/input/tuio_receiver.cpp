#include "engine/input/tuio_receiver.hpp"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/input/tuio_packet.hpp"

namespace engine {

namespace {

// The largest UDP payload; one byte more tells a datagram that was cut.
constexpr std::size_t kDatagramBuffer = 65536;
// Datagrams read in one go before silence is checked and changes are published.
constexpr int kDatagramsPerWake = 64;

std::string SystemReason(int error) { return std::strerror(error); }

// A UDP socket bound to `port` on every interface: IPv6 taking IPv4 too, or
// IPv4 alone where there is no IPv6.
int OpenSocket(int port, int& boundPort) {
    int fd = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool v6 = fd >= 0;
    if (v6) {
        const int off = 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        address.sin6_port = htons(static_cast<std::uint16_t>(port));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            const int error = errno;
            ::close(fd);
            // Only a machine without IPv6 falls back; a port in use is an answer.
            if (error != EADDRNOTAVAIL && error != EAFNOSUPPORT)
                throw NetworkError(fmt::format("Cannot listen for TUIO on UDP port {}: {}", port, SystemReason(error)));
            fd = -1;
            v6 = false;
        }
    }
    if (!v6) {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) throw NetworkError(fmt::format("Cannot open a UDP socket for TUIO: {}", SystemReason(errno)));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            const int error = errno;
            ::close(fd);
            throw NetworkError(fmt::format("Cannot listen for TUIO on UDP port {}: {}", port, SystemReason(error)));
        }
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                            : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return fd;
}

TuioTouchChange::Kind TouchKind(TuioCursorChange::Kind kind) noexcept {
    switch (kind) {
    case TuioCursorChange::Kind::Added: return TuioTouchChange::Kind::Down;
    case TuioCursorChange::Kind::Moved: return TuioTouchChange::Kind::Move;
    case TuioCursorChange::Kind::Removed: return TuioTouchChange::Kind::Up;
    case TuioCursorChange::Kind::Lost: return TuioTouchChange::Kind::Cancel;
    }
    return TuioTouchChange::Kind::Cancel;
}

} // namespace

struct TuioReceiver::Sender {
    NetworkAddress address;
    std::string source;
    std::uint32_t id = 0;
    TuioCursorTracker tracker;
    std::chrono::steady_clock::time_point lastAlive;

    Sender(NetworkAddress a, std::string s, std::uint32_t i, std::size_t maxCursors)
        : address(a), source(std::move(s)), id(i), tracker(maxCursors) {}

    [[nodiscard]] std::string Name() const {
        return source.empty() ? address.ToString() : fmt::format("{} ({})", address.ToString(), source);
    }
};

TuioReceiver::TuioReceiver(TuioReceiverDef def)
    : maxSenders_(std::max<std::size_t>(def.maxSenders, 1)),
      maxCursorsPerSender_(std::max<std::size_t>(def.maxCursorsPerSender, 1)),
      allowedSenders_(std::move(def.allowedSenders)),
      releaseAfter_(def.releaseAfter) {
    if (def.port < 0 || def.port > 65535) throw ArgumentOutOfRangeError("port", std::to_string(def.port), "A UDP port is 0 to 65535.");
    socket_ = OpenSocket(def.port, port_);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) {
        const int error = errno;
        ::close(socket_);
        throw NetworkError(fmt::format("Cannot start the TUIO receiver: {}", SystemReason(error)));
    }
    thread_ = std::thread([this] { Run(); });
}

TuioReceiver::~TuioReceiver() {
    stop_.store(true);
    Wake();
    if (thread_.joinable()) thread_.join();
    ::close(wake_);
    ::close(socket_);
}

void TuioReceiver::Wake() noexcept {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

void TuioReceiver::SetAllowedSenders(SenderAllowList allowedSenders) {
    {
        const std::lock_guard lock(settingsMutex_);
        allowedSenders_ = std::move(allowedSenders);
    }
    settingsVersion_.fetch_add(1);
}

void TuioReceiver::SetReleaseAfter(std::chrono::milliseconds releaseAfter) {
    {
        const std::lock_guard lock(settingsMutex_);
        releaseAfter_ = releaseAfter;
    }
    settingsVersion_.fetch_add(1);
    Wake(); // the wait for silence may now end sooner
}

void TuioReceiver::TakeChanges(std::vector<TuioTouchChange>& out) {
    // Most frames bring nothing: they need not contend with the thread for the lock.
    if (!changesWaiting_.load(std::memory_order_acquire)) return;
    const std::lock_guard lock(shareMutex_);
    out.insert(out.end(), shared_.begin(), shared_.end());
    shared_.clear();
    changesWaiting_.store(false, std::memory_order_relaxed);
}

void TuioReceiver::TakeSenderEvents(std::vector<TuioSenderEvent>& out) {
    if (!eventsWaiting_.load(std::memory_order_acquire)) return;
    const std::lock_guard lock(shareMutex_);
    eventsWaiting_.store(false, std::memory_order_relaxed);
    for (TuioSenderEvent& e : sharedEvents_) out.push_back(std::move(e));
    sharedEvents_.clear();
}

TuioReceiverStats TuioReceiver::Stats() const noexcept {
    constexpr auto relaxed = std::memory_order_relaxed;
    return {counters_.packets.load(relaxed),  counters_.foreign.load(relaxed),  counters_.malformed.load(relaxed),
            counters_.late.load(relaxed),     counters_.restarts.load(relaxed), counters_.silent.load(relaxed),
            counters_.overflow.load(relaxed)};
}

TuioIncidents TuioReceiver::Incidents() const {
    const std::lock_guard lock(shareMutex_);
    return incidents_;
}

void TuioReceiver::Run() {
    std::vector<std::byte> buffer(kDatagramBuffer + 1);
    SenderAllowList allowed;
    std::chrono::milliseconds releaseAfter{0};
    std::uint64_t seenVersion = ~std::uint64_t{0};
    const auto refreshSettings = [&] {
        if (const std::uint64_t version = settingsVersion_.load(); version != seenVersion) {
            const std::lock_guard lock(settingsMutex_);
            allowed = allowedSenders_;
            releaseAfter = releaseAfter_;
            seenVersion = version;
        }
    };
    while (!stop_.load()) {
        refreshSettings();
        pollfd waits[2] = {{socket_, POLLIN, 0}, {wake_, POLLIN, 0}};
        const int ready = ::poll(waits, 2, PollTimeoutMilliseconds(std::chrono::steady_clock::now(), releaseAfter));
        if (ready < 0 && errno != EINTR) break; // only closed descriptors fail a wait like this
        refreshSettings(); // a change made during the wait holds for what woke it
        if (ready > 0 && (waits[1].revents & POLLIN)) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(wake_, &count, sizeof count);
        }
        if (ready > 0 && (waits[0].revents & POLLIN)) {
            for (int i = 0; i < kDatagramsPerWake; ++i) {
                sockaddr_storage from{};
                socklen_t fromLength = sizeof from;
                const ssize_t n = ::recvfrom(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                                             reinterpret_cast<sockaddr*>(&from), &fromLength);
                if (n < 0) break; // drained (EAGAIN) or a transient error: wait again
                const auto address = NetworkAddress::FromSocketAddress(reinterpret_cast<sockaddr*>(&from), fromLength);
                if (!address || !allowed.Allows(*address)) {
                    counters_.foreign.fetch_add(1, std::memory_order_relaxed);
                    const std::lock_guard lock(shareMutex_);
                    incidents_.lastForeignSender = address ? address->ToString() : "an address of another family";
                    continue;
                }
                if (static_cast<std::size_t>(n) > kDatagramBuffer) {
                    NoteMalformed(*address, "the datagram is larger than 64 KiB and was cut short");
                    continue;
                }
                Receive(std::span<const std::byte>(buffer.data(), static_cast<std::size_t>(n)), *address);
                // Handed over at once, not after the next read finds the socket empty.
                if (!gathered_.empty()) Publish();
            }
        }
        ReleaseSilentSenders(std::chrono::steady_clock::now(), releaseAfter);
        Publish();
    }
}

int TuioReceiver::PollTimeoutMilliseconds(std::chrono::steady_clock::time_point now,
                                          std::chrono::milliseconds releaseAfter) const {
    if (senders_.empty()) return -1;
    auto earliest = std::chrono::steady_clock::time_point::max();
    for (const auto& s : senders_) earliest = std::min(earliest, s->lastAlive + releaseAfter);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(earliest - now).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
}

void TuioReceiver::NoteMalformed(const NetworkAddress& from, std::string_view problem) {
    counters_.malformed.fetch_add(1, std::memory_order_relaxed);
    const std::lock_guard lock(shareMutex_);
    incidents_.lastMalformedSender = from.ToString();
    incidents_.lastMalformedProblem = std::string(problem);
}

void TuioReceiver::Receive(std::span<const std::byte> datagram, const NetworkAddress& from) {
    TuioPacket& packet = packet_;
    const TuioReadResult read = ReadTuioPacket(datagram, packet);
    if (!read.Ok()) {
        NoteMalformed(from, read.problem);
        return;
    }
    if (packet.messages.empty()) {
        counters_.packets.fetch_add(1, std::memory_order_relaxed); // another profile: heard, nothing to do
        return;
    }
    auto it = std::find_if(senders_.begin(), senders_.end(), [&](const std::unique_ptr<Sender>& s) {
        return s->address == from && s->source == packet.source;
    });
    if (it == senders_.end()) {
        if (senders_.size() >= maxSenders_) {
            NoteMalformed(from, "more senders than the receiver follows at once");
            return;
        }
        senders_.push_back(std::make_unique<Sender>(from, packet.source, nextSenderId_++, maxCursorsPerSender_));
        senders_.back()->lastAlive = std::chrono::steady_clock::now();
        it = senders_.end() - 1;
    }
    Sender& sender = **it;
    counters_.packets.fetch_add(1, std::memory_order_relaxed);
    if (std::any_of(packet.messages.begin(), packet.messages.end(),
                    [](const TuioMessage& m) { return m.kind == TuioMessageKind::Alive; }))
        sender.lastAlive = std::chrono::steady_clock::now();

    trackerChanges_.clear();
    const TuioFeedReport report = sender.tracker.Feed(packet, trackerChanges_);
    counters_.late.fetch_add(static_cast<std::uint64_t>(report.framesLate), std::memory_order_relaxed);
    if (report.tooManyCursors) NoteMalformed(from, "a frame lists more touches than a sender may hold");
    if (report.restarted) {
        counters_.restarts.fetch_add(1, std::memory_order_relaxed);
        const auto lost = std::count_if(trackerChanges_.begin(), trackerChanges_.end(),
                                        [](const TuioCursorChange& c) { return c.kind == TuioCursorChange::Kind::Lost; });
        gatheredEvents_.push_back({TuioSenderEvent::Kind::Restarted, sender.Name(), static_cast<std::size_t>(lost)});
    }
    for (const TuioCursorChange& c : trackerChanges_)
        gathered_.push_back({TouchKind(c.kind), sender.id, c.sessionId, c.position});
}

void TuioReceiver::ReleaseSilentSenders(std::chrono::steady_clock::time_point now,
                                        std::chrono::milliseconds releaseAfter) {
    for (auto it = senders_.begin(); it != senders_.end();) {
        Sender& s = **it;
        if (now - s.lastAlive < releaseAfter) {
            ++it;
            continue;
        }
        const std::size_t touches = s.tracker.Cursors().size();
        if (touches > 0) {
            trackerChanges_.clear();
            s.tracker.ReleaseAll(trackerChanges_);
            for (const TuioCursorChange& c : trackerChanges_)
                gathered_.push_back({TouchKind(c.kind), s.id, c.sessionId, c.position});
            counters_.silent.fetch_add(1, std::memory_order_relaxed);
            gatheredEvents_.push_back({TuioSenderEvent::Kind::WentSilent, s.Name(), touches});
        }
        it = senders_.erase(it);
    }
}

void TuioReceiver::Publish() {
    std::size_t touches = 0;
    for (const auto& s : senders_) touches += s->tracker.Cursors().size();
    senderCount_.store(senders_.size(), std::memory_order_relaxed);
    touchCount_.store(touches, std::memory_order_relaxed);
    if (gathered_.empty() && gatheredEvents_.empty()) return;
    std::uint64_t overflow = 0;
    {
        const std::lock_guard lock(shareMutex_);
        for (const TuioTouchChange& c : gathered_) {
            // A stalled main thread loses moves first: the next change carries the position on.
            const bool full = shared_.size() >= kMaxPendingChanges;
            const bool movesFull = shared_.size() >= kMaxPendingChanges / 2 && c.kind == TuioTouchChange::Kind::Move;
            if (full || movesFull) {
                ++overflow;
                continue;
            }
            shared_.push_back(c);
        }
        for (TuioSenderEvent& e : gatheredEvents_) sharedEvents_.push_back(std::move(e));
        if (sharedEvents_.size() > kMaxPendingChanges) sharedEvents_.erase(sharedEvents_.begin());
        if (!shared_.empty()) changesWaiting_.store(true, std::memory_order_release);
        if (!sharedEvents_.empty()) eventsWaiting_.store(true, std::memory_order_release);
    }
    if (overflow) counters_.overflow.fetch_add(overflow, std::memory_order_relaxed);
    gathered_.clear();
    gatheredEvents_.clear();
}

} // namespace engine
