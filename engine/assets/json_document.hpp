// A JSON file read with the line of every value kept, so that errors found
// long after parsing still point at the line to fix.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/value_type.hpp"

namespace engine {

class JsonDocument {
public:
    // Reads and parses a file; throws FileSystemError when it cannot be
    // read and ContentError (with line and column) when it is not JSON.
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
    void IndexLines(const std::unordered_map<std::string, int>& byPointer);

    std::string name_;
    Json root_;
    // Keyed by address: values below the root live on the heap and keep
    // their address when the document moves; the root itself does not.
    std::unordered_map<const Json*, int> lines_;
    int rootLine_ = 1;
};

} // namespace engine
