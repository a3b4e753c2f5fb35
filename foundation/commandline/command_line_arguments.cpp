#include "foundation/commandline/command_line_arguments.hpp"
#include "engine/core/ascii.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/console/console.hpp"
#include "engine/log/log.hpp"

namespace veltrane {

namespace {

bool SameSwitch(std::string_view a, std::string_view b) noexcept { return engine::ascii::EqualsIgnoreCase(a, b); }

// Only the first character decides, so "-5" counts as a switch and an empty argument as a value.
bool IsSwitch(std::string_view argument) noexcept { return argument.starts_with('-'); }

// A null entry becomes an empty string, since building a std::string from a null pointer is
// undefined; the positions of the others stay the same.
std::vector<std::string> FromArgv(int argc, const char* const* argv) {
    std::vector<std::string> out;
    for (int i = 0; i < argc; ++i) out.emplace_back(argv[i] ? argv[i] : "");
    return out;
}

} // namespace

CommandLineArguments::CommandLineArguments(std::vector<std::string> processArguments)
    : processArguments_(std::move(processArguments)) {}

CommandLineArguments::CommandLineArguments(int argc, const char* const* argv)
    : CommandLineArguments(FromArgv(argc, argv)) {}

CommandLineArguments& CommandLineArguments::Process() {
    // Built on the first call and shared from then on. The flag is cleared here because it
    // defaults to true for ordinary readers, which get their arguments in the constructor.
    static CommandLineArguments process = [] {
        CommandLineArguments reader;
        reader.processArgumentsGiven_ = false;
        return reader;
    }();
    return process;
}

void CommandLineArguments::SetProcessArguments(int argc, const char* const* argv) {
    CommandLineArguments& process = Process();
    if (process.processArgumentsGiven_)
        throw InvalidOperationError("The process's command line arguments were set already");
    // After a first lookup the appended flag is set, so arguments stored now would not be picked
    // up by later lookups. AddArguments does not set that flag and may come before this call.
    if (process.environmentArgsAdded_)
        throw InvalidOperationError("The command line was read before the process's arguments were set");
    process.processArguments_ = FromArgv(argc, argv);
    process.processArgumentsGiven_ = true;
}

// The span must not view this reader's own list, because the insertion may reallocate the storage
// it is reading from. Arguments added before the first lookup precede the process's own and so
// take priority.
void CommandLineArguments::AddArguments(std::span<const std::string> arguments) {
    arguments_.insert(arguments_.end(), arguments.begin(), arguments.end());
}

void CommandLineArguments::AddEnvironmentArgs() {
    arguments_.insert(arguments_.end(), processArguments_.begin(), processArguments_.end());
    // Also set after a direct call, so that the next lookup does not append the same arguments a
    // second time.
    environmentArgsAdded_ = true;
}

void CommandLineArguments::AddEnvironmentArgsOnce() {
    if (!environmentArgsAdded_) AddEnvironmentArgs();
}

std::string_view CommandLineArguments::WithoutSurroundingQuotes(std::string_view value) noexcept {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

void CommandLineArguments::LogArguments() const {
    engine::Log::Info(fmt::format("{} command line arguments", arguments_.size()));
    bool consoleLines = false;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        // Every console line given with -Exec (its values run up to the next
        // switch) may carry a secret, the lock screen's passcode: it is shown
        // as the console shows it, or not at all before a console exists.
        if (IsSwitch(arguments_[i])) consoleLines = SameSwitch(arguments_[i], "-Exec");
        std::string shown = arguments_[i];
        if (consoleLines && !IsSwitch(arguments_[i])) {
            const engine::console::Console* console = engine::console::Console::Instance();
            shown = console ? console->MaskCommandLine(WithoutSurroundingQuotes(arguments_[i])) : "***";
        }
        engine::Log::Info(fmt::format("[{}]\t{}", i, shown));
    }
}

// Compares every argument, values included, so a value equal to argName also counts. With "-Exec"
// in the list, "-exec" is not present here although ReadArgValue would find it.
bool CommandLineArguments::IsArgumentPresent(std::string_view argName) {
    AddEnvironmentArgsOnce();
    return std::find(arguments_.begin(), arguments_.end(), argName) != arguments_.end();
}

std::string CommandLineArguments::ReadArgValue(std::string_view argName, bool enforceValueType) {
    AddEnvironmentArgsOnce();
    bool skippedBadValue = false;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        if (!SameSwitch(arguments_[i], argName)) continue;
        if (i + 1 >= arguments_.size())
            throw RangeError(fmt::format("Argument \"{}\" is the last argument and has no value after it", argName));
        const std::string& next = arguments_[i + 1];
        if (enforceValueType && IsSwitch(next)) {
            skippedBadValue = true;
            continue;
        }
        return next;
    }
    if (skippedBadValue)
        throw CommandLineArgumentNotValidException(
            fmt::format("Argument \"{}\" was skipped as it did a valid value following it", argName));
    throw CommandLineArgumentNotFoundException::ForArgument(argName);
}

