/*
 * Checks random picks, weighted picks, minima, averages, walks and distinct filtering over
 * sequences. The random tests install a scripted source as the shared one: its first list supplies
 * integer draws and its second supplies doubles, both used in order. The source also records the
 * bounds of each integer draw, so a test can verify how many candidates were considered as well as
 * which one was chosen. A script therefore has to match the order in which the calls draw.
 */
#include "foundation/collections/enumerable_extensions.hpp"

#include <cmath>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scripted_random_source.hpp"

namespace {

namespace ee = veltrane::extensions::EnumerableExtensions;
using Bounds = veltrane::testing::ScriptedRandomSource::Bounds;
using veltrane::testing::SharedRandomScope;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Catching std::exception lets one helper serve the different error types; a call that does not
// throw yields a text that no expected message equals.
template <class Fn>
std::string MessageOf(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(EnumerableRandomPick, IndexAndItemDrawOnceOverTheWholeCount) {
    SharedRandomScope random({2, 1});
    const std::list<std::string> names{"crab", "eel", "ray"}; // not indexable: the pick walks
    EXPECT_EQ(ee::GetRandomItem(names), "ray");
    EXPECT_EQ(ee::GetRandomIndex(names), 1);
    // The upper bound is exclusive: {0, 3} covers indices 0 to 2.
    EXPECT_THAT(random.Source().IntDraws(), ElementsAre(Bounds{0, 3}, Bounds{0, 3}));
}

TEST(EnumerableRandomPick, EmptySequenceFailsBeforeAnyFilterRuns) {
    SharedRandomScope random;
    const std::vector<int> none;
    int filterCalls = 0;
    // Returns true whenever it runs, so only the counter tells whether a filter was consulted.
    const ee::Predicate<int> counting = [&](const int&) { return ++filterCalls > 0; };
    const std::string message = "The collection has no items in it to randomly select from";
    EXPECT_EQ(MessageOf([&] { (void)ee::GetRandomItem(none); }), message);
    EXPECT_EQ(MessageOf([&] { (void)ee::GetRandomItemWithFilter(none, counting); }), message);
    const std::vector<ee::Predicate<int>> filters{counting};
    EXPECT_THROW((void)ee::GetRandomItemWithFilter(none, std::span(filters)), veltrane::EmptyEnumerableException);
    EXPECT_EQ(filterCalls, 0);
    EXPECT_TRUE(random.Source().IntDraws().empty());
}

TEST(EnumerableRandomPick, FilterPicksUniformlyAmongTheKeptElements) {
    // The filter keeps 1, 3 and 5, so a draw of 2 gives 5. The recorded bound is 3, the number
    // kept, not 6.
    SharedRandomScope random({2});
    const std::vector<int> numbers{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ee::GetRandomItemWithFilter(numbers, [](const int& n) { return n % 2 == 1; }), 5);
    EXPECT_THAT(random.Source().IntDraws(), ElementsAre(Bounds{0, 3}));
}

TEST(EnumerableRandomPick, RejectingFiltersThrowUnlessOptional) {
    // The throwing call uses no draw. The 3 and the 0 go to the two optional calls, which fall
    // back to all four elements and pick 4 and 1.
    SharedRandomScope random({3, 0});
    const std::vector<int> numbers{1, 2, 3, 4};
    const ee::Predicate<int> none = [](const int&) { return false; };
    EXPECT_EQ(MessageOf([&] { (void)ee::GetRandomItemWithFilter(numbers, none); }),
              "After running through the filters no valid results were found to choose from");
    EXPECT_EQ(ee::GetRandomItemWithFilter(numbers, none, /*optionalFilters=*/true), 4);
    const std::vector<ee::Predicate<int>> filters{none};
    EXPECT_EQ(ee::GetRandomItemWithFilter(numbers, std::span(filters), true), 1);
    EXPECT_THAT(random.Source().IntDraws(), ElementsAre(Bounds{0, 4}, Bounds{0, 4}));
}

TEST(EnumerableRandomPick, EveryFilterMustPassAndNoFiltersPassAll) {
    SharedRandomScope random({0, 5});
    const std::vector<int> numbers{1, 2, 3, 4, 5, 6};
    // Together the filters keep 4 and 6, so draw 0 gives 4. The empty span keeps all six numbers,
    // and draw 5 gives the last one.
    const std::vector<ee::Predicate<int>> both{[](const int& n) { return n > 2; }, [](const int& n) { return n % 2 == 0; }};
    EXPECT_EQ(ee::GetRandomItemWithFilter(numbers, std::span(both)), 4);
    EXPECT_EQ(ee::GetRandomItemWithFilter(numbers, std::span<const ee::Predicate<int>>()), 6);
    EXPECT_THAT(random.Source().IntDraws(), ElementsAre(Bounds{0, 2}, Bounds{0, 6}));
}

TEST(EnumerableRandomItems, ReturnsEveryElementOnceWhenAskedForMore) {
    // Each pick leaves the pool: index 1 of crab, eel, ray is eel, index 1 of crab, ray is ray,
    // and crab remains. The bounds shrink from 3 to 1, and the pool runs out before the requested
    // five.
    SharedRandomScope random({1, 1, 0});
    const std::vector<std::string> names{"crab", "eel", "ray"};
    EXPECT_THAT(ee::GetRandomItems(names, 5), ElementsAre("eel", "ray", "crab"));
    EXPECT_THAT(random.Source().IntDraws(), ElementsAre(Bounds{0, 3}, Bounds{0, 2}, Bounds{0, 1}));
}

TEST(EnumerableRandomItems, StopsAtCount) {
    // Index 0 gives 7, then index 0 of the remaining 8 and 9 gives 8. The two scripted draws are
    // all that a count of 2 needs.
    SharedRandomScope random({0, 0});
    const std::vector<int> numbers{7, 8, 9};
    EXPECT_THAT(ee::GetRandomItems(numbers, 2), ElementsAre(7, 8));
}

TEST(EnumerableRandomItems, CountMustBePositive) {
    const std::vector<int> numbers{1};
    for (int count : {0, -1}) {
        try {
            (void)ee::GetRandomItems(numbers, count);
            FAIL() << "expected an argument error";
        } catch (const veltrane::ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), "count");
        }
    }
}

