// Cancellation sources, tokens, registrations and linked sources.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/capture_log_sink.hpp"
#include "engine/core/errors.hpp"
#include "engine/tasks/cancellation.hpp"

namespace {

using engine::CancellationRegistration;
using engine::CancellationSource;
using engine::CancellationToken;

// A source hands out tokens, callbacks are registered on a token, and the returned registration
// keeps its callback alive until it is reset or destroyed. Cancel runs the remaining callbacks
// before it returns, so the tests check their effects on the next line without any frame loop.
// Linked sources build on the same path: cancelling a parent cancels the child and runs the
// child's callbacks within the parent's Cancel.
TEST(Cancellation, TheNoneTokenIsNeverCancelled) {
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCancelled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    bool ran = false;
    CancellationRegistration r = none.Register([&] { ran = true; });
    EXPECT_FALSE(r.IsRegistered());
    EXPECT_FALSE(ran);
}

TEST(Cancellation, CancelReachesEveryTokenOnceAndRunsCallbacksInOrder) {
    CancellationSource source;
    CancellationToken token = source.Token();
    CancellationToken copy = token;
    std::vector<std::string> calls;
    CancellationRegistration a = token.Register([&] { calls.push_back("a"); });
    CancellationRegistration b = copy.Register([&] { calls.push_back("b"); });
    CancellationRegistration gone = token.Register([&] { calls.push_back("gone"); });
    gone.Reset();

    source.Cancel();
    // A second Cancel does nothing; the exact list compared below would show a callback that ran
    // twice.
    source.Cancel();
    EXPECT_TRUE(copy.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), engine::OperationCancelledError);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(a.IsRegistered());

    CancellationRegistration late = token.Register([&] { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late");  // already cancelled: runs at once
}

TEST(Cancellation, AMovedRegistrationStillFiresAndADestroyedOneDoesNot) {
    CancellationSource source;
    int fired = 0;
    std::vector<CancellationRegistration> kept;
    for (int i = 0; i < 8; ++i) kept.push_back(source.Token().Register([&] { ++fired; }));  // moved as the vector grows
    { CancellationRegistration dropped = source.Token().Register([&] { fired += 100; }); }
    source.Cancel();
    EXPECT_EQ(fired, 8);
}

TEST(Cancellation, ACallbackMayDropItsOwnRegistrationAndOthersStillRun) {
    engine::LogCapture log;
    CancellationSource source;
    int later = 0;
    CancellationRegistration self;
    // The callback resets the registration it is running from, so removing an entry while Cancel
    // goes through them must not disturb those that follow.
    self = source.Token().Register([&] { self.Reset(); });
    CancellationRegistration failing = source.Token().Register([] { throw std::runtime_error("bad callback"); });
    CancellationRegistration after = source.Token().Register([&] { ++later; });
    // The exception from the second callback is logged and does not leave Cancel, which goes on to
    // the third.
    source.Cancel();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(log->Count("bad callback", engine::LogLevel::Error), 1u);
}

TEST(Cancellation, ALinkedSourceFollowsAnyOfItsParentsButNotTheOtherWay) {
    CancellationSource a, b;
    // A token that can never be cancelled is accepted among the parents and adds nothing.
    CancellationSource linked = CancellationSource::CreateLinked({a.Token(), b.Token(), CancellationToken{}});
    linked.Cancel();
    EXPECT_FALSE(a.IsCancellationRequested());

    // A new child is needed because the first is already cancelled for good.
    CancellationSource linked2 = CancellationSource::CreateLinked({a.Token(), b.Token()});
    bool fired = false;
    CancellationRegistration r = linked2.Token().Register([&] { fired = true; });
    b.Cancel();
    EXPECT_TRUE(linked2.IsCancellationRequested());
    EXPECT_TRUE(fired);
    EXPECT_FALSE(a.IsCancellationRequested());

    CancellationSource late = CancellationSource::CreateLinked({b.Token()});
    EXPECT_TRUE(late.IsCancellationRequested());  // a parent was already cancelled
}

// The child must leave nothing behind in its parent when it is destroyed, or this Cancel would
// call into a source that no longer exists.
TEST(Cancellation, ALinkedSourceMayGoBeforeItsParent) {
    CancellationSource parent;
    { CancellationSource child = CancellationSource::CreateLinked({parent.Token()}); }
    EXPECT_NO_FATAL_FAILURE(parent.Cancel());
    EXPECT_TRUE(parent.IsCancellationRequested());
}

} // namespace
