#include "engine/console/console_window_model.hpp"

#include <algorithm>

#include "engine/console/console.hpp"
#include "engine/core/errors.hpp"

namespace engine::console {

namespace {

bool IsContinuationByte(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Shortens the first name against each name in turn: "Scene.Get" and "Scene.Find" leave "Scene.".
// The list must not be empty, because front() is read first.
std::string CommonPrefix(const std::vector<std::string>& names) {
    std::string prefix = names.front();
    for (const std::string& name : names) {
        std::size_t n = 0;
        while (n < prefix.size() && n < name.size() && prefix[n] == name[n]) ++n;
        prefix.resize(n);
    }
    // Never end inside a UTF-8 character.
    while (!prefix.empty() && IsContinuationByte(prefix.back())) prefix.pop_back();
    // The loop above strips continuation bytes only, so the lead byte they belonged to (0xC3 of
    // "é") is dropped here. ASCII bytes never have both top bits set and stay.
    if (!prefix.empty() && (static_cast<unsigned char>(prefix.back()) & 0xC0) == 0xC0) prefix.pop_back();
    return prefix;
}

} // namespace

ConsoleWindowModel::ConsoleWindowModel(Console& console, ConsoleWindowOptions options)
    : console_(console), options_(options) {
    // With a page of 0 lines, scrolling could never move.
    if (options_.pageLines == 0) throw ArgumentOutOfRangeError("pageLines", "0");
    // A position equal to the history's size means no line is being recalled.
    recall_ = console.History().Size();
}

void ConsoleWindowModel::OnKey(ConsoleKey key) {
    // Handled before the open check, since it must work while closed. Closing leaves the input,
    // caret and scroll position as they are.
    if (key == ConsoleKey::Toggle) {
        open_ = !open_;
        return;
    }
    if (!open_) return;
    switch (key) {
    case ConsoleKey::Toggle: break;
    case ConsoleKey::Close: open_ = false; break;
    case ConsoleKey::Submit: Submit(); break;
    case ConsoleKey::HistoryPrevious: Recall(true); break;
    case ConsoleKey::HistoryNext: Recall(false); break;
    case ConsoleKey::Complete: CompleteName(); break;
    case ConsoleKey::ScrollUp: Scroll(true); break;
    case ConsoleKey::ScrollDown: Scroll(false); break;
    case ConsoleKey::Backspace:
        if (caret_ > 0) {
            // Steps back over a whole character: after "aé" the caret goes from 3 to 1 and two
            // bytes are erased.
            const std::size_t from = PreviousBoundary(caret_);
            input_.erase(from, caret_ - from);
            caret_ = from;
        }
        break;
    case ConsoleKey::Delete:
        if (caret_ < input_.size()) input_.erase(caret_, NextBoundary(caret_) - caret_);
        break;
    case ConsoleKey::CaretLeft: caret_ = PreviousBoundary(caret_); break;
    case ConsoleKey::CaretRight: caret_ = NextBoundary(caret_); break;
    case ConsoleKey::Home: caret_ = 0; break;
    case ConsoleKey::End: caret_ = input_.size(); break;
    }
}

void ConsoleWindowModel::OnText(std::string_view text) {
    if (!open_) return;
    std::string typed;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) typed += c;
    // A key held down for hours (an unattended keyboard) must not grow the
    // line the window lays out every frame: nothing beyond what runs.
    const Console* console = console_.Get();
    const std::size_t limit = console ? console->MaxLineBytes() : 0;
    const std::size_t room = limit > input_.size() ? limit - input_.size() : 0;
    if (typed.size() > room) {
        // Cut before the character that does not fit whole.
        std::size_t keep = room;
        while (keep > 0 && IsContinuationByte(typed[keep])) --keep;
        typed.resize(keep);
    }
    input_.insert(caret_, typed);
    caret_ += typed.size();
}

void ConsoleWindowModel::SetInput(std::string text) {
    input_ = std::move(text);
    caret_ = input_.size();
}

void ConsoleWindowModel::Submit() {
    Console* console = console_.Get();
    const std::string line = std::move(input_);
    // The window's state is reset before the line runs, so it is already clean if the command
    // throws or reads it.
    SetInput({});
    suggestions_.clear();
    draft_.clear();
    offset_ = 0;
    if (!console) return;
    console->Submit(line);
    // Read after the submit, because running the line can change the history's size.
    recall_ = console->History().Size();
}

void ConsoleWindowModel::Recall(bool previous) {
    Console* console = console_.Get();
    if (!console) return;
    const auto& lines = console->History().Lines();
    // The history may have become shorter since the last recall; clamping keeps the index valid.
    recall_ = std::min(recall_, lines.size());
    if (previous) {
        if (recall_ == 0) return;
        if (recall_ == lines.size()) draft_ = input_;
        --recall_;
        SetInput(lines[recall_]);
    } else {
        if (recall_ >= lines.size()) return;
        ++recall_;
        SetInput(recall_ == lines.size() ? draft_ : lines[recall_]);
    }
}

void ConsoleWindowModel::CompleteName() {
    Console* console = console_.Get();
    if (!console) return;
    std::vector<std::string> names = console->Complete(input_);
    suggestions_.clear();
    if (names.empty()) return;
    if (names.size() == 1) {
        SetInput(names.front() + " ");
        return;
    }
    const std::string prefix = CommonPrefix(names);
    // Leading blanks are not counted as typed. For "  Sc" the typed length is 2, so a common
    // prefix "Scene." replaces the whole input, blanks included. A prefix that is no longer than
    // the typed part leaves the input alone and only the suggestions change.
    const std::size_t start = input_.find_first_not_of(" \t");
    const std::size_t typedLength = start == std::string::npos ? 0 : input_.size() - start;
    if (prefix.size() > typedLength) SetInput(prefix);
    suggestions_ = std::move(names);
}

// With 50 entries and pages of 20, the furthest offset is 30: scrolling up gives 20, then 30;
// scrolling down gives 10, then 0.
void ConsoleWindowModel::Scroll(bool up) {
    const Console* console = console_.Get();
    if (!console) return;
    const std::size_t current = ScrollOffset();
    const std::size_t kept = console->Log().Size();
    const std::size_t furthest = kept > options_.pageLines ? kept - options_.pageLines : 0;
    offset_ = up ? std::min(current + options_.pageLines, furthest)
                 : (current > options_.pageLines ? current - options_.pageLines : 0);
    // The new offset already includes entries that arrived since the old anchor, so the anchor
    // must move too or they would count twice.
    anchor_ = console->Log().TotalWritten();
}

// Adds what was logged since the anchor: offset 20 set at 100 written is 25 once 105 are written,
// which holds the view on the same entries. Offset 0 is left at 0 so that the view follows the
// log.
std::size_t ConsoleWindowModel::ScrollOffset() const {
    const Console* console = console_.Get();
    if (!console || offset_ == 0) return 0;
    const std::uint64_t since = console->Log().TotalWritten() - anchor_;
    return std::min<std::size_t>(offset_ + since, console->Log().Size());
}

std::vector<LogEntry> ConsoleWindowModel::VisibleLines(std::size_t rows) const {
    const Console* console = console_.Get();
    if (!console) return {};
    std::vector<LogEntry> entries = console->Log().Entries();
    // With 50 entries, an offset of 20 and 10 rows, end is 30 and begin is 20, giving entries 20
    // to 29. Both std::min calls keep the unsigned subtractions from wrapping.
    const std::size_t end = entries.size() - std::min(ScrollOffset(), entries.size());
    const std::size_t begin = end - std::min(rows, end);
    // Moving is fine here, as entries is a local vector that is discarded on return.
    return {std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(begin)),
            std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(end))};
}

std::size_t ConsoleWindowModel::PreviousBoundary(std::size_t position) const noexcept {
    if (position == 0) return 0;
    --position;
    while (position > 0 && IsContinuationByte(input_[position])) --position;
    return position;
}

std::size_t ConsoleWindowModel::NextBoundary(std::size_t position) const noexcept {
    if (position >= input_.size()) return input_.size();
    ++position;
    while (position < input_.size() && IsContinuationByte(input_[position])) ++position;
    return position;
}

} // namespace engine::console
