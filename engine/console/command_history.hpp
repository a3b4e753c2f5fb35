// The lines typed into the console, oldest first, for recalling them.
//
// Blank lines and a line equal to the newest one are not added; beyond the
// capacity the oldest line is dropped. The console adds lines in their kept
// form (Console::KeptForm), so a secret never reaches the history.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine::console {

class CommandHistory {
public:
    // Throws ArgumentOutOfRangeError naming "capacity" for 0.
    explicit CommandHistory(std::size_t capacity = 100);

    void Add(std::string_view line);
    void Clear() noexcept { lines_.clear(); }

    [[nodiscard]] const std::deque<std::string>& Lines() const noexcept { return lines_; }
    [[nodiscard]] std::size_t Size() const noexcept { return lines_.size(); }
    [[nodiscard]] std::size_t Capacity() const noexcept { return capacity_; }

private:
    std::size_t capacity_;
    std::deque<std::string> lines_;
};

} // namespace engine::console
