// A random source for tests: answers from a script and records every bounded
// draw it was asked for. Running out of script fails the test.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/enumerable_extensions.hpp"
#include "foundation/collections/random_source.hpp"

namespace veltrane::testing {

// Replays two fixed lists, one of integers and one of doubles, from front to back through the draw
// hooks it overrides. An integer draw logs its bounds before the script is looked at, so a draw
// that finds the script empty is recorded too. Doubles carry no bounds, so their read position
// doubles as their count. SharedRandomScope installs such a source as the shared one and keeps a
// plain pointer to it, through which a test reads the log.
class ScriptedRandomSource final : public IRandomSource {
public:
    struct Bounds {
        int minInclusive;
        int maxExclusive;
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };

    ScriptedRandomSource(std::vector<int> ints = {}, std::vector<double> doubles = {})
        : ints_(std::move(ints)), doubles_(std::move(doubles)) {}

    [[nodiscard]] const std::vector<Bounds>& IntDraws() const noexcept { return intDraws_; }
    // Counts doubles handed out; a draw past the end of the script is not included.
    [[nodiscard]] std::size_t DoubleDraws() const noexcept { return nextDouble_; }

protected:
    int DrawInt(int minInclusive, int maxExclusive) override {
        intDraws_.push_back({minInclusive, maxExclusive});
        if (nextInt_ >= ints_.size()) {
            ADD_FAILURE() << "the script has no integer left for draw " << intDraws_.size();
            return minInclusive;
        }
        // The value goes out unchecked against the bounds, so the script must hold numbers that
        // fit the expected draws.
        return ints_[nextInt_++];
    }
    double DrawDouble() override {
        if (nextDouble_ >= doubles_.size()) {
            ADD_FAILURE() << "the script has no double left";
            return 0.0;
        }
        return doubles_[nextDouble_++];
    }

private:
    std::vector<int> ints_;
    std::vector<double> doubles_;
    std::vector<Bounds> intDraws_;
    std::size_t nextInt_ = 0;
    std::size_t nextDouble_ = 0;
};

inline void PrintTo(const ScriptedRandomSource::Bounds& b, std::ostream* os) {
    *os << "(" << b.minInclusive << ", " << b.maxExclusive << ")";
}

// Makes a scripted source the shared EnumerableExtensions::Random() for one
// scope and puts the previous one back afterwards.
class SharedRandomScope {
public:
    explicit SharedRandomScope(std::vector<int> ints = {}, std::vector<double> doubles = {}) {
        auto source = std::make_unique<ScriptedRandomSource>(std::move(ints), std::move(doubles));
        // Taken before the move below, which leaves the local pointer null.
        source_ = source.get();
        previous_ = extensions::EnumerableExtensions::SetRandom(std::move(source));
    }
    // Nested scopes must end in reverse order, as locals do, or an older source would replace a
    // newer one.
    ~SharedRandomScope() { extensions::EnumerableExtensions::SetRandom(std::move(previous_)); }
    SharedRandomScope(const SharedRandomScope&) = delete;
    SharedRandomScope& operator=(const SharedRandomScope&) = delete;

    [[nodiscard]] ScriptedRandomSource& Source() const noexcept { return *source_; }

private:
    ScriptedRandomSource* source_ = nullptr;
    std::unique_ptr<IRandomSource> previous_;
};

} // namespace veltrane::testing
