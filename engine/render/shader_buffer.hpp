// A block of structured data for shaders: `count` elements of `stride`
// bytes each. A shader reads it as a uniform block of the same name
// (std140 layout is the writer's business); the GPU copy is refreshed when
// Version changes. Shared through std::shared_ptr, as the global values hold it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace engine {

class ShaderBuffer {
public:
    // Throws ArgumentOutOfRangeError naming "count" or "stride" when either
    // is 0, or when the buffer would exceed 64 KiB (the smallest uniform
    // block size every OpenGL 3.3 driver allows).
    ShaderBuffer(std::size_t count, std::size_t stride);

    [[nodiscard]] std::size_t Count() const noexcept { return count_; }
    [[nodiscard]] std::size_t Stride() const noexcept { return stride_; }
    [[nodiscard]] std::span<const std::byte> Bytes() const noexcept { return bytes_; }
    [[nodiscard]] std::uint64_t Version() const noexcept { return version_; }

    // Copies `elements` from element `first` on. Throws RangeError when they
    // do not fit, and ArgumentError ("elements") when sizeof(T) differs from
    // the stride.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void SetData(std::span<const T> elements, std::size_t first = 0) {
        CheckWrite(sizeof(T), elements.size(), first);
        std::memcpy(bytes_.data() + first * stride_, elements.data(), elements.size_bytes());
        ++version_;
    }

private:
    void CheckWrite(std::size_t elementSize, std::size_t elementCount, std::size_t first) const;

    std::size_t count_;
    std::size_t stride_;
    std::vector<std::byte> bytes_;
    std::uint64_t version_ = 1;
};

} // namespace engine
