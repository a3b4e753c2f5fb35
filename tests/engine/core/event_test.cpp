// Run-time listeners of an event that change the listener list while it runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"

namespace {

using engine::Event;

TEST(EventTest, AListenerThatRemovesItselfFinishesAndIsNotCalledAgain) {
    Event<int> event;
    std::vector<std::string> calls;
    Event<int>::ListenerId self = 0;
    // The closure owns heap state it uses after removing itself: destroying the
    // closure during its own call would be a use after free.
    auto name = std::make_shared<std::string>("self-removing");
    self = event.AddListener([&, name](int value) {
        event.RemoveListener(self);
        calls.push_back(*name + " " + std::to_string(value));
    });
    event.AddListener([&](int value) { calls.push_back("other " + std::to_string(value)); });
    name.reset();

    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self-removing 1", "other 1", "other 2"}));
    EXPECT_EQ(event.RuntimeCount(), 1u);
}

TEST(EventTest, ListenersAddedWhileItRunsWaitForTheNextInvokeAndMoveNothingThatRuns) {
    Event<> event;
    int added = 0, firstCalls = 0;
    auto state = std::make_shared<int>(0);
    event.AddListener([&, state] {
        ++firstCalls;
        // Enough additions to make the list grow its storage while this runs.
        for (int i = 0; i < 64; ++i) event.AddListener([&] { ++added; });
        ++*state;
    });
    event.Invoke();
    EXPECT_EQ(added, 0);
    EXPECT_EQ(*state, 1);
    event.Invoke();
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(added, 64);
}

TEST(EventTest, AListenerRemovedByAnEarlierOneIsSkippedInTheSameInvoke) {
    Event<> event;
    std::vector<int> calls;
    Event<>::ListenerId second = 0;
    event.AddListener([&] {
        calls.push_back(1);
        event.RemoveAllListeners();
    });
    second = event.AddListener([&] { calls.push_back(2); });
    (void)second;
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(event.RuntimeCount(), 0u);
}

} // namespace