TEST(EnumerableRandomItems, FiltersApplyToEveryPick) {
    const std::vector<int> numbers{2, 4, 5};
    const std::vector<ee::Predicate<int>> even{[](const int& n) { return n % 2 == 0; }};
    {
        SharedRandomScope random({0, 0});
        // Two even picks succeed, the third finds only 5 and fails.
        EXPECT_THROW((void)ee::GetRandomItems(numbers, 3, std::span(even)), veltrane::NoFilteredResultsException);
    }
    // Index 1 of the even numbers 2 and 4 gives 4, then 2 is the only even one left. For the third
    // pick nothing passes, so the optional filters are ignored and 5 is taken.
    SharedRandomScope random({1, 0, 0});
    EXPECT_THAT(ee::GetRandomItems(numbers, 3, std::span(even), /*optionalFilters=*/true), ElementsAre(4, 2, 5));
}

TEST(EnumerableWeightedPick, ThresholdWalk) {
    const std::vector<float> weights{1, 2, 3, 4};
    const auto weight = [](float w) { return w; };
    struct Case {
        double r;
        int expected;
    };
    // The weights add up to 10 and their running sums are 1, 3, 6 and 10. The pick is the first
    // index whose sum reaches r times 10: 0.1 gives 1 and still picks index 0, 0.15 gives 1.5 and
    // picks index 1, and 0.61 gives 6.1 and picks index 3.
    for (const Case c : {Case{0.0, 0}, Case{0.099, 0}, Case{0.1, 0}, Case{0.15, 1}, Case{0.6, 2}, Case{0.61, 3}, Case{0.999, 3}}) {
        SharedRandomScope random({}, {c.r});
        EXPECT_EQ(ee::GetRandomIndexWeighted(weights, weight), c.expected) << "r = " << c.r;
    }
}

TEST(EnumerableWeightedPick, EdgeCases) {
    const auto weight = [](float w) { return w; };
    {
        SharedRandomScope random({}, {0.5});
        EXPECT_EQ(ee::GetRandomIndexWeighted(std::vector<float>{}, weight), -1);
    }
    {
        // The total is 0, so the threshold is 0 whatever r is, and the first element already
        // reaches it.
        SharedRandomScope random({}, {0.7});
        EXPECT_EQ(ee::GetRandomIndexWeighted(std::vector<float>{0, 0, 0}, weight), 0);
    }
    {
        SharedRandomScope random({}, {0.5});
        // One NaN makes the total NaN. Ordered comparisons with NaN are false, so no element
        // reaches the threshold and the result is -1, as for an empty sequence.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        EXPECT_EQ(ee::GetRandomIndexWeighted(std::vector<float>{1, nan}, weight), -1);
    }
    {
        SharedRandomScope random({}, {0.0});
        // A zero-weight first element is taken when r is exactly 0.
        EXPECT_EQ(ee::GetRandomIndexWeighted(std::vector<float>{0, 1}, weight), 0);
    }
}

