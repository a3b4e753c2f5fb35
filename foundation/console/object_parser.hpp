// The console's reader of engine-object arguments (an asset such as a card):
// the text without surrounding double quotes is looked up in the asset
// catalogue by exact, case-sensitive name among the assets filed under the
// parameter's type (StandaloneAssetDatabaseV2::Get, SearchType::Matches).
//
// When nothing matches, the catalogue logs its own error and the argument,
// and so the command, fails: a command never runs with a missing asset.
#pragma once

#include <string_view>

#include "engine/console/argument_readers.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"

namespace veltrane::extensions::console {

struct ObjectParser {
    // The asset, or null when the catalogue has none of that name.
    [[nodiscard]] static engine::Object* Parse(std::string_view text, const engine::TypeInfo& type);
    // Makes it the console's object reader.
    static void Install(engine::console::ArgumentReaders& readers);
};

} // namespace veltrane::extensions::console
