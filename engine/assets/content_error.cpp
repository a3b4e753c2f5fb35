/*
 * Builds the message of a content error from its parts and also keeps the parts.
 */
#include "engine/assets/content_error.hpp"

namespace engine {

namespace {
std::string Compose(const std::string& file, int line, const std::string& place, const std::string& problem) {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    text += ": ";
    if (!place.empty()) text += place + ": ";
    return text + problem;
}
} // namespace

// The base is initialized first, so Compose still sees the whole strings before the members below
// move them away.
ContentError::ContentError(std::string file, int line, std::string place, std::string problem)
    : FormatError(Compose(file, line, place, problem)),
      file_(std::move(file)),
      line_(line),
      place_(std::move(place)),
      problem_(std::move(problem)) {}

} // namespace engine
