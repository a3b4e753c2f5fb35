// An argument that names a type ("Scene.GetAll GameLoop"). It is read
// through the console's namespace table (namespace_table.hpp) and always
// holds a registered type once read.
#pragma once

namespace engine {
class TypeInfo;
} // namespace engine

namespace engine::console {

struct TypeArgument {
    const TypeInfo* type = nullptr;
};

} // namespace engine::console
