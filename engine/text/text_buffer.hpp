// A reusable character buffer that a label is fed from without creating
// strings: clear it, append and format into it every frame, and lay out its
// View() directly.
//
//     buffer.Clear();
//     buffer.AppendFormat("GPU: <mspace=0.5em>{:05.2f}</mspace>\n", gpuMs);
//     layout.Layout(buffer.View(), family, settings, result);
//
// The buffer keeps its storage when cleared, and the first kInlineCapacity
// characters need no heap at all, so once it has grown to the longest text
// it holds, filling it allocates nothing. Formatting uses fmt's compile-time
// checked format strings.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace engine {

class TextBuffer {
public:
    static constexpr std::size_t kInlineCapacity = 256;

    TextBuffer() = default;

    void Clear() noexcept { buffer_.clear(); }
    void Reserve(std::size_t characters) { buffer_.reserve(characters); }

    void Append(std::string_view text) { buffer_.append(text.data(), text.data() + text.size()); }
    void Append(char character) { buffer_.push_back(character); }

    template <typename... Args>
    void AppendFormat(fmt::format_string<Args...> format, Args&&... args) {
        fmt::format_to(fmt::appender(buffer_), format, std::forward<Args>(args)...);
    }

    // Valid until the buffer next changes.
    [[nodiscard]] std::string_view View() const noexcept { return {buffer_.data(), buffer_.size()}; }
    [[nodiscard]] std::size_t Size() const noexcept { return buffer_.size(); }
    [[nodiscard]] bool Empty() const noexcept { return buffer_.size() == 0; }
    [[nodiscard]] std::size_t Capacity() const noexcept { return buffer_.capacity(); }

private:
    fmt::basic_memory_buffer<char, kInlineCapacity> buffer_;
};

} // namespace engine
