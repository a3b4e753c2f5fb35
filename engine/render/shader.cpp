#include "engine/render/shader.hpp"

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"
#include "engine/render/builtin_shaders.hpp"
#include "engine/render/shader_validator.hpp"

namespace engine {

namespace {
struct LoadedShader {
    std::uint64_t sequence; // 1 for the first shader loaded, and on
    Ref<Shader> shader;
};

// Shader assets as they load; dead entries are skipped and pruned.
struct LoadedShaderList {
    std::vector<LoadedShader> entries;
    std::uint64_t loads = 0;
};

LoadedShaderList& LoadedShaders() {
    static LoadedShaderList list;
    return list;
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

std::optional<std::string> Shader::PropertyProblem() const {
    for (std::size_t i = 0; i < Properties.size(); ++i) {
        if (Properties[i].Name.empty()) return fmt::format("property {} has no name", i);
        const ShaderPropertyId id = ShaderPropertyToId(Properties[i].Name);
        for (std::size_t j = 0; j < i; ++j)
            if (ShaderPropertyToId(Properties[j].Name) == id) return fmt::format("'{}' is declared twice", Properties[i].Name);
    }
    return std::nullopt;
}

void Shader::Refresh() {
    if (auto problem = PropertyProblem())
        throw ArgumentError(fmt::format("Shader '{}': {}.", GetName(), *problem), "Properties");
    for (ShaderPropertyDecl& d : Properties) d.id = ShaderPropertyToId(d.Name);
    ++version_;
}

Shader* Shader::Find(std::string_view name) {
    if (Shader* builtin = FindBuiltinShader(name)) return builtin;
    auto& loaded = LoadedShaders().entries;
    std::erase_if(loaded, [](const LoadedShader& s) { return !s.shader; });
    for (const LoadedShader& s : loaded)
        if (s.shader->GetName() == name) return s.shader.Get();
    return nullptr;
}

std::vector<Shader*> Shader::LoadedSince(std::uint64_t& cursor) {
    LoadedShaderList& list = LoadedShaders();
    std::vector<Shader*> fresh;
    for (const LoadedShader& s : list.entries)
        if (s.sequence > cursor && s.shader) fresh.push_back(s.shader.Get());
    cursor = list.loads;
    return fresh;
}

std::uint64_t Shader::LoadCount() noexcept { return LoadedShaders().loads; }

void Shader::CheckLoaded(AssetCheck& check) const {
    if (auto problem = PropertyProblem()) check.Fail("Properties", *problem);
    if (auto problem = ValidateShaderSources(VertexSource, FragmentSource)) {
        const char* field = problem->stage == ShaderStage::Vertex ? "VertexSource" : "FragmentSource";
        if (problem->stage == ShaderStage::Link) check.Fail(field, "the two stages do not link: " + problem->message);
        const std::string where = problem->line > 0 ? fmt::format("line {} of the {} source", problem->line, ShaderStageName(problem->stage))
                                                    : fmt::format("the {} source", ShaderStageName(problem->stage));
        check.Fail(field, fmt::format("{} does not compile: {}", where, problem->message));
    }
}

void Shader::OnAfterLoad() {
    Refresh(); // the load check has passed the property declarations
    if (FindBuiltinShader(GetName()))
        Log::Warning(fmt::format("[Shader] '{}' has the name of a built-in shader, which is found first.", GetName()), this);
    LoadedShaderList& list = LoadedShaders();
    list.entries.push_back({++list.loads, Ref<Shader>(this)});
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
