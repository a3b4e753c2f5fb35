#include "engine/window/virtual_display.hpp"

#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {

namespace {

// The program's full path on PATH, or empty.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

} // namespace

std::optional<VirtualDisplay> VirtualDisplay::Start(int width, int height, std::string& error) {
    const std::string program = FindOnPath("Xvfb");
    if (program.empty()) {
        error = "Xvfb is not installed (scripts/setup.sh installs xvfb)";
        return std::nullopt;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        error = "no pipe for Xvfb's display number";
        return std::nullopt;
    }
    // Everything the child needs is made before the fork: a child of a
    // process with threads may only make async-signal-safe calls.
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> arguments{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        error = "fork failed";
        return std::nullopt;
    }
    if (pid == 0) {
        // The server goes when this process does, however it ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(1);
        ::close(fds[0]);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    for (int waited = 0; waited < 100 && number.find('\n') == std::string::npos; ++waited) {
        if (::poll(&p, 1, 100) <= 0) continue;
        char c[16];
        const ssize_t n = ::read(fds[0], c, sizeof c);
        if (n <= 0) break;
        number.append(c, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        error = "Xvfb did not start within 10 seconds";
        return std::nullopt;
    }
    number.erase(number.find('\n'));
    const char* previous = std::getenv("DISPLAY");
    VirtualDisplay display(pid, ":" + number, previous ? previous : "", previous != nullptr);
    ::setenv("DISPLAY", display.name_.c_str(), 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return display;
}

VirtualDisplay::VirtualDisplay(pid_t pid, std::string name, std::string previous, bool hadPrevious)
    : pid_(pid), name_(std::move(name)), previousDisplay_(std::move(previous)), hadPrevious_(hadPrevious) {}

VirtualDisplay::VirtualDisplay(VirtualDisplay&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      name_(std::move(other.name_)),
      previousDisplay_(std::move(other.previousDisplay_)),
      hadPrevious_(other.hadPrevious_) {}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    if (hadPrevious_)
        ::setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

} // namespace engine
