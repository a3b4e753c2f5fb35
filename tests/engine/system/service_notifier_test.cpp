// Notifications to a supervising service manager over its datagram socket.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/system/service_notifier.hpp"

namespace {

using namespace std::chrono_literals;
using engine::ServiceNotifier;

// The manager's end: a datagram socket bound at a path.
class ManagerSocket {
public:
    explicit ManagerSocket(const std::filesystem::path& path) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("bind");
    }
    ~ManagerSocket() { ::close(fd_); }

    std::vector<std::string> Received() const {
        std::vector<std::string> messages;
        char buffer[256];
        for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0;) messages.emplace_back(buffer, std::size_t(n));
        return messages;
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

TEST(ServiceNotifierTest, SaysReadyAndStoppingAndPetsTheWatchdogAtHalfItsInterval) {
    engine::test::TemporaryFolder folder;
    ManagerSocket manager(folder / "notify");
    ServiceNotifier notifier((folder / "notify").string(), 1000ms);
    ASSERT_TRUE(notifier.Active());

    const auto start = ServiceNotifier::Clock::time_point{} + 100s;
    notifier.Ready();
    notifier.Tick(start);          // the first keep-alive goes at once
    notifier.Tick(start + 400ms);  // not yet half the interval
    notifier.Tick(start + 500ms);  // half: due
    notifier.Tick(start + 900ms);
    notifier.Tick(start + 1000ms);
    notifier.Stopping();
    EXPECT_EQ(manager.Received(),
              (std::vector<std::string>{"READY=1", "WATCHDOG=1", "WATCHDOG=1", "WATCHDOG=1", "STOPPING=1"}));
}

TEST(ServiceNotifierTest, ReadsItsSettingsFromTheEnvironmentAndIsSilentWithoutThem) {
    engine::test::TemporaryFolder folder;
    {
        engine::test::ScopedEnvironmentVariable socket("NOTIFY_SOCKET", nullptr);
        const ServiceNotifier notifier = ServiceNotifier::FromEnvironment();
        EXPECT_FALSE(notifier.Active());
    }
    struct Case {
        const char* usec;
        const char* pid; // "self" for this process
        std::optional<std::chrono::microseconds> expected;
    };
    const std::string self = std::to_string(::getpid());
    for (const Case& c : {Case{"30000000", nullptr, 30s}, Case{"30000000", "self", 30s}, Case{"30000000", "1", std::nullopt},
                          Case{"0", nullptr, std::nullopt}, Case{"-5", nullptr, std::nullopt},
                          Case{"12abc", nullptr, std::nullopt}, Case{nullptr, nullptr, std::nullopt}}) {
        engine::test::ScopedEnvironmentVariable socket("NOTIFY_SOCKET", (folder / "notify").c_str());
        engine::test::ScopedEnvironmentVariable usec("WATCHDOG_USEC", c.usec);
        const std::string pid = c.pid && std::string(c.pid) == "self" ? self : (c.pid ? c.pid : "");
        engine::test::ScopedEnvironmentVariable pidVariable("WATCHDOG_PID", c.pid ? pid.c_str() : nullptr);
        const ServiceNotifier notifier = ServiceNotifier::FromEnvironment();
        EXPECT_TRUE(notifier.Active());
        EXPECT_EQ(notifier.WatchdogInterval(), c.expected) << (c.usec ? c.usec : "unset") << " pid " << pid;
    }
}

TEST(ServiceNotifierTest, AnAbsentManagerCostsOneWarningUntilItAnswersAgain) {
    engine::test::TemporaryFolder folder;
    engine::LogCapture log;
    ServiceNotifier notifier((folder / "notify").string(), 2s);
    const auto start = ServiceNotifier::Clock::time_point{} + 100s;
    notifier.Ready();
    for (int i = 0; i < 5; ++i) notifier.Tick(start + i * 1s);
    EXPECT_EQ(log->Count("Telling the service manager", engine::LogLevel::Warning), 1u);

    ManagerSocket manager(folder / "notify");
    notifier.Tick(start + 10s);
    EXPECT_EQ(manager.Received(), std::vector<std::string>{"WATCHDOG=1"});
    std::filesystem::remove(folder / "notify");
    notifier.Tick(start + 20s);
    EXPECT_EQ(log->Count("Telling the service manager", engine::LogLevel::Warning), 2u);
}

} // namespace
