/*
 * Blank and repeated lines are turned away before anything is stored, then the front is trimmed
 * back to the capacity.
 */
#include "engine/console/command_history.hpp"

#include "engine/core/errors.hpp"

namespace engine::console {

CommandHistory::CommandHistory(std::size_t capacity) : capacity_(capacity) {
    if (capacity == 0) throw ArgumentOutOfRangeError("capacity", "0", "The history must hold at least one line.");
}

void CommandHistory::Add(std::string_view line) {
    if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    // Just the newest line is compared, so A, B, A keeps all three.
    if (!lines_.empty() && lines_.back() == line) return;
    lines_.emplace_back(line);
    while (lines_.size() > capacity_) lines_.pop_front();
}

} // namespace engine::console
