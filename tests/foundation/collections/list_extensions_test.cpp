/*
 * Checks shuffling, swapping and resizing of vectors in place. Scripted draws pin the exact order
 * of a shuffle, while seeded sources show that it can be repeated.
 */
#include "foundation/collections/list_extensions.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scripted_random_source.hpp"

namespace {

namespace le = veltrane::extensions::ListExtensions;
using Bounds = veltrane::testing::ScriptedRandomSource::Bounds;
using veltrane::testing::ScriptedRandomSource;
using ::testing::ElementsAre;

TEST(ListShuffle, DrawsCountMinusOneNumbersWithForwardBounds) {
    // Position i swaps with the drawn index from i up. Draw 4 swaps a and e, draw 1 leaves b in
    // place, draw 3 swaps c and d, and the last 3 leaves c. The final element has no partner left,
    // so five items need four draws.
    ScriptedRandomSource rnd({4, 1, 3, 3});
    std::vector<std::string> deck{"a", "b", "c", "d", "e"};
    auto& result = le::Shuffle(deck, rnd);
    EXPECT_EQ(&result, &deck);
    EXPECT_THAT(rnd.IntDraws(), ElementsAre(Bounds{0, 5}, Bounds{1, 5}, Bounds{2, 5}, Bounds{3, 5}));
    EXPECT_THAT(deck, ElementsAre("e", "b", "d", "c", "a"));
}

TEST(ListShuffle, ShortListsDrawNothing) {
    for (std::vector<int> list : {std::vector<int>{}, std::vector<int>{7}}) {
        ScriptedRandomSource rnd;
        const auto before = list;
        le::Shuffle(list, rnd);
        EXPECT_EQ(list, before);
        EXPECT_TRUE(rnd.IntDraws().empty());
    }
}

TEST(ListShuffle, SeededShuffleRepeatsAndKeepsTheElements) {
    std::vector<int> a(52), b;
    for (int i = 0; i < 52; ++i) a[static_cast<std::size_t>(i)] = i;
    b = a;
    veltrane::RandomSource first(77), second(77);
    le::Shuffle(a, first);
    le::Shuffle(b, second);
    EXPECT_EQ(a, b);
    // Sorting must give back 0 to 51, which shows that the shuffle only rearranged the elements.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 52; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
}

TEST(ListSwap, ExchangesAndChecksBothIndices) {
    std::vector<int> list{1, 2, 3};
    le::Swap(list, 0, 2);
    EXPECT_THAT(list, ElementsAre(3, 2, 1));
    le::Swap(list, 1, 1);
    EXPECT_THAT(list, ElementsAre(3, 2, 1));
    EXPECT_THROW(le::Swap(list, 3, 0), veltrane::RangeError);
    EXPECT_THROW(le::Swap(list, 0, 3), veltrane::RangeError);
    // Both failed swaps left the list as it was.
    EXPECT_THAT(list, ElementsAre(3, 2, 1));
}

TEST(ListResize, ShrinksGrowsOrKeeps) {
    std::vector<int> list{1, 2, 3, 4};
    le::Resize(list, 2);
    EXPECT_THAT(list, ElementsAre(1, 2));
    le::Resize(list, 5, 9);
    EXPECT_THAT(list, ElementsAre(1, 2, 9, 9, 9));
    EXPECT_GE(list.capacity(), 5u);
    // The size is unchanged, so the fill value 0 goes unused.
    le::Resize(list, 5, 0);
    EXPECT_THAT(list, ElementsAre(1, 2, 9, 9, 9));
    le::Resize(list, 7);
    EXPECT_THAT(list, ElementsAre(1, 2, 9, 9, 9, 0, 0));
    le::Resize(list, 0);
    EXPECT_TRUE(list.empty());
}

TEST(ListResize, FillValueMayBeAnElementOfTheList) {
    std::vector<std::string> list{"kelp"};
    // Without spare capacity, growing has to reallocate while the fill argument still refers to an
    // element of the old storage.
    list.shrink_to_fit();
    le::Resize(list, 4, list[0]);
    EXPECT_THAT(list, ElementsAre("kelp", "kelp", "kelp", "kelp"));
}

} // namespace
