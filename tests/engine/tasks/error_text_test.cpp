// The log text of an error: kind, message and, for our own errors, the
// place that made them.
#include "engine/tasks/error_text.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/errors.hpp"

namespace {

// The text of the error that `thrower` throws.
template <class F>
std::string TextOf(F thrower) {
    try {
        thrower();
    } catch (...) {
        return engine::ErrorText(std::current_exception());
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

void ThrowNoCardsLeft(int& line) {
    line = __LINE__ + 1;
    throw engine::InvalidOperationError("No cards left");
}

TEST(ErrorTextTest, OurErrorsNameTheirKindMessageAndTheLineThatThrewThem) {
    int line = 0;
    const std::string text = TextOf([&] { ThrowNoCardsLeft(line); });
    EXPECT_EQ(text, "engine::InvalidOperationError: No cards left (at tests/engine/tasks/error_text_test.cpp:" +
                        std::to_string(line) + " in {anonymous}::ThrowNoCardsLeft)");
}

TEST(ErrorTextTest, ErrorsWithConstructorsOfTheirOwnRecordTheirCallerToo) {
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {TextOf([] { throw engine::RangeError(5, 3); }), __LINE__},
        {TextOf([] { throw engine::ArgumentOutOfRangeError("min", "7"); }), __LINE__},
        {TextOf([] { throw engine::KeyNotFoundError("Crab"); }), __LINE__},
        {TextOf([] { throw engine::OperationCancelledError(); }), __LINE__},
        {TextOf([] { throw engine::FileSystemError("cards/crab.json", "not found"); }), __LINE__},
    };
    for (const Case& c : cases)
        EXPECT_NE(c.text.find("(at tests/engine/tasks/error_text_test.cpp:" + std::to_string(c.line) + " "), std::string::npos)
            << c.text;
}

TEST(ErrorTextTest, OtherErrorsHaveKindAndMessageOnly) {
    EXPECT_EQ(TextOf([] { throw std::out_of_range("vector::at"); }), "std::out_of_range: vector::at");
    EXPECT_EQ(TextOf([] { throw 42; }), "unknown error");
    EXPECT_EQ(engine::ErrorText(nullptr), "no error");
}

TEST(ErrorTextTest, FunctionNamesLoseTheirResultTypeAndParameters) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"engine::FrameTask<void> project::GameLoop::PlayTurnAsync(engine::CancellationToken)",
         "project::GameLoop::PlayTurnAsync"},
        {"int main()", "main"},
        {"std::map<int, std::basic_string<char> > f::g<std::pair<int, int> >(int)", "f::g<std::pair<int, int> >"},
        {"project::GameLoop::OnCreate()::<lambda(const std::string&)>", "project::GameLoop::OnCreate"},
        {"void x::Walker::operator()() const", "x::Walker::operator()"},
        {"", ""},
    };
    for (const auto& [signature, name] : cases) EXPECT_EQ(engine::ShortFunctionName(signature), name) << signature;
}

} // namespace
