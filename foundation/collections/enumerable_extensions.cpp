/*
 * Keeps the process-wide random source in a function-local static that Random fills on demand and
 * SetRandom swaps; a reference obtained from Random is valid only while its source is still owned
 * by someone.
 */
#include "foundation/collections/enumerable_extensions.hpp"

#include <random>

namespace veltrane::extensions::EnumerableExtensions {

namespace {

std::unique_ptr<IRandomSource>& SharedSource() {
    static std::unique_ptr<IRandomSource> source;
    return source;
}

std::uint64_t FreshSeed() {
    std::random_device device;
    // The first draw supplies the upper 32 bits, the second the lower.
    return (std::uint64_t(device()) << 32) ^ device();
}

} // namespace

IRandomSource& Random() {
    auto& source = SharedSource();
    if (!source) source = std::make_unique<RandomSource>(FreshSeed());
    return *source;
}

std::unique_ptr<IRandomSource> SetRandom(std::unique_ptr<IRandomSource> source) {
    return std::exchange(SharedSource(), std::move(source));
}

} // namespace veltrane::extensions::EnumerableExtensions
