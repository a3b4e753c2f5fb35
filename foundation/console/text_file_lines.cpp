#include "foundation/console/text_file_lines.hpp"

#include "foundation/errors.hpp"

namespace veltrane::extensions::console {

namespace fs = std::filesystem;

std::vector<std::string> SplitLines(std::string_view text) {
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::vector<std::string> lines;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string UnreadableReason(const fs::path& file, const engine::RegularFileRead& read) {
    if (read.status != engine::RegularFileStatus::NotFound) return read.Reason();
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return fs::is_directory(folder, ec) ? "Could not find the file" : "Could not find a part of the path";
}

std::vector<std::string> ReadAllLines(const fs::path& file, std::uintmax_t maxBytes) {
    const engine::RegularFileRead read = engine::ReadRegularFile(file, maxBytes);
    if (!read.Ok()) throw FileSystemError(file.string(), UnreadableReason(file, read));
    return SplitLines(read.text);
}

} // namespace veltrane::extensions::console
