/*
 * Sizes a shader data block once, at construction, and checks each later write against that size
 * before SetData copies any bytes.
 */
#include "engine/render/shader_buffer.hpp"

#include <string>

#include "engine/core/errors.hpp"

namespace engine {

namespace {
constexpr std::size_t kLargestBlock = 64 * 1024;
}

ShaderBuffer::ShaderBuffer(std::size_t count, std::size_t stride) : count_(count), stride_(stride) {
    if (count == 0) throw ArgumentOutOfRangeError("count", "0", "A shader buffer needs at least one element.");
    if (stride == 0) throw ArgumentOutOfRangeError("stride", "0", "A shader buffer element needs at least one byte.");
    // Dividing avoids overflow in count * stride, and needs the zero check above. At stride 48 the
    // quotient is 1365, so 1365 elements pass and 1366 throw.
    if (count > kLargestBlock / stride)
        throw ArgumentOutOfRangeError("count", std::to_string(count), "A shader buffer may hold at most 64 KiB.");
    bytes_.resize(count * stride);
}

void ShaderBuffer::CheckWrite(std::size_t elementSize, std::size_t elementCount, std::size_t first) const {
    if (elementSize != stride_)
        throw ArgumentError("The element type is " + std::to_string(elementSize) + " bytes but the buffer's stride is " +
                                std::to_string(stride_) + ".",
                            "elements");
    // Testing first on its own keeps count_ - first from wrapping. With 4 elements, writing 2 from
    // element 3 fails, as 2 > 1.
    if (first > count_ || elementCount > count_ - first)
        throw RangeError(static_cast<long long>(first + elementCount) - 1, count_);
}

} // namespace engine
