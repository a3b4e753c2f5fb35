#include "engine/render/material.hpp"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {
constexpr std::string_view kDefaultShader = "Standard/Lit";

std::string_view TypeLabel(ShaderPropertyType type) {
    for (const auto& e : EnumTraits<ShaderPropertyType>::Entries)
        if (e.value == type) return e.name;
    return "unknown";
}
} // namespace

Material::Material() : Material(*Shader::Find(kDefaultShader)) {}

Material::Material(Shader& shader) { SetShader(shader); }

Shader& Material::GetShader() const {
    // The cached handle wins; an empty one triggers a lookup by name on each call until the shader
    // appears, and is then filled again.
    if (Shader* s = shader_.Get()) return *s;
    if (!shaderName_.empty()) {
        if (Shader* found = Shader::Find(shaderName_)) {
            shader_ = found;
            return *found;
        }
        // The lookup repeats on later calls, so the flag keeps the log to one message per
        // material.
        if (!missingReported_) {
            missingReported_ = true;
            Log::Error(fmt::format("[Material] '{}' names the shader '{}', which does not exist.", GetName(), shaderName_), this);
        }
    }
    return Shader::Fallback();
}

void Material::SetShader(Shader& shader) {
    shader_ = &shader;
    shaderName_ = shader.GetName();
}

void Material::CheckWrite(ShaderPropertyId id, ShaderValueKind kind) const {
    const Shader& shader = GetShader();
    const ShaderPropertyDecl* decl = shader.FindProperty(id);
    // Undeclared ids pass, so a material can hold values its shader does not know. Only a declared
    // property of an incompatible type throws.
    if (!decl || Accepts(decl->Type, kind)) return;
    throw InvalidOperationError(fmt::format("Material '{}': '{}' of shader '{}' is a {} property; it cannot take a {}.", GetName(),
                                            decl->Name, shader.GetName(), TypeLabel(decl->Type), KindName(kind)));
}

void Material::SetFloat(ShaderPropertyId id, float value) {
    CheckWrite(id, ShaderValueKind::Float);
    const ShaderPropertyDecl* decl = GetShader().FindProperty(id);
    // Numbers are stored in the declared type, so a float for an Int property becomes an integer;
    // undeclared ids keep the float.
    if (decl && decl->Type == ShaderPropertyType::Int)
        values_.sheet.SetInt(id, TruncateToInt(value));
    else
        values_.sheet.SetFloat(id, value);
}

void Material::SetInt(ShaderPropertyId id, std::int32_t value) {
    CheckWrite(id, ShaderValueKind::Int);
    const ShaderPropertyDecl* decl = GetShader().FindProperty(id);
    // The reverse of SetFloat: 3 written to a float property is stored as 3.0.
    if (decl && decl->Type != ShaderPropertyType::Int)
        values_.sheet.SetFloat(id, static_cast<float>(value));
    else
        values_.sheet.SetInt(id, value);
}

void Material::SetVector(ShaderPropertyId id, const glm::vec4& value) {
    CheckWrite(id, ShaderValueKind::Vector);
    values_.sheet.SetVector(id, value);
}

void Material::SetVectorArray(ShaderPropertyId id, std::span<const glm::vec4> values) {
    CheckWrite(id, ShaderValueKind::VectorArray);
    values_.sheet.SetVectorArray(id, values);
}

void Material::SetMatrix(ShaderPropertyId id, const glm::mat4& value) {
    CheckWrite(id, ShaderValueKind::Matrix);
    values_.sheet.SetMatrix(id, value);
}

void Material::SetTexture(ShaderPropertyId id, const TextureRef& value) {
    CheckWrite(id, ShaderValueKind::Texture);
    values_.sheet.SetTexture(id, value);
}

float Material::GetFloat(ShaderPropertyId id) const {
    // Either numeric type may be in the sheet, since an undeclared id keeps whichever was written.
    // With neither, the default's x is used, but a vector property or an undeclared id gives 0.
    if (const float* v = values_.sheet.FindAs<float>(id)) return *v;
    if (const std::int32_t* i = values_.sheet.FindAs<std::int32_t>(id)) return static_cast<float>(*i);
    const ShaderPropertyDecl* decl = GetShader().FindProperty(id);
    return decl && KindOf(decl->Type) != ShaderValueKind::Vector ? decl->Default.x : 0.0f;
}

std::int32_t Material::GetInt(ShaderPropertyId id) const {
    if (const std::int32_t* v = values_.sheet.FindAs<std::int32_t>(id)) return *v;
    if (const float* f = values_.sheet.FindAs<float>(id)) return TruncateToInt(*f);
    const ShaderPropertyDecl* decl = GetShader().FindProperty(id);
    return decl && KindOf(decl->Type) != ShaderValueKind::Vector ? TruncateToInt(decl->Default.x) : 0;
}

glm::vec4 Material::GetVector(ShaderPropertyId id) const {
    if (const glm::vec4* v = values_.sheet.FindAs<glm::vec4>(id)) return *v;
    // Scalar defaults are not widened: a property that is not a vector gives zeros.
    const ShaderPropertyDecl* decl = GetShader().FindProperty(id);
    return decl && KindOf(decl->Type) == ShaderValueKind::Vector ? decl->Default : glm::vec4(0.0f);
}

glm::mat4 Material::GetMatrix(ShaderPropertyId id) const noexcept {
    const glm::mat4* v = values_.sheet.FindAs<glm::mat4>(id);
    // Identity when unset; the declaration is not consulted.
    return v ? *v : glm::mat4(1.0f);
}

TextureRef Material::GetTexture(ShaderPropertyId id) const noexcept {
    const TextureRef* v = values_.sheet.FindAs<TextureRef>(id);
    return v ? *v : TextureRef();
}

