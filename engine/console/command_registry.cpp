#include "engine/console/command_registry.hpp"
#include "engine/core/ascii.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/console/command_name.hpp"
#include "engine/console/console_errors.hpp"
#include "engine/core/errors.hpp"

namespace engine::console {

namespace {

std::string CountText(const Command& c) {
    if (c.takesRest) return fmt::format("{} or more", c.requiredCount);
    if (c.requiredCount == c.parameters.size()) return std::to_string(c.requiredCount);
    return fmt::format("{} to {}", c.requiredCount, c.parameters.size());
}

// Two ranges of counts meet when each begins no later than the other ends. For 1 to 2 and 2 to 3,
// both 1 <= 3 and 2 <= 2 hold, so a line with two arguments would fit both. A property's read (0)
// and write (1) do not meet, since 1 <= 0 is false.
bool Overlap(const Command& a, const Command& b) {
    return a.requiredCount <= b.MaxCount() && b.requiredCount <= a.MaxCount();
}

std::multimap<std::string, std::string, std::less<>> FoldNames(const std::map<std::string, std::vector<CommandRegistry::Entry>, std::less<>>& table) {
    std::multimap<std::string, std::string, std::less<>> folded;
    for (const auto& [name, entries] : table) folded.emplace(ascii::Lowered(name), name);
    return folded;
}

} // namespace

// A clash can throw after some commands are already in the table, so callers pass a table they can
// discard. Each command is added before the next is checked, so clashes within one set are found
// too.
void CommandRegistry::Insert(Table& table, const CommandSetInfo& set) {
    const std::vector<std::optional<std::string>> chain = set.PrefixChain();
    for (const Command& command : set.commands) {
        std::string fullName = FullCommandName(chain, command.name);
        std::vector<Entry>& overloads = table[fullName];
        for (const Entry& other : overloads)
            if (Overlap(*other.command, command))
                throw InvalidOperationError(fmt::format(
                    "Command \"{}\" is declared twice for the same number of arguments ({} in {}, {} in {})", fullName,
                    CountText(*other.command), other.set->typeName.empty() ? "a command set" : other.set->typeName,
                    CountText(command), set.typeName.empty() ? "a command set" : set.typeName));
        overloads.push_back({std::move(fullName), &command, &set});
    }
}

void CommandRegistry::Add(const CommandSetInfo& set) {
    if (Contains(set)) return;
    Table table = table_;
    Insert(table, set); // throws before anything changes
    sets_.push_back(&set);
    table_ = std::move(table);
    byFoldedName_ = FoldNames(table_);
}

// Sets are told apart by address, not by content.
bool CommandRegistry::Contains(const CommandSetInfo& set) const noexcept {
    return std::find(sets_.begin(), sets_.end(), &set) != sets_.end();
}

void CommandRegistry::Rebuild() {
    Table table;
    for (const CommandSetInfo* set : sets_) Insert(table, *set);
    table_ = std::move(table);
    byFoldedName_ = FoldNames(table_);
}

const std::vector<CommandRegistry::Entry>* CommandRegistry::Find(std::string_view name) const {
    if (auto it = table_.find(name); it != table_.end()) return &it->second;
    const auto [first, last] = byFoldedName_.equal_range(ascii::Lowered(name));
    if (first == last || std::next(first) != last) return nullptr;
    return &table_.find(first->second)->second;
}

const CommandRegistry::Entry* CommandRegistry::Match(std::string_view name, std::size_t argumentCount) const {
    if (const std::vector<Entry>* overloads = Find(name))
        for (const Entry& entry : *overloads)
            if (entry.command->Accepts(argumentCount)) return &entry;
    return nullptr;
}

const CommandRegistry::Entry& CommandRegistry::Select(std::string_view name, std::size_t argumentCount) const {
    if (const Entry* entry = Match(name, argumentCount)) return *entry;
    const std::vector<Entry>* overloads = Find(name);
    if (!overloads) throw CommandNotFoundError(std::string(name));
    std::vector<const Entry*> sorted;
    for (const Entry& entry : *overloads) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(),
              [](const Entry* a, const Entry* b) { return a->command->requiredCount < b->command->requiredCount; });
    std::string accepted;
    for (std::size_t i = 0; i < sorted.size(); ++i)
        accepted += (i == 0 ? "" : i + 1 == sorted.size() ? " or " : ", ") + CountText(*sorted[i]->command);
    const std::string& fullName = overloads->front().fullName;
    throw CommandArgumentError(fullName, "arguments",
                               fmt::format("takes {} argument(s), not {}; Console.Help {} shows how", accepted,
                                           argumentCount, fullName));
}

std::vector<const CommandRegistry::Entry*> CommandRegistry::Sorted() const {
    std::vector<const Entry*> all;
    for (const auto& [name, overloads] : table_)
        for (const Entry& entry : overloads) all.push_back(&entry);
    std::stable_sort(all.begin(), all.end(), [](const Entry* a, const Entry* b) {
        if (a->fullName != b->fullName) return a->fullName < b->fullName;
        return a->command->parameters.size() < b->command->parameters.size();
    });
    return all;
}

std::vector<std::string> CommandRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(table_.size());
    for (const auto& [name, overloads] : table_) names.push_back(name);
    return names;
}

// Counts overloads, not names, so a readable and writable property counts as two.
std::size_t CommandRegistry::CommandCount() const noexcept {
    std::size_t count = 0;
    for (const auto& [name, overloads] : table_) count += overloads.size();
    return count;
}

std::string CommandRegistry::FormatEntry(const Entry& entry) {
    const Command& c = *entry.command;
    std::string out = entry.fullName;
    out += c.isStatic ? " [Static]" : fmt::format(" [Instance] [{}]", EnumName(c.target));
    out += '\n';
    if (!c.description.empty()) {
        out += "\tdescription: ";
        if (c.description.find('\n') == std::string::npos) {
            out += c.description;
            out += '\n';
        } else {
            out += '\n';
            std::size_t start = 0;
            // The <= gives a trailing line break its own empty, indented line: for "a\n", start
            // goes 0, 2, 3 and two lines are written. At the last line find returns npos, which
            // std::min turns into the size, so start ends one past it and the loop stops.
            while (start <= c.description.size()) {
                const std::size_t end = std::min(c.description.find('\n', start), c.description.size());
                out += "\t\t";
                out.append(c.description, start, end - start);
                out += '\n';
                start = end + 1;
            }
        }
    }
    if (!c.parameters.empty()) {
        out += "\tsignature: ";
        for (std::size_t i = 0; i < c.parameters.size(); ++i)
            out += fmt::format("{}<{}> {}", i ? ", " : "", c.parameters[i].typeName, c.parameters[i].name);
        out += '\n';
    }
    if (!c.resultTypeName.empty()) out += fmt::format("\treturns: <{}>\n", c.resultTypeName);
    out += '\n';
    return out;
}

// Plain joining is enough, as each block ends with its own empty line.
std::string CommandRegistry::FormatList() const {
    std::string out;
    for (const Entry* entry : Sorted()) out += FormatEntry(*entry);
    return out;
}

} // namespace engine::console
