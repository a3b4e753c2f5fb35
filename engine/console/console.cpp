#include "engine/console/console.hpp"
#include "engine/core/ascii.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/console/command_line_parser.hpp"
#include "engine/console/console_commands.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/shown_text.hpp"
#include "engine/log/log.hpp"

namespace engine::console {

namespace {

Console* current = nullptr;

// Counts one level of lines running lines for as long as it lives.
class NestingScope {
public:
    NestingScope(int& nesting, int limit) : nesting_(nesting) {
        // The check comes before the increment, and a constructor that throws runs no destructor,
        // so a refused line leaves the count as it was. With a limit of 32, counts 0 to 31 pass
        // and the 33rd nested line throws.
        if (nesting_ >= limit)
            throw InvalidOperationError(fmt::format(
                "Commands are nested more than {} deep; a script or command probably runs itself", limit));
        ++nesting_;
    }
    ~NestingScope() { --nesting_; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

private:
    int& nesting_;
};

// The argument a failure is about, when the answer can tell: the word a
// quote left open swallowed (the last one), the parameter an argument error
// names, or the only argument of a command whose argument or file failed.
const ParameterInfo* BlamedParameter(const Command& command, std::size_t argumentCount, const std::exception& error) {
    if (command.parameters.empty() || argumentCount == 0) return nullptr;
    if (const auto* lineError = dynamic_cast<const CommandLineError*>(&error)) {
        if (lineError->Column() == 0) return nullptr;
        return &command.parameters[std::min(argumentCount, command.parameters.size()) - 1];
    }
    const auto* argumentError = dynamic_cast<const ArgumentError*>(&error);
    if (argumentError)
        for (const ParameterInfo& parameter : command.parameters)
            if (parameter.name == argumentError->ParamName()) return &parameter;
    const bool aboutItsArgument = argumentError || dynamic_cast<const FileSystemError*>(&error);
    if (aboutItsArgument && command.parameters.size() == 1 && argumentCount == 1) return &command.parameters.front();
    return nullptr;
}

// The message without the " (Parameter 'x')" that argument errors end with,
// once the answer names the argument itself.
std::string_view WithoutParameterNote(std::string_view message, const std::exception& error) {
    const auto* argumentError = dynamic_cast<const ArgumentError*>(&error);
    if (!argumentError || argumentError->ParamName().empty()) return message;
    const std::string note = fmt::format(" (Parameter '{}')", argumentError->ParamName());
    if (message.ends_with(note)) message.remove_suffix(note.size());
    return message;
}

constexpr std::string_view kUsage =
    "Type a command and its arguments, separated by spaces; quote an argument that holds spaces "
    "(\"two words\"). A property or field alone reads it, with one argument writes it. Commands of "
    "sets without a name start with a dot (.Passcode).\n"
    "Console.Commands [filter] lists the command names, Console.List lists every command in full, "
    "Console.Help <command> shows one. Tab completes a name; Up and Down recall earlier lines.";

} // namespace

Console::Console(ConsoleOptions options)
    : namespaces_(std::move(options.defaultNamespaces)),
      readers_(namespaces_),
      history_(options.historyCapacity),
      log_(std::make_shared<CaptureLogSink>(options.logCapacity)),
      previous_(current),
      maxNesting_(options.maxNesting),
      maxLineBytes_(options.maxLineBytes) {
    if (maxNesting_ < 1) throw ArgumentOutOfRangeError("maxNesting", std::to_string(maxNesting_));
    if (maxLineBytes_ == 0) throw ArgumentOutOfRangeError("maxLineBytes", "0");
    NamedObject::SetName("Console");
    Log::AddSink(log_, LogLevel::Information);
    current = this;
}

Console::~Console() {
    Log::RemoveSink(log_);
    // With console B made after A, destroying B makes A current again; destroying a console that
    // is not current leaves current alone.
    if (current == this) current = previous_;
}

Console* Console::Instance() noexcept { return current; }

void Console::Initialize() {
    if (initialized_) return;
    commands_.Register<ConsoleCommands>();
    // Set last, so that if Register throws, the next call tries again.
    initialized_ = true;
}

std::optional<std::string> Console::Execute(std::string_view line) {
    Initialize();
    NestingScope scope(nesting_, maxNesting_);
    if (line.size() > maxLineBytes_)
        throw CommandLineError(
            fmt::format("The line is {} bytes long; a command line may have at most {}", line.size(), maxLineBytes_));
    const CommandLine parsed = ParseCommandLine(line);
    if (parsed.name.empty()) throw ArgumentError("The command line is blank", "line");
    const CommandRegistry::Entry& entry = commands_.Select(parsed.name, parsed.arguments.size());
    const Invocation invocation{*entry.command, entry.fullName, parsed.arguments, readers_};
    return entry.command->invoke(invocation);
}

void Console::Submit(std::string_view line) {
    const std::string_view text = ascii::Trimmed(line);
    if (text.empty()) return;
    WriteLine("> " + MaskCommandLine(text));
    history_.Add(KeptForm(text));
    try {
        if (const std::optional<std::string> result = Execute(text)) WriteLine(*result);
    } catch (const std::exception& e) {
        Log::Error(DescribeFailure(text, e));
    }
}

std::string Console::DescribeFailure(std::string_view line, const std::exception& error) const {
    const std::string_view message = error.what();
    // The console's own failures about a command name it already.
    if (dynamic_cast<const CommandNotFoundError*>(&error) || dynamic_cast<const CommandArgumentError*>(&error))
        return std::string(message);
    const std::string_view text = ascii::Trimmed(line);
    const CommandLine words = ParseCommandLineLenient(text.substr(0, std::min(text.size(), maxLineBytes_)));
    const auto* lineError = dynamic_cast<const CommandLineError*>(&error);
    // A quote left open in the first word swallows the line: there is no name to trust.
    if (words.name.empty() || (lineError && lineError->Column() > 0 && words.arguments.empty()))
        return fmt::format("The line names no command: {}", message);
    const CommandRegistry::Entry* entry = commands_.Match(words.name, words.arguments.size());
    const std::string prefix = fmt::format("Command {}", QuotedText(entry ? std::string_view(entry->fullName) : words.name));
    if (message.starts_with(prefix)) return std::string(message);
    const ParameterInfo* parameter = entry ? BlamedParameter(*entry->command, words.arguments.size(), error) : nullptr;
    if (!parameter) return fmt::format("{}: {}", prefix, message);
    return fmt::format("{}: argument '{}' <{}>: {}", prefix, parameter->name, parameter->typeName,
                       WithoutParameterNote(message, error));
}

void Console::WriteLine(std::string_view text) { Log::Info(text); }

const CommandRegistry::Entry* Console::FindSensitive(std::string_view line, CommandLine* parsed) const {
    CommandLine words = ParseCommandLineLenient(line.substr(0, std::min(line.size(), maxLineBytes_)));
    const std::vector<CommandRegistry::Entry>* overloads = commands_.Find(words.name);
    if (parsed) *parsed = std::move(words);
    if (!overloads) return nullptr;
    for (const CommandRegistry::Entry& entry : *overloads)
        if (entry.command->sensitiveArguments) return &entry;
    return nullptr;
}

bool Console::IsSensitive(std::string_view line) const { return FindSensitive(line, nullptr) != nullptr; }

std::string Console::MaskCommandLine(std::string_view line) const {
    CommandLine parsed;
    if (!FindSensitive(line, &parsed)) return ShownText(line, maxLineBytes_);
    const std::string name = ShownText(QuoteArgument(parsed.name));
    return parsed.arguments.empty() ? name : name + " ***";
}

std::string Console::MaskWhileTyping(std::string_view line) const {
    if (!IsSensitive(line)) return std::string(line);
    const std::size_t nameStart = line.find_first_not_of(" \t");
    const std::size_t nameEnd = line.find_first_of(" \t", nameStart);
    if (nameEnd == std::string_view::npos) return std::string(line);
    std::string shown(line.substr(0, nameEnd));
    // Works on bytes: a two-byte "é" gives one star for its lead byte and none for the second.
    // ".Passcode 12 é" is shown as ".Passcode ** *".
    for (std::size_t i = nameEnd; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) == 0x80) continue; // the rest of a character already masked
        shown += (c == ' ' || c == '\t') ? static_cast<char>(c) : '*';
    }
    return shown;
}