TEST(EnumerableWeightedPick, ItemFormReturnsTheElementOrNothing) {
    struct Fish {
        std::string name;
        double weight;
    };
    const std::vector<Fish> fish{{"wrasse", 1.0}, {"grouper", 3.0}};
    const auto weight = [](const Fish& f) { return f.weight; };
    {
        // The total is 4 and the threshold 2: the running sum is 1 after wrasse and 4 after
        // grouper.
        SharedRandomScope random({}, {0.5});
        const auto picked = ee::GetRandomItemWeighted(fish, weight);
        ASSERT_TRUE(picked.has_value());
        EXPECT_EQ(picked->name, "grouper");
    }
    SharedRandomScope random({}, {0.5});
    EXPECT_FALSE(ee::GetRandomItemWeighted(std::vector<Fish>{}, weight).has_value());
}

TEST(EnumerableMinIndex, FirstOfEqualMinimaWins) {
    EXPECT_EQ(ee::MinIndex(std::vector<int>{3, 1, 1}), 1);
    EXPECT_EQ(ee::MinIndex(std::vector<int>{2}), 0);
    const std::vector<std::string> names{"eel", "crab", "ray"};
    // The name lengths are 3, 4 and 3, so eel and ray tie and the earlier index is returned.
    EXPECT_EQ(ee::MinIndex(names, [](const std::string& s) { return float(s.size()); }), 0);
    EXPECT_THROW((void)ee::MinIndex(std::vector<int>{}), veltrane::EmptyEnumerableException);
}

TEST(EnumerableAverage, MeanOrDefault) {
    const auto same = [](float v) { return v; };
    EXPECT_FLOAT_EQ(ee::AverageOrDefault(std::vector<float>{1, 2, 6}, same), 3.0f);
    EXPECT_FLOAT_EQ(ee::AverageOrDefault(std::vector<float>{}, same, 7.5f), 7.5f);
    EXPECT_FLOAT_EQ(ee::AverageOrDefault(std::vector<float>{}, same), 0.0f);
}

TEST(EnumerableWalk, ForEachVisitsInOrderAndChains) {
    std::vector<int> numbers{1, 2, 3};
    std::vector<int> seen;
    // The action receives a reference to the stored element, so multiplying n changes the vector
    // itself; seen records the values from before that.
    auto& result = ee::ForEach(numbers, [&](int& n) {
        seen.push_back(n);
        n *= 10;
    });
    EXPECT_EQ(&result, &numbers);
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));
    EXPECT_THAT(numbers, ElementsAre(10, 20, 30));
    EXPECT_EQ(&ee::ForEach(numbers), &numbers);
}

TEST(EnumerableWalk, EmptinessTests) {
    const std::vector<int> none, one{1};
    EXPECT_TRUE(ee::IsEmpty(none));
    EXPECT_FALSE(ee::IsEmpty(one));
    // The type is spelled out because it cannot be deduced from nullptr.
    EXPECT_TRUE(ee::IsNullOrEmpty<std::vector<int>>(nullptr));
    EXPECT_TRUE(ee::IsNullOrEmpty(&none));
    EXPECT_FALSE(ee::IsNullOrEmpty(&one));
}

TEST(EnumerableDistinct, DistinctByKeepsFirstOccurrences) {
    struct Card {
        std::string name;
        int id;
    };
    const std::vector<Card> cards{{"crab", 1}, {"eel", 2}, {"crab again", 1}, {"ray", 3}, {"eel again", 2}};
    const auto distinct = ee::DistinctBy(cards, [](const Card& c) { return c.id; });
    std::vector<std::string> names;
    for (const auto& c : distinct) names.push_back(c.name);
    EXPECT_THAT(names, ElementsAre("crab", "eel", "ray"));

    // The comparer judges cards by id alone. Equal cards must also have equal hashes, or a hashed
    // container could keep both.
    const auto byId = ee::By<Card>([](const Card& c) { return c.id; });
    EXPECT_TRUE(byId.Equals(cards[0], cards[2]));
    EXPECT_FALSE(byId.Equals(cards[0], cards[1]));
    EXPECT_EQ(byId.GetHashCode(cards[0]), byId.GetHashCode(cards[2]));
}

TEST(EnumerableDistinct, NullIdentitiesAreEqual) {
    const std::vector<int> numbers{1, 2, 3};
    // The explicit return type is needed: a bare nullptr would deduce std::nullptr_t instead of a
    // pointer that can be null.
    const auto byNothing = ee::By<int>([](const int&) -> const char* { return nullptr; });
    EXPECT_TRUE(byNothing.Equals(numbers[0], numbers[1]));
    // Every element has the same null key, so only the first survives.
    EXPECT_THAT(ee::DistinctBy(numbers, [](const int&) -> const char* { return nullptr; }), ElementsAre(1));
}

TEST(EnumerableSharedRandom, IsOneSourceUntilReplaced) {
    auto& first = ee::Random();
    EXPECT_EQ(&first, &ee::Random());
    SharedRandomScope random({4});
    EXPECT_EQ(&ee::Random(), &random.Source());
    EXPECT_EQ(ee::Random().NextInt(0, 10), 4);
}

} // namespace
