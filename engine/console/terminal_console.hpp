// The console on the terminal: every line that arrives on standard input is
// run as if typed into the console, and answered on standard output. Works
// in every mode, windowed or headless.
//
// A reader thread reads the input and queues whole lines; the lines run on
// the main thread at the start of the next frame (a FrameStart hook), so
// commands never run beside the frame loop, and the frame loop never waits
// for input. End of input (a closed pipe, /dev/null, Ctrl-D) ends the
// reader quietly; so does an input that is not readable at all. The input
// need not be a terminal: a piped script works line by line.
//
// Answers: the command's result, or "error: " and the error's text, with the
// log's markup removed and control characters written out. A command that
// returns nothing answers nothing; what it logs goes to the log as ever.
// Lines are kept in the console's history (in their kept form), not echoed.
//
// Lifetime: make it after the engine and the console and destroy it before
// them (it removes its hook from the engine's frame loop). Destroying it
// stops the reader within a fraction of a second; it does not close the
// input.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/frame_loop.hpp"
#include "engine/core/object.hpp"

namespace engine::console {

class Console;

struct TerminalConsoleOptions {
    int inputDescriptor = 0;       // standard input; not owned
    std::FILE* output = stdout;    // not owned; must outlive the terminal console
    std::size_t maxQueuedLines = 256;  // the reader waits while this many are queued
    std::size_t maxLineBytes = 64 * 1024; // longer lines are dropped, with one answer saying so
};

class TerminalConsole {
public:
    TerminalConsole(Console& console, FrameLoop& loop, TerminalConsoleOptions options = {});
    ~TerminalConsole();
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    // Runs the queued lines now (the frame hook calls this).
    void Pump();

    // The reader has stopped: end of input, or an input it cannot read.
    [[nodiscard]] bool InputEnded() const noexcept { return inputEnded_.load(std::memory_order_acquire); }

private:
    struct Line {
        std::string text;
        bool tooLong = false; // dropped for its length; only the answer saying so is left
    };

    void ReadLoop();
    // Queues one line, waiting for room; false when asked to stop meanwhile.
    bool Enqueue(Line line);
    void Answer(std::string_view text);

    Ref<Console> console_;
    FrameLoop& loop_;
    TerminalConsoleOptions options_;
    FrameLoop::HookId hook_ = 0;

    std::mutex mutex_;
    std::deque<Line> queue_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> inputEnded_{false};
    std::thread reader_;
};

} // namespace engine::console
