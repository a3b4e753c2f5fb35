#include "foundation/text/regular_expression.hpp"

#include <re2/re2.h>

#include <fmt/format.h>

#include "engine/core/shown_text.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions {

namespace {

// How much of the part of a pattern RE2 complains about is quoted.
constexpr std::size_t kShownFragmentBytes = 64;

re2::RE2::Options PatternOptions() {
    re2::RE2::Options options;
    options.set_log_errors(false);   // the error goes to the caller instead of standard error
    options.set_never_capture(true); // only whether it matches is asked
    return options;
}

// RE2's reason in words of our own: its own text quotes the rest of the
// pattern from the fault on, which may be most of a huge pattern.
std::string_view CompileErrorReason(re2::RE2::ErrorCode code) noexcept {
    switch (code) {
    case re2::RE2::NoError: break;
    case re2::RE2::ErrorInternal: break;
    case re2::RE2::ErrorBadEscape: return "a bad escape sequence";
    case re2::RE2::ErrorBadCharClass: return "a bad character class";
    case re2::RE2::ErrorBadCharRange: return "a bad range in a character class";
    case re2::RE2::ErrorMissingBracket: return "a [ that is never closed";
    case re2::RE2::ErrorMissingParen: return "a ( that is never closed";
    case re2::RE2::ErrorUnexpectedParen: return "a ) that closes nothing";
    case re2::RE2::ErrorTrailingBackslash: return "a backslash at the end";
    case re2::RE2::ErrorRepeatArgument: return "a repetition with nothing to repeat";
    case re2::RE2::ErrorRepeatSize: return "a repetition count above 1000 (counts of nested repetitions multiply)";
    case re2::RE2::ErrorRepeatOp: return "a bad repetition operator";
    case re2::RE2::ErrorBadPerlOp: return "an operator RE2 does not have (no backreferences or look-around)";
    case re2::RE2::ErrorBadUTF8: return "bytes that are not UTF-8";
    case re2::RE2::ErrorBadNamedCapture: return "a bad group name";
    case re2::RE2::ErrorPatternTooLarge: return "it is too large for the matcher's memory budget";
    }
    return "RE2 could not compile it";
}

} // namespace

RegularExpression::RegularExpression(std::string_view pattern, std::string parameterName)
    : compiled_(std::make_unique<re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), PatternOptions())) {
    if (compiled_->ok()) return;
    std::string message = fmt::format("The regular expression {} cannot be used: {}", engine::QuotedText(pattern),
                                      CompileErrorReason(compiled_->error_code()));
    if (!compiled_->error_arg().empty())
        message += fmt::format(" (at {})", engine::QuotedText(compiled_->error_arg(), kShownFragmentBytes));
    throw ArgumentError(message, std::move(parameterName));
}

RegularExpression::~RegularExpression() = default;
RegularExpression::RegularExpression(RegularExpression&&) noexcept = default;
RegularExpression& RegularExpression::operator=(RegularExpression&&) noexcept = default;

bool RegularExpression::Search(std::string_view text) const {
    return re2::RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *compiled_);
}

} // namespace veltrane::extensions
