/*
 * Carries each kind of setter value to the shared shader globals, and builds setters from their
 * type names. Each Write receives an already resolved property id and forwards the value to the
 * matching global call, widening or reordering it where the global has another shape. The vector
 * list forms also publish their element count under a second id, which is resolved when the length
 * name is set. MakeSetter is the single place where a type name becomes an object.
 */
#include "foundation/materials/global_shader_property_setters.hpp"

#include <functional>
#include <utility>

#include "engine/render/shader_globals.hpp"

namespace veltrane::globalshaderpropertysetter {

namespace {
engine::ShaderGlobals& Globals() { return engine::ShaderGlobals::Shared(); }
} // namespace

void SetBuffer::Write(engine::ShaderPropertyId id, const BufferPointer& value) { Globals().SetBuffer(id, value); }
void SetColor::Write(engine::ShaderPropertyId id, const engine::Color& value) { Globals().SetColor(id, value); }
void SetFloat::Write(engine::ShaderPropertyId id, const float& value) { Globals().SetFloat(id, value); }
void SetFloatArray::Write(engine::ShaderPropertyId id, const std::vector<float>& value) { Globals().SetFloatArray(id, value); }
void SetInt::Write(engine::ShaderPropertyId id, const std::int32_t& value) { Globals().SetInt(id, value); }
void SetMatrix::Write(engine::ShaderPropertyId id, const glm::mat4& value) { Globals().SetMatrix(id, value); }
void SetMatrixArray::Write(engine::ShaderPropertyId id, const std::vector<glm::mat4>& value) { Globals().SetMatrixArray(id, value); }
void SetTexture::Write(engine::ShaderPropertyId id, const engine::TextureRef& value) { Globals().SetTexture(id, value); }
// Shader vectors have four components, so (3, 4) is sent as (3, 4, 0, 0).
void SetVector2::Write(engine::ShaderPropertyId id, const glm::vec2& value) { Globals().SetVector(id, {value, 0.0f, 0.0f}); }
void SetVector3::Write(engine::ShaderPropertyId id, const glm::vec3& value) { Globals().SetVector(id, {value, 0.0f}); }
void SetVector4::Write(engine::ShaderPropertyId id, const glm::vec4& value) { Globals().SetVector(id, value); }
// The components are named one by one to fix the order with w last, whatever order the quaternion
// type stores them in. The identity rotation arrives as (0, 0, 0, 1).
void SetQuaternionAsVector4::Write(engine::ShaderPropertyId id, const glm::quat& value) {
    Globals().SetVector(id, {value.x, value.y, value.z, value.w});
}

template <class Form>
void VectorListSetter<Form>::Write(engine::ShaderPropertyId id, const std::vector<glm::vec4>& value) {
    // Array and length are skipped together, so they keep agreeing: after a write of three
    // vectors, an empty list leaves those three and the length 3 in place.
    if (value.empty()) return; // the previous globals stay
    Globals().SetVectorArray(id, value);
    // An id of 0 means that no length name is set; the array is then published alone.
    if (lengthId_ != 0) Globals().SetInt(lengthId_, static_cast<std::int32_t>(value.size()));
}

template <class Form>
bool VectorListSetter<Form>::ReadExtraField(const std::string& key, const engine::Json& json, engine::ReadContext& ctx) {
    // Returning false tells the caller that the key is not one of this form's own.
    if (key != "GlobalShaderPropertyArrayLengthName") return false;
    std::string name;
    engine::FieldTraits<std::string>::Read(name, json, ctx);
    // Goes through the setter rather than assigning the name, because the setter also refreshes
    // lengthId_, the value that Write uses.
    SetGlobalShaderPropertyArrayLengthName(std::move(name));
    return true;
}

// The template's members are defined in this source file, so both forms must be instantiated here
// for other sources to link. Another list form needs its own line.
template class VectorListSetter<SetVector4Array>;
template class VectorListSetter<SetVector4List>;

std::unique_ptr<IGlobalShaderPropertySettable> MakeSetter(std::string_view formName) {
    using Make = std::unique_ptr<IGlobalShaderPropertySettable> (*)();
    // Built once, on the first call. The lambdas capture nothing, so they convert to plain
    // function pointers, and each returns the interface pointer because its return type must match
    // Make exactly. A form without a row here cannot be created by name.
    static const std::pair<std::string_view, Make> forms[] = {
        {SetBuffer::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetBuffer()); }},
        {SetColor::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetColor()); }},
        {SetFloat::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetFloat()); }},
        {SetFloatArray::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetFloatArray()); }},
        {SetInt::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetInt()); }},
        {SetMatrix::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetMatrix()); }},
        {SetMatrixArray::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetMatrixArray()); }},
        {SetTexture::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetTexture()); }},
        {SetVector2::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetVector2()); }},
        {SetVector3::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetVector3()); }},
        {SetVector4::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetVector4()); }},
        {SetQuaternionAsVector4::kFormName,
         [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetQuaternionAsVector4()); }},
        {SetVector4Array::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetVector4Array()); }},
        {SetVector4List::kFormName, [] { return std::unique_ptr<IGlobalShaderPropertySettable>(new SetVector4List()); }},
    };
    for (const auto& [name, make] : forms)
        if (name == formName) return make();
    return nullptr;
}

} // namespace veltrane::globalshaderpropertysetter
