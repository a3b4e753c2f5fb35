// The console's reader of time spans, in the standard invariant syntax:
// white space, an optional sign, then either a whole number of days ("3")
// or [days.]hours:minutes[:seconds[.fraction]] ("1.02:30", "00:00:01.5"),
// then white space. Hours go to 23, minutes and seconds to 59, the fraction
// has one to seven digits.
//
// Text that does not fit throws ParserInputError whose message is the
// reason, then "\nString <text> could not be parsed, format examples:" and
// the examples " - dd", " - dd:hh", " - dd:hh:mm", " - dd:hh:mm:ss" and
// " - dd:hh:mm:ss.milliseconds", one per line.
#pragma once

#include <string>
#include <string_view>

#include "engine/console/argument_readers.hpp"

namespace veltrane::extensions::console {

struct TimeSpanParser {
    [[nodiscard]] static engine::console::TimeSpan Parse(std::string_view text);
    // Makes it the reader of every time span and duration argument.
    static void Install(engine::console::ArgumentReaders& readers);
};

} // namespace veltrane::extensions::console