std::vector<std::string> CommandLineArguments::ReadArgValues(std::string_view argName, int count,
                                                             bool enforceValueType) {
    if (count < 0) throw ArgumentOutOfRangeError("count", std::to_string(count));
    AddEnvironmentArgsOnce();
    const auto wanted = static_cast<std::size_t>(count);
    bool skippedBadValue = false;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        if (!SameSwitch(arguments_[i], argName)) continue;
        if (i + wanted >= arguments_.size())
            throw RangeError(fmt::format("Argument \"{}\" is followed by {} arguments, fewer than the {} it needs", argName,
                                         arguments_.size() - i - 1, count));
        const auto first = arguments_.begin() + static_cast<std::ptrdiff_t>(i + 1);
        const auto last = first + static_cast<std::ptrdiff_t>(wanted);
        if (enforceValueType && std::any_of(first, last, [](const std::string& a) { return IsSwitch(a); })) {
            skippedBadValue = true;
            continue;
        }
        return std::vector<std::string>(first, last);
    }
    if (skippedBadValue)
        throw CommandLineArgumentNotValidException(fmt::format(
            "Argument \"{}\" was skipped as it did not have {} valid values following it", argName, count));
    throw CommandLineArgumentNotFoundException::ForArgument(argName);
}

// The process's arguments are appended here, before any iterator exists; begin() only searches.
// The sequence holds a pointer to the list, not a copy.
CommandLineArguments::ArgValueSequence CommandLineArguments::ReadArgValues(std::string_view argName) {
    AddEnvironmentArgsOnce();
    return ArgValueSequence(arguments_, std::string(argName));
}

// Searches afresh on every call. A switch in last place gives an iterator already at the end, so
// the loop sees no values and no RangeError is thrown.
CommandLineArguments::ArgValueSequence::iterator CommandLineArguments::ArgValueSequence::begin() const {
    const auto& arguments = *arguments_;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (SameSwitch(arguments[i], argName_)) return iterator(arguments_, argName_, i + 1);
    throw CommandLineArgumentNotFoundException::ForArgument(argName_);
}

CommandLineArguments::ArgValueSequence::iterator::iterator(const std::vector<std::string>* arguments,
                                                          std::string argName, std::size_t index)
    : arguments_(arguments), argName_(std::move(argName)), index_(index) {
    // Needed for "-p -p a": the starting index lands on the second "-p", which AtEnd would
    // otherwise take for the end of the values.
    SkipRepeatedSwitch();
}

bool CommandLineArguments::ArgValueSequence::iterator::AtEnd() const noexcept {
    // The tests run in this order so that neither a default-constructed iterator nor an index past
    // the list is dereferenced. For "-p a -P b -q c" the walk gives a and b, then ends at "-q".
    return arguments_ == nullptr || index_ >= arguments_->size() || IsSwitch((*arguments_)[index_]);
}

void CommandLineArguments::ArgValueSequence::iterator::SkipRepeatedSwitch() {
    while (index_ < arguments_->size() && SameSwitch((*arguments_)[index_], argName_)) ++index_;
}

CommandLineArguments::ArgValueSequence::iterator& CommandLineArguments::ArgValueSequence::iterator::operator++() {
    // Must not be called at the end: from a closing "-q" it would step on to that switch's value
    // and the walk would resume.
    ++index_;
    SkipRepeatedSwitch();
    return *this;
}

} // namespace veltrane
