// What the in-game console window shows and how it answers the keyboard,
// without drawing anything: the input line with its caret, recalling lines
// from the history, completing command names, and scrolling back through
// the console log. The interface toolkit's console window draws it.
//
// The window opens and closes only from the keyboard (ConsoleKey::Toggle,
// which the window maps to its toggle key): nothing here answers pointer or
// touch input, so a visitor at the touch screen cannot open it.
//
// Scrolling: the view ends at the newest log entry until staff scroll up;
// then it stays on the same entries while new ones arrive, until scrolled
// back down. Positions in the input are byte positions that always fall
// between UTF-8 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/log/log.hpp"

namespace engine::console {

class Console;

enum class ConsoleKey {
    Toggle,          // opens or closes the window
    Close,           // closes it (Escape)
    Submit,          // runs the input line (Enter)
    HistoryPrevious, // Up
    HistoryNext,     // Down
    Complete,        // Tab
    ScrollUp,        // Page Up: one page back
    ScrollDown,      // Page Down
    Backspace,
    Delete,
    CaretLeft,
    CaretRight,
    Home,
    End,
};

struct ConsoleWindowOptions {
    std::size_t pageLines = 20; // how far one ScrollUp/ScrollDown moves
};

class ConsoleWindowModel {
public:
    explicit ConsoleWindowModel(Console& console, ConsoleWindowOptions options = {});

    [[nodiscard]] bool IsOpen() const noexcept { return open_; }

    // Keys and typed text; everything but Toggle is ignored while closed.
    void OnKey(ConsoleKey key);
    // Typed characters (UTF-8), inserted at the caret. Line breaks and other
    // control characters are left out, and so is whatever would make the
    // line longer than the console runs (Console::MaxLineBytes).
    void OnText(std::string_view text);

    [[nodiscard]] const std::string& Input() const noexcept { return input_; }
    [[nodiscard]] std::size_t Caret() const noexcept { return caret_; }
    // The names the last Complete offered when more than one fit.
    [[nodiscard]] const std::vector<std::string>& Suggestions() const noexcept { return suggestions_; }

    // The last `rows` log entries in view, oldest first.
    [[nodiscard]] std::vector<LogEntry> VisibleLines(std::size_t rows) const;
    // How many entries below the view are newer (0: following the log).
    [[nodiscard]] std::size_t ScrollOffset() const;

private:
    void SetInput(std::string text);
    void Submit();
    void Recall(bool previous);
    void CompleteName();
    void Scroll(bool up);
    [[nodiscard]] std::size_t PreviousBoundary(std::size_t position) const noexcept;
    [[nodiscard]] std::size_t NextBoundary(std::size_t position) const noexcept;

    Ref<Console> console_;
    ConsoleWindowOptions options_;
    bool open_ = false;
    std::string input_;
    std::size_t caret_ = 0;
    std::vector<std::string> suggestions_;
    // History recall: the position in the history (its size when typing a
    // new line) and the line being typed before recalling started.
    std::size_t recall_ = 0;
    std::string draft_;
    // Scrolled up by offset_ entries when the log had written anchor_ entries.
    std::size_t offset_ = 0;
    std::uint64_t anchor_ = 0;
};

} // namespace engine::console
