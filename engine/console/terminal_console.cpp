#include "engine/console/terminal_console.hpp"

#include <cerrno>
#include <chrono>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include "engine/console/console.hpp"
#include "engine/log/log_markup.hpp"

namespace engine::console {

namespace {

// How often the reader looks at the stop flag while the input is quiet.
constexpr int kPollMilliseconds = 50;
constexpr std::string_view kTooLong = "error: the line is too long and was dropped";

} // namespace

TerminalConsole::TerminalConsole(Console& console, FrameLoop& loop, TerminalConsoleOptions options)
    : console_(console), loop_(loop), options_(options) {
    // The options are checked before the hook and the thread exist, so a throw here leaves neither
    // behind.
    if (!options_.output) throw ArgumentNullError("output");
    if (options_.maxQueuedLines == 0) throw ArgumentOutOfRangeError("maxQueuedLines", "0");
    if (options_.maxLineBytes == 0) throw ArgumentOutOfRangeError("maxLineBytes", "0");
    hook_ = loop_.AddHook(FramePhase::FrameStart, [this] { Pump(); });
    reader_ = std::thread([this] { ReadLoop(); });
}

TerminalConsole::~TerminalConsole() {
    // The flag must be set before the join: it ends both the poll loop and a wait for queue room.
    // The hook captures this, so it has to be gone before the members are.
    stop_.store(true, std::memory_order_release);
    if (reader_.joinable()) reader_.join();
    loop_.RemoveHook(hook_);
}

void TerminalConsole::ReadLoop() {
    // Lives across reads, because a line may arrive in several pieces and one read may hold
    // several lines.
    std::string pending;
    bool dropping = false; // inside a line that grew too long
    std::vector<char> buffer(4096);
    // poll() passes over negative descriptors instead of failing on them.
    while (options_.inputDescriptor >= 0 && !stop_.load(std::memory_order_acquire)) {
        pollfd input{options_.inputDescriptor, POLLIN, 0};
        const int ready = ::poll(&input, 1, kPollMilliseconds);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // A timeout only leads back to the loop condition, where the stop flag is checked.
        if (ready == 0) continue;
        if (input.revents & POLLNVAL) break;
        const ssize_t got = ::read(options_.inputDescriptor, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            break;
        }
        if (got == 0) break; // end of input
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buffer[static_cast<std::size_t>(i)];
            if (c == '\n') {
                // Lines ending in "\r\n" lose the "\r" too.
                if (!pending.empty() && pending.back() == '\r') pending.pop_back();
                const bool ok = Enqueue({dropping ? std::string() : std::move(pending), dropping});
                // The text may have been moved from, so it is cleared to a known empty state
                // before the next line.
                pending.clear();
                dropping = false;
                if (!ok) return;
                continue;
            }
            if (dropping) continue;
            // With a limit of 4, "abcd" passes and the fifth byte of "abcde" starts dropping. The
            // rest is skipped up to the line break, which queues a single tooLong entry.
            if (pending.size() >= options_.maxLineBytes) {
                dropping = true;
                pending.clear();
                continue;
            }
            pending += c;
        }
    }
    // A last line without a line break still counts.
    if (!stop_.load(std::memory_order_acquire) && (!pending.empty() || dropping))
        Enqueue({dropping ? std::string() : std::move(pending), dropping});
    inputEnded_.store(true, std::memory_order_release);
}

// The lock is released before each 10 ms sleep, so that Pump can empty the queue meanwhile.
bool TerminalConsole::Enqueue(Line line) {
    while (!stop_.load(std::memory_order_acquire)) {
        {
            std::lock_guard lock(mutex_);
            if (queue_.size() < options_.maxQueuedLines) {
                queue_.push_back(std::move(line));
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds / 5));
    }
    return false;
}

void TerminalConsole::Pump() {
    std::deque<Line> lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(queue_);
    }
    Console* console = console_.Get();
    for (const Line& queued : lines) {
        if (queued.tooLong) {
            Answer(kTooLong);
            continue;
        }
        const std::string& line = queued.text;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!console) {
            Answer("error: the console is gone");
            continue;
        }
        console->History().Add(console->KeptForm(line));
        try {
            if (const std::optional<std::string> result = console->Execute(line)) Answer(*result);
        } catch (const std::exception& e) {
            Answer("error: " + console->DescribeFailure(line, e));
        }
    }
}

void TerminalConsole::Answer(std::string_view text) {
    const std::string shown = EscapeControlCharacters(StripMarkup(text));
    // A closed output (a pipe whose reader left) is not the console's concern.
    std::fputs(shown.c_str(), options_.output);
    std::fputc('\n', options_.output);
    // Without the flush, an answer could sit in the buffer when the output is a pipe or a file.
    std::fflush(options_.output);
}

} // namespace engine::console
