/*
 * Parses JSON text into a tree and remembers the line of each value. Characters pass through an
 * iterator that counts lines into a shared Position; the recorder takes the parser's events,
 * builds the tree and files each line under a JSON pointer. When the tree is complete, a walk
 * turns the pointers into node addresses, which LineOf looks up. That step has to come last,
 * because nodes move while their containers are still growing.
 */
#include "engine/assets/json_document.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/content_error.hpp"

namespace engine {

namespace {

// Where the parser is. The line kept is that of the last character that was
// not white space: when the parser reports a value it has read at most one
// character past it.
struct Position {
    // Position of the last character read; column is 0 just after a line break, so a line's first
    // character is column 1.
    int line = 1;
    int column = 0;
    int tokenLine = 1;
};

// All copies advance the same Position, so the count is right only if each character is stepped
// over once, by one copy.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator() = default;
    CountingIterator(const char* p, Position* position) : p_(p), position_(position) {}

    reference operator*() const { return *p_; }
    CountingIterator& operator++() {
        const char c = *p_;
        if (c == '\n') {
            ++position_->line;
            position_->column = 0;
        } else {
            // Columns count bytes: a two-byte UTF-8 character adds 2.
            ++position_->column;
            if (c != ' ' && c != '\t' && c != '\r') position_->tokenLine = position_->line;
        }
        ++p_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.p_ == b.p_; }

private:
    const char* p_ = nullptr;
    Position* position_ = nullptr;
};

// Escapes a key as JSON pointers require: "a/b" becomes "a~1b". Unescaped, it would read as key
// "b" inside "a", and Put would look up the wrong container.
std::string EscapeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Builds the tree as the library's own reader would, noting the line of each
// value under its JSON pointer. Containers are found again from the root by
// pointer, because their addresses move while siblings are added.
class LineRecorder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    LineRecorder(Json& root, const Position& position, std::unordered_map<std::string, int>& lines, const std::string& name)
        : root_(root), position_(position), lines_(lines), name_(name) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)); }
    bool string(string_t& v) { return Put(Json(v)); }
    bool binary(binary_t&) { return Put(Json(nullptr)); }
    bool start_object(std::size_t) {
        Put(Json::object());
        // Put has just set lastPointer_ to the new container's own pointer, so it must run before
        // this push.
        open_.push_back({lastPointer_, true, 0, {}, 0});
        return true;
    }
    bool key(string_t& k) {
        open_.back().key = k;
        // Taken now because the value may start on a later line; an object member is therefore
        // reported at the line of its key.
        open_.back().keyLine = position_.tokenLine;
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Put(Json::array());
        open_.push_back({lastPointer_, false, 0, {}, 0});
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // The library's text opens with its own error code and position; keep the reason.
        if (auto at = what.find(" - "); at != std::string::npos) what = what.substr(at + 3);
        // Throwing ends the parse at once and passes through Parse to its caller, so the result of
        // sax_parse needs no check.
        throw ContentError(name_, position_.line, fmt::format("column {}", position_.column),
                           fmt::format("not valid JSON: {}{}", what, token.empty() ? "" : " (near '" + token + "')"));
    }

private:
    struct Container {
        std::string pointer;
        bool object;
        std::size_t nextIndex;
        std::string key;
        int keyLine;
    };

    // Stores a value in the innermost open container, or as the root when none is open, and leaves
    // its pointer in lastPointer_ for the start_ methods.
    bool Put(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            lastPointer_.clear();
            lines_[lastPointer_] = position_.tokenLine;
            return true;
        }
        Container& top = open_.back();
        Json& parent = top.pointer.empty() ? root_ : root_.at(Json::json_pointer(top.pointer));
        if (top.object) {
            lastPointer_ = top.pointer + "/" + EscapeKey(top.key);
            // A repeated key overwrites both the value and its line, so the last one wins.
            lines_[lastPointer_] = top.keyLine;
            parent[top.key] = std::move(value);
        } else {
            // The third element of "/fields/list" gets "/fields/list/2".
            lastPointer_ = top.pointer + "/" + std::to_string(top.nextIndex++);
            lines_[lastPointer_] = position_.tokenLine;
            parent.push_back(std::move(value));
        }
        return true;
    }

    Json& root_;
    const Position& position_;
    std::unordered_map<std::string, int>& lines_;
    const std::string& name_;
    std::vector<Container> open_;
    std::string lastPointer_;
};

// Rebuilds each pointer exactly as Put did, so both must change together: in {"a/b": [7]} the 7 is
// "/a~1b/0" in both. Pointers left over from an overwritten value are never visited.
void Walk(const Json& value, const std::string& pointer, const std::unordered_map<std::string, int>& byPointer,
          std::unordered_map<const Json*, int>& out) {
    if (auto it = byPointer.find(pointer); it != byPointer.end()) out[&value] = it->second;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) Walk(it.value(), pointer + "/" + EscapeKey(it.key()), byPointer, out);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) Walk(value[i], pointer + "/" + std::to_string(i), byPointer, out);
    }
}

} // namespace

JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::Load(const std::string& path, std::string displayName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileSystemError(path, "cannot be opened for reading");
    std::ostringstream text;
    // For an empty file this sets the fail bit of `text`, not of `in`, so the check below passes
    // and Parse reports the empty file.
    text << in.rdbuf();
    if (in.bad()) throw FileSystemError(path, "could not be read");
    return Parse(text.str(), displayName.empty() ? path : std::move(displayName));
}

JsonDocument JsonDocument::Parse(std::string_view text, std::string displayName) {
    JsonDocument doc;
    doc.name_ = std::move(displayName);
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw ContentError(doc.name_, 0, "", "the file is empty");
    Position position;
    std::unordered_map<std::string, int> byPointer;
    LineRecorder recorder(doc.root_, position, byPointer, doc.name_);
    CountingIterator first(text.data(), &position), last(text.data() + text.size(), &position);
    Json::sax_parse(first, last, &recorder);
    doc.IndexLines(byPointer);
    return doc;
}

void JsonDocument::IndexLines(const std::unordered_map<std::string, int>& byPointer) {
    lines_.clear();
    Walk(root_, "", byPointer, lines_);
    if (auto it = byPointer.find(""); it != byPointer.end()) rootLine_ = it->second;
    // Walk entered the root as well, but its address changes when the document moves; rootLine_
    // stands in for it.
    lines_.erase(&root_);
}

// Looks up by address, so pass a reference into this document: a copy of a value gives 0.
int JsonDocument::LineOf(const Json& value) const {
    if (&value == &root_) return rootLine_;
    auto it = lines_.find(&value);
    return it == lines_.end() ? 0 : it->second;
}

} // namespace engine
