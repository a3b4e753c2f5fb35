/*
 * Console commands that edit or read the console's own namespace table. No state is kept here:
 * each command fetches the table through Table() and forwards to it, so an edit acts on the table
 * the console itself holds.
 */
#include "foundation/console/namespace_commands.hpp"

#include "engine/console/console.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::console {

namespace {

// The instance is looked up on every call and the returned reference points into it, so use it at
// once rather than storing it.
engine::console::NamespaceTable& Table() {
    engine::console::Console* console = engine::console::Console::Instance();
    if (!console) throw InvalidOperationError("There is no console");
    return console->Namespaces();
}

} // namespace

void Namespace::Reset() { Table().Reset(); }

void Namespace::Add(const std::string& name) { Table().Add(name); }

void Namespace::Remove(const std::string& name) { Table().Remove(name); }

std::vector<std::string> Namespace::List() { return Table().Names(); }

void Namespace::DescribeCommands(engine::console::CommandSetBuilder<Namespace>& c) {
    c.Prefix("")
        .Method("Reset", &Namespace::Reset)
        .Description("Puts the console's namespace table back to its defaults")
        .Method("Add", &Namespace::Add, {"name"})
        .Description("Lets type names of the namespace be typed without it")
        .Method("Remove", &Namespace::Remove, {"name"})
        .Method("List", &Namespace::List)
        .Description("The namespaces type names are looked up in");
}

} // namespace veltrane::extensions::console
