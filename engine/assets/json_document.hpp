// A JSON file read with the line of every value kept, so that errors found
// long after parsing still point at the line to fix.
//
// Content comes from outside the program, so the reader bounds what a file
// can cost: only a regular file of at most kMaxFileBytes is read (no FIFO,
// device or endless link), containers nest at most kMaxNestingDepth deep
// (deeper trees would overflow the stack of every recursive walk after
// it), no string is longer than kMaxStringBytes, and an object names each
// key once. Reading takes time and memory in proportion to the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/value_type.hpp"

namespace engine {

class JsonDocument {
public:
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
    static constexpr std::size_t kMaxNestingDepth = 128;
    static constexpr std::size_t kMaxStringBytes = std::size_t{1} << 20;

    // Reads and parses a file; throws FileSystemError when it cannot be
    // read (or is not a regular file, or is too large) and ContentError
    // (with line and column) when it is not JSON within the limits above.
    // `displayName` is the name used in messages (a path relative to the
    // content folder, say).
    static JsonDocument Load(const std::string& path, std::string displayName = {});
    // Parses text; `displayName` names it in messages.
    static JsonDocument Parse(std::string_view text, std::string displayName);

    [[nodiscard]] const Json& Root() const noexcept { return root_; }
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    // The line a value of this document starts on; 0 for values not in it.
    [[nodiscard]] int LineOf(const Json& value) const;

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

private:
    JsonDocument() = default;

    std::string name_;
    Json root_;
    // Keyed by address: values below the root live on the heap and keep
    // their address when the document moves; the root itself does not.
    std::unordered_map<const Json*, int> lines_;
    int rootLine_ = 1;
};

} // namespace engine
