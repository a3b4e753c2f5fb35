// The error of a bad content file: names the file, the line, the place in
// the file's structure and the field, then what was wrong.
//
//   content/scenes/main.json:42: Reef/GameLoop (GameLoop) field 'Seed':
//   expects a whole number, got string "abc"
#pragma once

#include <string>

#include "engine/core/errors.hpp"

namespace engine {

class ContentError : public FormatError {
public:
    ContentError(std::string file, int line, std::string place, std::string problem);

    [[nodiscard]] const std::string& File() const noexcept { return file_; }
    // 1-based; 0 when the problem is the file as a whole.
    [[nodiscard]] int Line() const noexcept { return line_; }
    // Where in the file: object path, component and field.
    [[nodiscard]] const std::string& Place() const noexcept { return place_; }
    [[nodiscard]] const std::string& Problem() const noexcept { return problem_; }

private:
    std::string file_;
    int line_;
    std::string place_;
    std::string problem_;
};

} // namespace engine
