// The console's command table: every registered command set's commands
// under their full names (command_name.hpp), with overloads told apart by
// how many arguments they take.
//
// Overloads of one name may not accept the same number of arguments;
// registering a set that would make a line ambiguous throws
// InvalidOperationError and changes nothing. A name is looked up exactly
// first, then ignoring letter case when only one name answers.
//
// Listing (FormatList), one block per command in order of full name, then
// of parameter count:
//   Screen.SetResolution [Static]
//   \tdescription: <text>                      (when it has one; several lines
//                                               start on a new line, each
//                                               indented by two tabs)
//   \tsignature: <int32> width, <int32> height  (when it has parameters)
//   \treturns: <float>                          (when it returns a value)
//   (an empty line)
// Instance commands show "[Instance] [<target mode>]" in place of "[Static]".
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/command.hpp"
#include "engine/console/command_set.hpp"

namespace engine::console {

class CommandRegistry {
public:
    struct Entry {
        std::string fullName;
        const Command* command = nullptr;
        const CommandSetInfo* set = nullptr;
    };

    template <CommandSetClass T>
    void Register() {
        Add(CommandSetOf<T>());
    }
    // A set that is registered already is left as it is.
    void Add(const CommandSetInfo& set);
    [[nodiscard]] bool Contains(const CommandSetInfo& set) const noexcept;

    // Builds the table again from the registered sets. Registering keeps
    // the table current; this is for callers that want it made afresh.
    void Rebuild();

    // The overloads of a name, or null when none (or, ignoring case, more
    // than one name) answers.
    [[nodiscard]] const std::vector<Entry>* Find(std::string_view name) const;
    // The overload of `name` that takes `argumentCount` arguments, or null.
    [[nodiscard]] const Entry* Match(std::string_view name, std::size_t argumentCount) const;
    // The overload of `name` that takes `argumentCount` arguments. Throws
    // CommandNotFoundError for an unknown name and CommandArgumentError
    // (parameter "arguments") when no overload takes that many.
    [[nodiscard]] const Entry& Select(std::string_view name, std::size_t argumentCount) const;

    // Every command, by full name then by parameter count.
    [[nodiscard]] std::vector<const Entry*> Sorted() const;
    // Every full name, sorted, each once.
    [[nodiscard]] std::vector<std::string> Names() const;
    [[nodiscard]] std::size_t CommandCount() const noexcept;

    [[nodiscard]] std::string FormatList() const;
    [[nodiscard]] static std::string FormatEntry(const Entry& entry);

private:
    using Table = std::map<std::string, std::vector<Entry>, std::less<>>;

    // The entries of `set` added to `table`; throws when an overload clashes.
    static void Insert(Table& table, const CommandSetInfo& set);

    std::vector<const CommandSetInfo*> sets_;
    Table table_;
    std::multimap<std::string, std::string, std::less<>> byFoldedName_;
};

} // namespace engine::console
