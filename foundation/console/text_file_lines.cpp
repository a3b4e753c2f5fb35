/*
 * Loads a whole file into memory and cuts it into lines in a single pass, after separate checks
 * that give a missing file, a missing folder and a folder in place of a file their own messages.
 */
#include "foundation/console/text_file_lines.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/errors.hpp"

namespace veltrane::extensions::console {

namespace fs = std::filesystem;

std::vector<std::string> ReadAllLines(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        // A bare file name has no parent path, so the current folder is checked instead.
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        throw FileSystemError(file.string(), fs::is_directory(folder, ec) ? "Could not find the file"
                                                                          : "Could not find a part of the path");
    }
    if (fs::is_directory(status)) throw FileSystemError(file.string(), "Is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FileSystemError(file.string(), std::string("Could not be opened: ") + std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FileSystemError(file.string(), "Could not be read");

    // The byte-order mark is three bytes long, so the first line starts after it.
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::vector<std::string> lines;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text, start, i - start);
        // Steps over the second half of "\r\n", which would otherwise add an empty line:
        // "a\r\n\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Only text after the last break is left here; an empty file gives no lines at all.
    if (start < text.size()) lines.emplace_back(text, start);
    return lines;
}

} // namespace veltrane::extensions::console
