// The process-wide table of named types: what scene and asset files may
// create by name, and what the console lists by namespace. Each layer adds
// its types once at start-up from an explicit registration function, so a
// type is never lost to the linker dropping an unreferenced file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_info.hpp"

namespace engine {

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registers T under `ns` ("project", "veltrane::pools"). Registering the
    // same type again is harmless; two different types with the same full
    // name throw InvalidOperationError.
    template <class T>
    const TypeInfo& Register(std::string_view ns) {
        const TypeInfo& info = TypeOf<T>();
        Add(info, ns);
        return info;
    }

    // By full name ("project::GameLoop") or by bare name when that is unique.
    [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
    // Bare names that more than one registered type answers to.
    [[nodiscard]] bool IsAmbiguous(std::string_view bareName) const;
    [[nodiscard]] std::vector<const TypeInfo*> All() const;
    // Every namespace with at least one type, sorted.
    [[nodiscard]] std::vector<std::string> Namespaces() const;

private:
    void Add(const TypeInfo& info, std::string_view ns);

    std::map<std::string, const TypeInfo*, std::less<>> byFullName_;
    std::multimap<std::string, const TypeInfo*, std::less<>> byBareName_;
};

} // namespace engine
