// Lines arriving on an input descriptor run in the frame loop and are
// answered on the output; the end of input stops the reader quietly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/console/console.hpp"
#include "engine/console/terminal_console.hpp"
#include "engine/core/engine.hpp"

namespace {

using engine::console::CommandSetBuilder;

// The value is static, so a test can watch it without a target object; the fixture resets it
// before each test.
struct Counter {
    static inline int value = 0;
    static void DescribeCommands(CommandSetBuilder<Counter>& c) { c.Prefix("Counter").Field("Value", &value); }
};

class TerminalConsoleTest : public ::testing::Test {
protected:
    TerminalConsoleTest() {
        // The terminal reads from pipe_[0], and the test plays the user by writing to pipe_[1].
        EXPECT_EQ(::pipe(pipe_), 0);
        console.Register<Counter>();
        Counter::value = 0;
    }
    ~TerminalConsoleTest() override {
        // CloseInput may have closed this end already and left -1, so it is not closed twice. Each
        // test's terminal is a local and is gone by now, so nothing still uses the read end or the
        // output file.
        if (pipe_[1] >= 0) ::close(pipe_[1]);
        ::close(pipe_[0]);
        std::fclose(output);
    }

    void Write(const std::string& text) { ASSERT_EQ(::write(pipe_[1], text.data(), text.size()), static_cast<ssize_t>(text.size())); }
    void CloseInput() {
        ::close(pipe_[1]);
        pipe_[1] = -1;
    }
    // Runs frames until `done` holds (the reader thread needs a moment).
    template <class F>
    bool RunUntil(F done) {
        // At most 400 rounds of 5 ms, about two seconds, so a missing answer fails the test and
        // does not hang it.
        for (int i = 0; i < 400 && !done(); ++i) {
            engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    std::string Output() {
        // Reads the whole file from the start each time. C streams need a flush or a reposition
        // between writing and reading, and reading up to the end lets the next answer be appended
        // there.
        std::fflush(output);
        std::rewind(output);
        std::string text;
        for (int c; (c = std::fgetc(output)) != EOF;) text += static_cast<char>(c);
        return text;
    }

    int pipe_[2] = {-1, -1};
    std::FILE* output = std::tmpfile();
    engine::Engine engine;
    engine::console::Console console;
};

TEST_F(TerminalConsoleTest, LinesRunInTheFrameLoopAndAreAnsweredInOrder) {
    engine::console::TerminalConsole terminal(console, engine.Loop(), {pipe_[0], output});
    // Covers several line forms at once: a "\r\n" ending, an empty line that gets no answer, and
    // an unfinished last line that has to wait for its "ue\n".
    Write("Counter.Value 7\r\nCounter.Value\n\nNo.Such <b>x</b>\nCounter.Val");
    // Nothing runs outside the frame loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Counter::value, 0);
    Write("ue\n");
    ASSERT_TRUE(RunUntil([&] {
        const std::string text = Output();
        // Three answers are due: the write of 7 gives none, the two reads give "7" each, and the
        // unknown command gives the error between them.
        return std::count(text.begin(), text.end(), '\n') == 3;
    }));
    EXPECT_EQ(Output(), "7\nerror: Unknown command \"No.Such\"; Console.Commands lists them all\n7\n");
    EXPECT_EQ(console.History().Lines().back(), "Counter.Value");
}

TEST_F(TerminalConsoleTest, EndOfInputEndsTheReaderAndALastLineStillRuns) {
    engine::console::TerminalConsole terminal(console, engine.Loop(), {pipe_[0], output});
    Write("Counter.Value 3");
    // Closing the write end is what signals the end of input. The last line has no line break, so
    // that end must complete it.
    CloseInput();
    ASSERT_TRUE(RunUntil([&] { return terminal.InputEnded() && Counter::value == 3; }));
    engine.RunFrame(); // frames go on without input
}

TEST_F(TerminalConsoleTest, OverlongLinesAreDroppedWithOneAnswer) {
    // The last number, 16, limits the line length. The first line has 29 characters and is
    // dropped; "Counter.Value 4" has 15 and runs.
    engine::console::TerminalConsole terminal(console, engine.Loop(), {pipe_[0], output, 256, 16});
    Write("Counter.Value 123456789012345\nCounter.Value 4\n");
    ASSERT_TRUE(RunUntil([&] { return Counter::value == 4; }));
    EXPECT_EQ(Output(), "error: the line is too long and was dropped\n");
}

TEST_F(TerminalConsoleTest, AnInputThatCannotBeReadEndsTheReader) {
    // A read on descriptor -1 fails, and that is treated like the end of input, not retried for
    // ever.
    engine::console::TerminalConsole terminal(console, engine.Loop(), {-1, output});
    ASSERT_TRUE(RunUntil([&] { return terminal.InputEnded(); }));
}

} // namespace
