// Senders for the TUIO tests over real UDP on loopback: the project's own
// sender script (scripts/tuio_send.py, on python3-liblo, as staff use it),
// and raw datagrams from a chosen loopback address for what no sender
// writes. Receivers under test listen on a port the system picks.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tuio_test {

// The system Python, where Debian's python3-liblo lives.
inline constexpr const char* kPython = "/usr/bin/python3";

inline std::string SenderScript() {
    return (std::filesystem::path(CORALIND_CONTENT_DIR).parent_path() / "scripts" / "tuio_send.py").string();
}

// Runs the sender script with `arguments` against 127.0.0.1:`port` and waits
// for it; returns its exit status (nonzero also when it could not start).
inline int RunSender(int port, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {kPython, SenderScript(), "--port", std::to_string(port)};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (child < 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sends one datagram to 127.0.0.1:`port` from `fromAddress` (any loopback
// address works on Linux without set-up: 127.0.0.0/8 is all loopback).
inline void SendDatagram(const std::vector<std::byte>& bytes, int port, const char* fromAddress = "127.0.0.1") {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, fromAddress, &from.sin_addr);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0) << "cannot send from " << fromAddress;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    EXPECT_EQ(::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// Calls `step` until `done` holds or `seconds` of real time have passed;
// returns whether it holds. The network thread needs real time, not frames.
template <class Step, class Done>
bool WaitUntil(Step step, Done done, double seconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    step();
    return done();
}

} // namespace tuio_test
