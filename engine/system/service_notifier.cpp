#include "engine/system/service_notifier.hpp"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/log/log.hpp"

namespace engine {

namespace {

std::optional<std::uint64_t> ParseUnsigned(const char* text) {
    if (!text) return std::nullopt;
    const std::string_view view(text);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size()) return std::nullopt;
    return value;
}

} // namespace

ServiceNotifier ServiceNotifier::FromEnvironment() {
    const char* socket = std::getenv("NOTIFY_SOCKET");
    std::optional<std::chrono::microseconds> watchdog;
    if (const auto usec = ParseUnsigned(std::getenv("WATCHDOG_USEC")); usec && *usec > 0) {
        const auto pid = ParseUnsigned(std::getenv("WATCHDOG_PID"));
        // The watchdog is meant for another process when its pid is not ours.
        if (!pid || *pid == static_cast<std::uint64_t>(::getpid())) watchdog = std::chrono::microseconds(*usec);
    }
    return ServiceNotifier(socket ? socket : "", watchdog);
}

ServiceNotifier::ServiceNotifier(std::string socket, std::optional<std::chrono::microseconds> watchdogInterval)
    : socket_(std::move(socket)), watchdog_(watchdogInterval) {}

void ServiceNotifier::Ready() { Send("READY=1"); }

void ServiceNotifier::Stopping() { Send("STOPPING=1"); }

void ServiceNotifier::Tick(Clock::time_point now) {
    if (!watchdog_ || !Active()) return;
    if (lastKeepAlive_ && now - *lastKeepAlive_ < *watchdog_ / 2) return;
    lastKeepAlive_ = now;
    Send("WATCHDOG=1");
}

void ServiceNotifier::Send(const char* message) {
    if (!Active()) return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket_.size() >= sizeof address.sun_path) {
        Log::Warning(fmt::format("[Service] The notification socket name is too long: {}", socket_));
        socket_.clear();
        return;
    }
    std::memcpy(address.sun_path, socket_.data(), socket_.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socket_.size());
    if (address.sun_path[0] == '@') address.sun_path[0] = '\0'; // the abstract namespace
    else ++length;                                               // a path counts its terminating zero

    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const ssize_t sent = ::sendto(fd, message, std::strlen(message), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&address), length);
    const int error = errno;
    ::close(fd);
    if (sent >= 0) {
        failing_ = false;
    } else if (!failing_) {
        // Once until a notification gets through again: the watchdog ticks every frame.
        failing_ = true;
        Log::Warning(fmt::format("[Service] Telling the service manager '{}' failed: {}", message, std::strerror(error)));
    }
}

} // namespace engine
