// Random numbers that repeat on every machine.
//
// IRandomSource is what every helper that draws takes: the deck shuffle, the
// random picks, the die. RandomSource is the one generator behind it: a
// xoshiro256** generator seeded through SplitMix64, whose bounded draws are
// our own integer arithmetic (no std::uniform_int_distribution, whose numbers
// differ between standard libraries), so one seed gives one sequence
// everywhere. Tests derive a scripted source that records the bounds it is
// asked for and answers from a list.
//
// Not thread-safe: a source belongs to one thread (the main thread, for the
// game's sources).
#pragma once

#include <array>
#include <cstdint>

namespace veltrane {

class IRandomSource {
public:
    virtual ~IRandomSource() = default;

    // A uniform integer in [minInclusive, maxExclusive). minInclusive ==
    // maxExclusive returns minInclusive without drawing; minInclusive >
    // maxExclusive throws ArgumentOutOfRangeError naming "minInclusive".
    [[nodiscard]] int NextInt(int minInclusive, int maxExclusive);
    // A uniform double in [0, 1).
    [[nodiscard]] double NextDouble() { return DrawDouble(); }
    // A uniform float in [0, 1): one double draw, kept below 1 after rounding.
    [[nodiscard]] float NextFloat();

protected:
    // Called only with minInclusive < maxExclusive; must return a value in
    // [minInclusive, maxExclusive).
    virtual int DrawInt(int minInclusive, int maxExclusive) = 0;
    // Must return a value in [0, 1).
    virtual double DrawDouble() = 0;
};

class RandomSource final : public IRandomSource {
public:
    explicit RandomSource(std::uint64_t seed) noexcept;

    // The next 64 raw bits.
    [[nodiscard]] std::uint64_t NextBits() noexcept;

protected:
    int DrawInt(int minInclusive, int maxExclusive) override;
    double DrawDouble() override;

private:
    std::array<std::uint64_t, 4> state_;
};

} // namespace veltrane
