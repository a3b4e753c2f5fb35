// The closed forms of GlobalShaderPropertySetter, one per kind of value:
//
//   SetBuffer               shader buffer        the global buffer
//   SetColor                colour               the global colour
//   SetFloat                float                the global float
//   SetFloatArray           list of floats       the global float array
//   SetInt                  32-bit integer       the global integer
//   SetMatrix               4 x 4 matrix         the global matrix
//   SetMatrixArray          list of matrices     the global matrix array
//   SetTexture              texture              the global texture
//   SetVector2 / SetVector3 2D / 3D vector       the global vector, missing components 0
//   SetVector4              4D vector            the global vector
//   SetQuaternionAsVector4  rotation             the global vector (x, y, z, w)
//   SetVector4Array         list of 4D vectors   when not empty: the global vector array and
//   SetVector4List                               the global integer named
//                                                GlobalShaderPropertyArrayLengthName set to its
//                                                length; nothing when empty
//
// Buffers and matrices cannot be described in scene files, so their
// sources are set in code.
#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/shader_buffer.hpp"
#include "engine/render/texture_ref.hpp"
#include "foundation/materials/global_shader_property_setter.hpp"

namespace veltrane::globalshaderpropertysetter {

using BufferPointer = std::shared_ptr<const engine::ShaderBuffer>;

#define VELTRANE_SETTER(Name, T)                                                   \
    class Name final : public ClosedSetter<Name, T> {                              \
    public:                                                                        \
        static constexpr std::string_view kFormName = #Name;                       \
                                                                                   \
    protected:                                                                     \
        void Write(engine::ShaderPropertyId id, const T& value) override;          \
    }

VELTRANE_SETTER(SetBuffer, BufferPointer);
VELTRANE_SETTER(SetColor, engine::Color);
VELTRANE_SETTER(SetFloat, float);
VELTRANE_SETTER(SetFloatArray, std::vector<float>);
VELTRANE_SETTER(SetInt, std::int32_t);
VELTRANE_SETTER(SetMatrix, glm::mat4);
VELTRANE_SETTER(SetMatrixArray, std::vector<glm::mat4>);
VELTRANE_SETTER(SetTexture, engine::TextureRef);
VELTRANE_SETTER(SetVector2, glm::vec2);
VELTRANE_SETTER(SetVector3, glm::vec3);
VELTRANE_SETTER(SetVector4, glm::vec4);
VELTRANE_SETTER(SetQuaternionAsVector4, glm::quat);

#undef VELTRANE_SETTER

// The two list forms share their length global.
template <class Form>
class VectorListSetter : public ClosedSetter<Form, std::vector<glm::vec4>> {
public:
    [[nodiscard]] const std::string& GlobalShaderPropertyArrayLengthName() const noexcept { return lengthName_; }
    void SetGlobalShaderPropertyArrayLengthName(std::string name) {
        lengthName_ = std::move(name);
        lengthId_ = lengthName_.empty() ? 0 : engine::ShaderPropertyToId(lengthName_);
    }

protected:
    void Write(engine::ShaderPropertyId id, const std::vector<glm::vec4>& value) override;
    bool ReadExtraField(const std::string& key, const engine::Json& json, engine::ReadContext& ctx) override;
    void WriteExtraFields(engine::Json& out) const override { out["GlobalShaderPropertyArrayLengthName"] = lengthName_; }

private:
    std::string lengthName_;
    engine::ShaderPropertyId lengthId_ = 0;
};

class SetVector4Array final : public VectorListSetter<SetVector4Array> {
public:
    static constexpr std::string_view kFormName = "SetVector4Array";
};

class SetVector4List final : public VectorListSetter<SetVector4List> {
public:
    static constexpr std::string_view kFormName = "SetVector4List";
};

// A new setter of the closed form named `formName`, or null for an unknown name.
[[nodiscard]] std::unique_ptr<IGlobalShaderPropertySettable> MakeSetter(std::string_view formName);

} // namespace veltrane::globalshaderpropertysetter