std::string Console::KeptForm(std::string_view line) const {
    if (line.size() > maxLineBytes_) return {}; // refused unread; nothing worth recalling
    CommandLine parsed;
    if (!FindSensitive(line, &parsed)) return std::string(ascii::Trimmed(line));
    return QuoteArgument(parsed.name) + " ";
}

std::vector<std::string> Console::Complete(std::string_view partial) const {
    const std::string_view text = partial.substr(std::min(partial.size(), partial.find_first_not_of(" \t")));
    if (text.find_first_of(" \t") != std::string_view::npos) return {};
    const std::string wanted = ascii::Lowered(text);
    std::vector<std::string> matches;
    for (const std::string& name : commands_.Names())
        if (ascii::Lowered(name).starts_with(wanted)) matches.push_back(name);
    return matches;
}

std::string Console::Help(std::string_view commandName) const {
    if (ascii::Trimmed(commandName).empty()) return std::string(kUsage);
    const std::vector<CommandRegistry::Entry>* overloads = commands_.Find(ascii::Trimmed(commandName));
    if (!overloads) throw CommandNotFoundError(std::string(commandName));
    std::vector<const CommandRegistry::Entry*> sorted;
    for (const CommandRegistry::Entry& entry : *overloads) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        return a->command->parameters.size() < b->command->parameters.size();
    });
    std::string out;
    for (const CommandRegistry::Entry* entry : sorted) out += CommandRegistry::FormatEntry(*entry);
    return out;
}

std::string Console::GetCommandList(bool forceReload) {
    // Needed here too, or a list requested before any line has run would lack the console's own
    // commands.
    Initialize();
    if (forceReload) commands_.Rebuild();
    return commands_.FormatList();
}

void Console::Describe(TypeBuilder<Console>& t) { t.Method("Initialize", &Console::Initialize); }

} // namespace engine::console
