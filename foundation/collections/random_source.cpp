#include "foundation/collections/random_source.hpp"

#include <cmath>
#include <string>

#include "foundation/errors.hpp"

namespace veltrane {

namespace {

std::uint64_t SplitMix64(std::uint64_t& state) noexcept {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) noexcept { return (x << k) | (x >> (64 - k)); }

} // namespace

int IRandomSource::NextInt(int minInclusive, int maxExclusive) {
    if (minInclusive > maxExclusive)
        throw ArgumentOutOfRangeError("minInclusive", std::to_string(minInclusive),
                                      "'minInclusive' cannot be greater than maxExclusive.");
    if (minInclusive == maxExclusive) return minInclusive;
    return DrawInt(minInclusive, maxExclusive);
}

float IRandomSource::NextFloat() {
    const float value = static_cast<float>(DrawDouble());
    // A double just below 1 rounds to 1.0f; the range stays half-open.
    return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
}

RandomSource::RandomSource(std::uint64_t seed) noexcept {
    // SplitMix64 spreads any seed, 0 included, over the whole state, so the
    // state is never all zero.
    for (auto& word : state_) word = SplitMix64(seed);
}

std::uint64_t RandomSource::NextBits() noexcept {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int RandomSource::DrawInt(int minInclusive, int maxExclusive) {
    // Multiply-and-shift on 32 random bits with rejection of the few low
    // products that would make some values likelier (Lemire's method): exact
    // uniformity, and the same integer operations on every machine.
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uint64_t product = (NextBits() >> 32) * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = (NextBits() >> 32) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(product >> 32));
}

double RandomSource::DrawDouble() {
    // The top 53 bits as a fraction: every value a multiple of 2^-53 in [0, 1).
    return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

} // namespace veltrane
