// Regular expressions typed by people (console searches, name filters),
// matched with RE2: matching takes time linear in the text and the compiled
// form has a fixed memory budget, whatever the pattern, so no pattern can
// overflow the stack or hang the frame loop the way a backtracking engine
// can ("(.*)*X", thousands of nested groups). RE2 refuses repetition
// counts above 1000 (multiplied through nesting) and programs beyond its
// memory budget.
//
// The syntax is RE2's: Perl's without backreferences and look-around
// assertions; the text and the pattern are UTF-8. Matching is always case
// sensitive unless the pattern says "(?i)".
//
//   const RegularExpression crabs("^Crab[0-9]+$", "searchTerm");
//   crabs.Search("Crab12");   // true
//
// Every pattern of ours that comes from outside the program goes through
// this type; fixed patterns in tests may use anything.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace veltrane::extensions {

class RegularExpression {
public:
    // Compiles `pattern`. A pattern RE2 cannot take (bad syntax, a feature
    // it lacks, too large for its memory budget) throws ArgumentError naming
    // `parameterName`, with the pattern and RE2's reason in the message.
    RegularExpression(std::string_view pattern, std::string parameterName);
    ~RegularExpression();
    RegularExpression(RegularExpression&&) noexcept;
    RegularExpression& operator=(RegularExpression&&) noexcept;
    RegularExpression(const RegularExpression&) = delete;
    RegularExpression& operator=(const RegularExpression&) = delete;

    // Whether the pattern matches somewhere in `text`.
    [[nodiscard]] bool Search(std::string_view text) const;

private:
    std::unique_ptr<re2::RE2> compiled_;
};

} // namespace veltrane::extensions
