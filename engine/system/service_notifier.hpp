// Notifications to the service manager that supervises the exhibit (a
// systemd unit of Type=notify): "ready" once the first frame is on screen,
// "stopping" when a clean exit begins, and the watchdog's keep-alive from
// the frame loop, so that a loop that hangs is restarted.
//
// The protocol is one datagram per notification to the AF_UNIX socket named
// by $NOTIFY_SOCKET (a path, or "@name" for the abstract namespace). Without
// that variable (a run from the terminal, tests) every call does nothing.
//
//   engine::ServiceNotifier notifier = engine::ServiceNotifier::FromEnvironment();
//   ... after the first frame:  notifier.Ready();
//   ... every frame:            notifier.Tick(std::chrono::steady_clock::now());
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

class ServiceNotifier {
public:
    using Clock = std::chrono::steady_clock;

    // Reads $NOTIFY_SOCKET and the watchdog's $WATCHDOG_USEC (and
    // $WATCHDOG_PID, which must name this process when set).
    [[nodiscard]] static ServiceNotifier FromEnvironment();
    // A notifier for the given socket and watchdog interval; an empty socket
    // makes an inactive one.
    ServiceNotifier(std::string socket, std::optional<std::chrono::microseconds> watchdogInterval);

    [[nodiscard]] bool Active() const noexcept { return !socket_.empty(); }
    // The interval the manager expects keep-alives within, if it watches.
    [[nodiscard]] std::optional<std::chrono::microseconds> WatchdogInterval() const noexcept { return watchdog_; }

    void Ready();
    void Stopping();
    // Sends the watchdog's keep-alive when half its interval has passed since
    // the last one; cheap to call every frame.
    void Tick(Clock::time_point now);

private:
    void Send(const char* message);

    std::string socket_;
    std::optional<std::chrono::microseconds> watchdog_;
    std::optional<Clock::time_point> lastKeepAlive_;
    bool failing_ = false; // the last send failed and was reported
};

} // namespace engine