bool Material::HasProperty(ShaderPropertyId id) const {
    return GetShader().FindProperty(id) != nullptr || values_.sheet.HasAny(id);
}

void Material::CopyPropertiesFrom(const Material& other) {
    if (&other == this) return;
    // Only values are copied, with no check against this material's shader, which stays as it is
    // along with the queue override.
    values_.sheet = other.values_.sheet;
}

std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>(GetShader());
    copy->SetName(GetName() + " (Copy)");
    // The constructor recorded the name of whatever GetShader returned, which may be the fallback;
    // this restores the name the original asks for.
    copy->shaderName_ = shaderName_;
    copy->values_ = values_;
    copy->RenderQueueOverride = RenderQueueOverride;
    return copy;
}

// 0 is a real override; only negative values defer to the shader.
int Material::RenderQueue() const { return RenderQueueOverride >= 0 ? RenderQueueOverride : GetShader().RenderQueue; }

void Material::OnAfterLoad() {
    if (shaderName_.empty()) shaderName_ = std::string(kDefaultShader);
    shader_ = Shader::Find(shaderName_);
    // Not there (yet): the values stay as read, and GetShader looks again.
    if (!shader_) return;
    // Files write numbers without saying float or integer: take the shader's
    // word for it, and drop values the declaration cannot take.
    PropertySheet authored = std::move(values_.sheet);
    // A moved-from sheet has no guaranteed content. Looping over the separate copy also lets the
    // setters write to values_ without disturbing the iteration.
    values_.sheet.Clear();
    for (const PropertySheet::Entry& e : authored.Entries()) {
        // Caught per entry, so one mismatch loses only that value.
        try {
            // Numbers arrive as floats because Read stores them so; SetFloat makes them integers
            // where the shader declares Int.
            if (const float* f = std::get_if<float>(&e.value))
                SetFloat(e.id, *f);
            else if (const auto* v = std::get_if<glm::vec4>(&e.value))
                SetVector(e.id, *v);
            else if (const auto* m = std::get_if<glm::mat4>(&e.value))
                SetMatrix(e.id, *m);
            else if (const auto* t = std::get_if<TextureRef>(&e.value))
                SetTexture(e.id, *t);
        } catch (const InvalidOperationError& error) {
            Log::Error(fmt::format("[Material] {}", error.what()), this);
        }
    }
}

void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("Shader", &Material::shaderName_).Field("Properties", &Material::values_).Field("RenderQueue", &Material::RenderQueueOverride);
}

void FieldTraits<MaterialValues>::Read(MaterialValues& v, const Json& j, ReadContext& ctx) {
    v.sheet.Clear();
    if (j.is_null()) return;
    if (!j.is_object()) ctx.Fail(j, "expects an object of property names and values, got " + DescribeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        FieldScope scope(ctx, it.key());
        const Json& value = it.value();
        const ShaderPropertyId id = ShaderPropertyToId(it.key());
        // Null leaves the property unset, so getters fall back to their defaults.
        if (value.is_null()) continue;
        if (value.is_number()) {
            v.sheet.SetFloat(id, value.get<float>());
        } else if (value.is_boolean()) {
            v.sheet.SetFloat(id, value.get<bool>() ? 1.0f : 0.0f);
        } else if (value.is_string() && value.get_ref<const std::string&>().starts_with("#")) {
            // Only strings starting with # are colours; other strings reach the texture branch
            // below.
            Color c;
            FieldTraits<Color>::Read(c, value, ctx);
            v.sheet.SetColor(id, c);
        } else if (value.is_array()) {
            std::vector<float> numbers;
            for (const Json& n : value) {
                if (!n.is_number()) ctx.Fail(value, "expects a list of numbers, got " + DescribeJson(value));
                numbers.push_back(n.get<float>());
            }
            // Three numbers get a fourth of 1: [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1). Sixteen
            // are taken column by column, the order Write produces.
            if (numbers.size() == 3)
                v.sheet.SetVector(id, {numbers[0], numbers[1], numbers[2], 1.0f});
            else if (numbers.size() == 4)
                v.sheet.SetVector(id, {numbers[0], numbers[1], numbers[2], numbers[3]});
            else if (numbers.size() == 16)
                v.sheet.SetMatrix(id, glm::make_mat4(numbers.data()));
            else
                ctx.Fail(value, "expects 3 or 4 numbers (a vector or colour) or 16 (a matrix), got " + std::to_string(numbers.size()));
        } else {
            // A picture or render texture; written into the sheet once it resolves.
            v.sheet.SetTexture(id, nullptr);
            // The callback may run after Read returns, so it captures the address of v, which must
            // stay alive and in place until then.
            MaterialValues* target = &v;
            ReadTextureReference(value, ctx, [target, id](const TextureRef& t) { target->sheet.SetTexture(id, t); });
        }
    }
}

Json FieldTraits<MaterialValues>::Write(const MaterialValues& v) {
    Json out = Json::object();
    for (const PropertySheet::Entry& e : v.sheet.Entries()) {
        const std::string name = ShaderPropertyName(e.id);
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // An integer comes back from Read as a float and regains its type in OnAfterLoad
                // if the shader declares Int.
                if constexpr (std::is_same_v<T, float> || std::is_same_v<T, std::int32_t>)
                    out[name] = value;
                else if constexpr (std::is_same_v<T, glm::vec4>)
                    out[name] = Json::array({value.x, value.y, value.z, value.w});
                else if constexpr (std::is_same_v<T, glm::mat4>)
                    out[name] = Json(std::vector<float>(glm::value_ptr(value), glm::value_ptr(value) + 16));
                else if constexpr (std::is_same_v<T, TextureRef>)
                    out[name] = FieldTraits<TextureRef>::Write(value);
            },
            e.value);
    }
    return out;
}

} // namespace engine
