/*
 * Resolves shader names to shader objects and keeps property ids in step with the declarations.
 * Loading runs OnAfterLoad, which has Refresh check and number the properties, then adds the
 * shader to a process-wide list that Find searches after the built-ins. Ids come from the shared
 * name table, so one name has the same number in every shader.
 */
#include "engine/render/shader.hpp"

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"
#include "engine/render/builtin_shaders.hpp"

namespace engine {

namespace {
// Shader assets by name, as they load; dead entries are skipped and pruned.
std::vector<Ref<Shader>>& LoadedShaders() {
    static std::vector<Ref<Shader>> shaders;
    return shaders;
}
} // namespace

void ShaderPropertyDecl::Describe(TypeBuilder<ShaderPropertyDecl>& t) {
    t.Field("Name", &ShaderPropertyDecl::Name)
        .Field("Type", &ShaderPropertyDecl::Type)
        .Field("Default", &ShaderPropertyDecl::Default)
        .Field("Limits", &ShaderPropertyDecl::Limits)
        .Field("DefaultTexture", &ShaderPropertyDecl::DefaultTexture);
}

// Relies on the ids Refresh assigns: a freshly made declaration still has id 0, which the name
// table never hands out, so until then it can be found by name only.
const ShaderPropertyDecl* Shader::FindProperty(ShaderPropertyId id) const noexcept {
    for (const ShaderPropertyDecl& d : Properties)
        if (d.id == id) return &d;
    return nullptr;
}

const ShaderPropertyDecl* Shader::FindProperty(std::string_view name) const {
    for (const ShaderPropertyDecl& d : Properties)
        if (d.Name == name) return &d;
    return nullptr;
}

void Shader::Refresh() {
    for (ShaderPropertyDecl& d : Properties) {
        if (d.Name.empty()) throw ArgumentError(fmt::format("Shader '{}' has a property without a name.", GetName()), "Properties");
        d.id = ShaderPropertyToId(d.Name);
    }
    // Equal names intern to equal ids, so comparing integers catches a repeat. Three properties
    // give the pairs (0,1), (0,2) and (1,2).
    for (std::size_t i = 0; i < Properties.size(); ++i)
        for (std::size_t j = i + 1; j < Properties.size(); ++j)
            if (Properties[i].id == Properties[j].id)
                throw ArgumentError(fmt::format("Shader '{}' declares '{}' twice.", GetName(), Properties[i].Name), "Properties");
    ++version_;
}

Shader* Shader::Find(std::string_view name) {
    if (Shader* builtin = FindBuiltinShader(name)) return builtin;
    auto& loaded = LoadedShaders();
    std::erase_if(loaded, [](const Ref<Shader>& s) { return !s; });
    // Names are compared as they are now, not as they were at load; of two assets sharing one, the
    // earlier loaded wins.
    for (const Ref<Shader>& s : loaded)
        if (s->GetName() == name) return s.Get();
    return nullptr;
}

void Shader::OnAfterLoad() {
    try {
        Refresh();
    } catch (const engine::Error& e) {
        // Drawn with the error shader instead; the rest of the content loads.
        Log::Error(fmt::format("[Shader] {}", e.what()), this);
        VertexSource.clear();
        FragmentSource.clear();
        Properties.clear();
        // Refresh threw before its own increment, so the version must move here for the cleared
        // sources to count as a change.
        ++version_;
    }
    if (FindBuiltinShader(GetName()))
        Log::Warning(fmt::format("[Shader] '{}' has the name of a built-in shader, which is found first.", GetName()), this);
    // Reached after a failed check too, so Find returns the emptied shader rather than null.
    LoadedShaders().push_back(this);
}

void Shader::Describe(TypeBuilder<Shader>& t) {
    t.Field("VertexSource", &Shader::VertexSource)
        .Field("FragmentSource", &Shader::FragmentSource)
        .Field("Properties", &Shader::Properties)
        .Field("Blend", &Shader::Blend)
        .Field("DepthWrite", &Shader::DepthWrite)
        .Field("DepthTest", &Shader::DepthTest)
        .Field("Cull", &Shader::Cull)
        .Field("RenderQueue", &Shader::RenderQueue);
}

} // namespace engine
