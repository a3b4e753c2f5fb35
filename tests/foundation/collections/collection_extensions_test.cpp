/*
 * Checks adding ranges and single items to vectors, lists and sets, with and without skipping
 * duplicates, including a container that is its own source.
 */
#include "foundation/collections/collection_extensions.hpp"

#include <list>
#include <set>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace ce = veltrane::extensions::CollectionExtensions;
using ::testing::ElementsAre;

TEST(CollectionAddRange, AppendsInOrderToSequencesAndSets) {
    std::vector<int> list{1};
    ce::AddRange(list, std::vector<int>{2, 3});
    EXPECT_THAT(list, ElementsAre(1, 2, 3));

    std::list<int> linked{1};
    // The source set iterates in sorted order, so 2 is appended before 3.
    ce::AddRange(linked, std::set<int>{3, 2});
    EXPECT_THAT(linked, ElementsAre(1, 2, 3));

    std::set<int> set{5};
    ce::AddRange(set, std::vector<int>{1, 5, 2});
    EXPECT_THAT(set, ElementsAre(1, 2, 5));
}

TEST(CollectionAddRange, AddingAListToItselfDoublesIt) {
    std::vector<int> list{1, 2};
    // With no spare capacity the append has to reallocate, which would invalidate iterators into
    // the source, here the same vector.
    list.shrink_to_fit();
    ce::AddRange(list, list);
    EXPECT_THAT(list, ElementsAre(1, 2, 1, 2));
}

TEST(CollectionAddUnique, AddsOnlyWhatIsMissing) {
    std::vector<int> list{1, 2};
    EXPECT_FALSE(ce::AddUnique(list, 2));
    EXPECT_TRUE(ce::AddUnique(list, 3));
    EXPECT_THAT(list, ElementsAre(1, 2, 3));

    std::set<int> set{1};
    EXPECT_FALSE(ce::AddUnique(set, 1));
    EXPECT_TRUE(ce::AddUnique(set, 4));
}

TEST(CollectionAddUniqueRange, DuplicatesInsideTheRangeAreAddedOnce) {
    std::vector<int> list{1};
    // Each item is tested against the list as it grows: the first 2 is added, 1 and the second 2
    // are skipped, then 3 is added once.
    ce::AddUniqueRange(list, std::vector<int>{2, 1, 2, 3, 3});
    EXPECT_THAT(list, ElementsAre(1, 2, 3));
    ce::AddUniqueRange(list, list);
    EXPECT_THAT(list, ElementsAre(1, 2, 3));
}

} // namespace
