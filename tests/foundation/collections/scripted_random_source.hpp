// A random source for tests: answers from a script and records every bounded
// draw it was asked for. Running out of script fails the test, unless the
// source was given a source to carry on from (the scripted draws first, then
// whatever comes).
//
// RandomScope puts a scripted source in place of one of the process-wide
// sources for one scope, through that source's setter, and puts the previous
// one back afterwards:
//   veltrane::testing::SharedRandomScope picks({2});          // EnumerableExtensions::Random()
//   RandomScope<&project::GameState::SetRandomGenerator> dice({0, 6});
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/enumerable_extensions.hpp"
#include "foundation/collections/random_source.hpp"

namespace veltrane::testing {

class ScriptedRandomSource final : public IRandomSource {
public:
    struct Bounds {
        int minInclusive;
        int maxExclusive;
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };

    ScriptedRandomSource(std::vector<int> ints = {}, std::vector<double> doubles = {},
                         std::unique_ptr<IRandomSource> afterScript = nullptr)
        : ints_(std::move(ints)), doubles_(std::move(doubles)), afterScript_(std::move(afterScript)) {}

    [[nodiscard]] const std::vector<Bounds>& IntDraws() const noexcept { return intDraws_; }
    // Counts doubles handed out; a draw past the end of the script is not included.
    [[nodiscard]] std::size_t DoubleDraws() const noexcept { return nextDouble_; }

protected:
    int DrawInt(int minInclusive, int maxExclusive) override {
        intDraws_.push_back({minInclusive, maxExclusive});
        if (nextInt_ >= ints_.size()) {
            if (afterScript_) return afterScript_->NextInt(minInclusive, maxExclusive);
            ADD_FAILURE() << "the script has no integer left for draw " << intDraws_.size();
            return minInclusive;
        }
        const int value = ints_[nextInt_++];
        if (value < minInclusive || value >= maxExclusive)
            ADD_FAILURE() << "the scripted " << value << " is outside the draw's bounds [" << minInclusive << ", "
                          << maxExclusive << ")";
        return value;
    }
    double DrawDouble() override {
        if (nextDouble_ >= doubles_.size()) {
            if (afterScript_) return afterScript_->NextDouble();
            ADD_FAILURE() << "the script has no double left";
            return 0.0;
        }
        return doubles_[nextDouble_++];
    }

private:
    std::vector<int> ints_;
    std::vector<double> doubles_;
    std::vector<Bounds> intDraws_;
    std::unique_ptr<IRandomSource> afterScript_;
    std::size_t nextInt_ = 0;
    std::size_t nextDouble_ = 0;
};

inline void PrintTo(const ScriptedRandomSource::Bounds& b, std::ostream* os) {
    *os << "(" << b.minInclusive << ", " << b.maxExclusive << ")";
}

// Makes a scripted source the process-wide source that `SetSource` replaces
// (it takes the new source and returns the one it replaced) for one scope,
// and puts the previous one back afterwards.
template <auto SetSource>
class RandomScope {
public:
    explicit RandomScope(std::vector<int> ints = {}, std::vector<double> doubles = {},
                         std::unique_ptr<IRandomSource> afterScript = nullptr) {
        auto source = std::make_unique<ScriptedRandomSource>(std::move(ints), std::move(doubles), std::move(afterScript));
        source_ = source.get();
        previous_ = SetSource(std::move(source));
    }
    ~RandomScope() { SetSource(std::move(previous_)); }
    RandomScope(const RandomScope&) = delete;
    RandomScope& operator=(const RandomScope&) = delete;

    [[nodiscard]] ScriptedRandomSource& Source() const noexcept { return *source_; }

private:
    ScriptedRandomSource* source_ = nullptr;
    std::unique_ptr<IRandomSource> previous_;
};

// The scripted source as EnumerableExtensions::Random().
using SharedRandomScope = RandomScope<&extensions::EnumerableExtensions::SetRandom>;

} // namespace veltrane::testing
