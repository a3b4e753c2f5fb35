#include "engine/assets/json_document.hpp"

#include <iterator>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/content_error.hpp"
#include "engine/core/regular_file.hpp"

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

// A piece of the file quoted in a message: short, and printable whatever
// the file holds.
std::string Quote(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
        else out += fmt::format("\\x{:02x}", c);
    }
    if (text.size() > kShown) out += "...";
    return out;
}

// Builds the tree bottom-up: a container is filled while it is open and
// moved into its parent when it closes, so nothing is searched for again.
// The line of every value is noted in the order the values start, which is
// the order a depth-first walk of the finished tree meets them.
class TreeBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    TreeBuilder(Json& root, const Position& position, std::vector<int>& lines, const std::string& name)
        : root_(root), position_(position), lines_(lines), name_(name) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)); }
    bool string(string_t& v) {
        CheckLength(v, "a string");
        return Put(Json(std::move(v)));
    }
    bool binary(binary_t&) { return Put(Json(nullptr)); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& k) {
        CheckLength(k, "a key");
        Container& top = open_.back();
        if (!top.keys.insert(k).second)
            throw ContentError(name_, position_.tokenLine, "", fmt::format("the key '{}' is written twice in one object", Quote(k)));
        top.key = std::move(k);
        top.keyLine = position_.tokenLine;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // The library's text opens with its own error code and position; keep the reason.
        if (auto at = what.find(" - "); at != std::string::npos) what = what.substr(at + 3);
        else if (what.starts_with("[json.exception.")) what = what.substr(what.find("] ") + 2);
        if (auto near = what.find("; last read: "); near != std::string::npos) what.resize(near);
        throw ContentError(name_, position_.line, fmt::format("column {}", position_.column),
                           fmt::format("not valid JSON: {}{}", what, token.empty() ? "" : " (near '" + Quote(token) + "')"));
    }

private:
    struct Container {
        Json value;
        std::string key;
        int keyLine = 0;
        std::unordered_set<std::string> keys; // objects: every key so far
    };

    void CheckLength(const std::string& text, std::string_view what) const {
        if (text.size() > JsonDocument::kMaxStringBytes)
            throw ContentError(name_, position_.tokenLine, "",
                               fmt::format("{} of {} bytes is longer than the limit of {} bytes", what, text.size(),
                                           JsonDocument::kMaxStringBytes));
    }

    // The line of the value about to be placed: its key's line in an object.
    [[nodiscard]] int LineHere() const {
        return !open_.empty() && open_.back().value.is_object() ? open_.back().keyLine : position_.tokenLine;
    }

    bool Open(Json container) {
        if (open_.size() >= JsonDocument::kMaxNestingDepth)
            throw ContentError(name_, position_.tokenLine, "",
                               fmt::format("lists and objects are nested more than {} deep", JsonDocument::kMaxNestingDepth));
        lines_.push_back(LineHere());
        open_.push_back({std::move(container), {}, 0, {}});
        return true;
    }

    bool Close() {
        Json done = std::move(open_.back().value);
        open_.pop_back();
        Place(std::move(done));
        return true;
    }

    bool Put(Json value) {
        lines_.push_back(LineHere());
        Place(std::move(value));
        return true;
    }

    void Place(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return;
        }
        Json& parent = open_.back().value;
        if (parent.is_object()) {
            // The key is known to be new: append without the map's linear search.
            auto& entries = static_cast<Json::object_t::Container&>(parent.get_ref<Json::object_t&>());
            entries.emplace_back(std::move(open_.back().key), std::move(value));
        } else {
            parent.get_ref<Json::array_t&>().push_back(std::move(value));
        }
    }

    Json& root_;
    const Position& position_;
    std::vector<int>& lines_;
    const std::string& name_;
    std::vector<Container> open_;
};

// Hands out the noted lines in depth-first order; the depth is bounded by
// the reader, so recursion is safe here.
void IndexLines(const Json& value, const std::vector<int>& lines, std::size_t& next,
                std::unordered_map<const Json*, int>& out) {
    if (next < lines.size()) out[&value] = lines[next];
    ++next;
    if (value.is_object()) {
        for (const auto& entry : value.items()) IndexLines(entry.value(), lines, next, out);
    } else if (value.is_array()) {
        for (const Json& element : value) IndexLines(element, lines, next, out);
    }
}

} // namespace

JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::Load(const std::string& path, std::string displayName) {
    std::string name = displayName.empty() ? path : std::move(displayName);
    const RegularFileRead read = ReadRegularFile(path, kMaxFileBytes);
    if (!read.Ok()) throw FileSystemError(name, read.Reason());
    return Parse(read.text, std::move(name));
}

JsonDocument JsonDocument::Parse(std::string_view text, std::string displayName) {
    JsonDocument doc;
    doc.name_ = std::move(displayName);
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw ContentError(doc.name_, 0, "", "the file is empty");
    Position position;
    std::vector<int> lines;
    TreeBuilder builder(doc.root_, position, lines, doc.name_);
    CountingIterator first(text.data(), &position), last(text.data() + text.size(), &position);
    Json::sax_parse(first, last, &builder);
    std::size_t next = 0;
    IndexLines(doc.root_, lines, next, doc.lines_);
    if (!lines.empty()) doc.rootLine_ = lines.front();
    doc.lines_.erase(&doc.root_);
    return doc;
}

// Looks up by address, so pass a reference into this document: a copy of a value gives 0.
int JsonDocument::LineOf(const Json& value) const {
    if (&value == &root_) return rootLine_;
    auto it = lines_.find(&value);
    return it == lines_.end() ? 0 : it->second;
}

} // namespace engine
