// The piles' stack operations and the random reinsertion, whose bounds are
// checked against a scripted shared source.
#include "game/rules/list_extensions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collections/scripted_random_source.hpp"
#include "foundation/errors.hpp"

namespace {

namespace lists = project::ListExtensions;
using veltrane::testing::SharedRandomScope;
using Bounds = veltrane::testing::ScriptedRandomSource::Bounds;
using Strings = std::vector<std::string>;

// The front of the vector is the top. Enqueue inserts there and Dequeue removes from there, so the
// last one in comes out first.
TEST(ListExtensionsTest, EnqueueAndDequeueWorkOnTheTopLastInFirstOut) {
    Strings list = {"bottom"};
    lists::Enqueue(list, std::string("middle"));
    lists::Enqueue(list, std::string("top"));
    EXPECT_EQ(list, (Strings{"top", "middle", "bottom"}));
    EXPECT_EQ(lists::Peek(list), "top");
    EXPECT_EQ(list.size(), 3u) << "Peek leaves the element";
    EXPECT_EQ(lists::Dequeue(list), "top");
    EXPECT_EQ(lists::Dequeue(list), "middle");
    EXPECT_EQ(list, Strings{"bottom"});
}

TEST(ListExtensionsTest, GetAndRemoveAtTakesOneElementOut) {
    Strings list = {"a", "b", "c"};
    EXPECT_EQ(lists::GetAndRemoveAt(list, 1), "b");
    EXPECT_EQ(list, (Strings{"a", "c"}));
    // The same index again: once b is gone, c has moved up from 2 to 1.
    EXPECT_EQ(lists::GetAndRemoveAt(list, 1), "c");
    EXPECT_EQ(list, Strings{"a"});
}

TEST(ListExtensionsTest, IndicesOutsideTheListThrowRangeErrorAndTouchNothing) {
    Strings empty;
    EXPECT_THROW((void)lists::Peek(empty), veltrane::RangeError);
    EXPECT_THROW(lists::Dequeue(empty), veltrane::RangeError);
    Strings list = {"a", "b"};
    // 2 equals the size and is the first invalid index. The index is signed, so a negative one
    // must be refused as well.
    EXPECT_THROW(lists::GetAndRemoveAt(list, 2), veltrane::RangeError);
    EXPECT_THROW(lists::GetAndRemoveAt(list, -1), veltrane::RangeError);
    EXPECT_EQ(list, (Strings{"a", "b"}));
}

// The script holds the values the random source returns, and expectedDraws the bounds it should be
// asked for. Both are empty where no draw may happen.
struct InsertCase {
    Strings before;
    std::vector<int> script;
    std::vector<Bounds> expectedDraws;
    Strings after;
};

// The upper bound is exclusive: five elements give bounds 0 and 4, so 3 is the highest index and x
// lands before d, with d and e still below it. Two elements leave index 0 alone, and shorter lists
// take x at the front without a draw.
TEST(ListExtensionsTest, InsertAtRandomNeverReachesTheLastTwoPlaces) {
    const InsertCase cases[] = {
        {{}, {}, {}, {"x"}},
        {{"a"}, {}, {}, {"x", "a"}},
        {{"a", "b"}, {0}, {{0, 1}}, {"x", "a", "b"}},
        {{"a", "b", "c", "d", "e"}, {0}, {{0, 4}}, {"x", "a", "b", "c", "d", "e"}},
        {{"a", "b", "c", "d", "e"}, {3}, {{0, 4}}, {"a", "b", "c", "x", "d", "e"}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.size() << " elements");
        // Made anew for each case, so that the recorded draws belong to this insertion alone.
        SharedRandomScope shared(c.script);
        Strings list = c.before;
        lists::InsertAtRandom(list, std::string("x"));
        EXPECT_EQ(shared.Source().IntDraws(), c.expectedDraws) << "one draw with bounds 0 and count - 1, none below 2";
        EXPECT_EQ(list, c.after);
    }
}

} // namespace
