// Global shader property setters: records that pull a value from a scene
// source and write it to a global shader value every shader reads (see
// engine/render/shader_globals.hpp). A GlobalShaderPropertySetterHost holds
// a list of them and runs them every frame.
//
// Set(): when enabled, value = the source's value (the default of T when it
// has no source), the preview takes it, and the closed form's typed write
// puts it under the global name. UpdateValuePreview() only refreshes the
// preview.
//
// In a scene file a setter is an object naming its closed form:
//   {"type": "SetFloat", "globalShaderPropertyName": "WaveStrength",
//    "ValueSource": {"target": "Reef/Waves", "component": "Swell", "member": "Strength"}}
// with "enabled" (default true); the array forms add
// "GlobalShaderPropertyArrayLengthName".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/type_info.hpp"
#include "engine/render/shader_property.hpp"
#include "foundation/materials/source_delegate.hpp"

namespace veltrane::globalshaderpropertysetter {

class IGlobalShaderPropertySettable {
public:
    virtual ~IGlobalShaderPropertySettable() = default;

    [[nodiscard]] virtual bool Enabled() const noexcept = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The name of the type the source gives.
    [[nodiscard]] virtual std::string SourceTypeName() const = 0;
    [[nodiscard]] virtual const std::string& GlobalShaderPropertyName() const noexcept = 0;
    virtual void SetGlobalShaderPropertyName(std::string name) = 0;
    virtual void Set() = 0;
    virtual void UpdateValuePreview() = 0;

    // --- scene data ---------------------------------------------------------------
    // The closed form's name, as files write it ("SetFloat").
    [[nodiscard]] virtual std::string_view FormName() const noexcept = 0;
    virtual void ReadFields(const engine::Json& json, engine::ReadContext& ctx) = 0;
    [[nodiscard]] virtual engine::Json WriteFields() const = 0;
    [[nodiscard]] virtual std::unique_ptr<IGlobalShaderPropertySettable> Clone(const engine::CloneContext& ctx) const = 0;
};

namespace detail {
// The text form of a source type's name.
template <class T>
std::string SourceTypeName() {
    if constexpr (FileStorable<T>)
        return engine::FieldTraits<T>::Name();
    else
        return "value";
}
} // namespace detail

template <class T>
class GlobalShaderPropertySetter : public IGlobalShaderPropertySettable {
public:
    bool enabled = true;
    SourceDelegate<T> ValueSource;
    T valuePreview{};

    [[nodiscard]] bool Enabled() const noexcept override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    [[nodiscard]] std::string SourceTypeName() const override { return detail::SourceTypeName<T>(); }
    [[nodiscard]] const std::string& GlobalShaderPropertyName() const noexcept override { return globalShaderPropertyName; }
    void SetGlobalShaderPropertyName(std::string name) override {
        globalShaderPropertyName = std::move(name);
        propertyId_ = globalShaderPropertyName.empty() ? 0 : engine::ShaderPropertyToId(globalShaderPropertyName);
    }

    void Set() override {
        if (!enabled) return;
        valuePreview = Current();
        if (propertyId_ != 0) Write(propertyId_, valuePreview);
    }
    void UpdateValuePreview() override { valuePreview = Current(); }

    void ReadFields(const engine::Json& json, engine::ReadContext& ctx) override {
        if (!json.is_object()) ctx.Fail(json, "a setter is an object, got " + engine::DescribeJson(json));
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            engine::FieldScope scope(ctx, key);
            if (key == "type") continue;
            if (key == "enabled") {
                engine::FieldTraits<bool>::Read(enabled, it.value(), ctx);
            } else if (key == "globalShaderPropertyName" || key == "GlobalShaderPropertyName") {
                std::string name;
                engine::FieldTraits<std::string>::Read(name, it.value(), ctx);
                SetGlobalShaderPropertyName(std::move(name));
            } else if (key == "ValueSource") {
                engine::FieldTraits<veltrane::SourceDelegate<T>>::Read(ValueSource, it.value(), ctx);
            } else if (!ReadExtraField(key, it.value(), ctx)) {
                ctx.Fail(it.value(), std::string(FormName()) + " has no field '" + key + "'");
            }
        }
    }
    [[nodiscard]] engine::Json WriteFields() const override {
        engine::Json out{{"type", std::string(FormName())},
                         {"enabled", enabled},
                         {"globalShaderPropertyName", globalShaderPropertyName},
                         {"ValueSource", engine::FieldTraits<veltrane::SourceDelegate<T>>::Write(ValueSource)}};
        WriteExtraFields(out);
        return out;
    }

protected:
    // The closed form's typed write of `value` under the global `id`.
    virtual void Write(engine::ShaderPropertyId id, const T& value) = 0;
    virtual bool ReadExtraField(const std::string&, const engine::Json&, engine::ReadContext&) { return false; }
    virtual void WriteExtraFields(engine::Json&) const {}
    // Copies this record's fields into `copy`, remapping the source's target.
    void CopyInto(GlobalShaderPropertySetter& copy, const engine::CloneContext& ctx) const {
        copy.enabled = enabled;
        copy.valuePreview = valuePreview;
        copy.SetGlobalShaderPropertyName(globalShaderPropertyName);
        engine::FieldTraits<veltrane::SourceDelegate<T>>::Copy(copy.ValueSource, ValueSource, ctx);
    }

    std::string globalShaderPropertyName;

private:
    [[nodiscard]] T Current() const { return ValueSource ? ValueSource() : T{}; }

    engine::ShaderPropertyId propertyId_ = 0;
};

// The closed forms: FormName and Clone from the form's own type.
template <class Form, class T>
class ClosedSetter : public GlobalShaderPropertySetter<T> {
public:
    [[nodiscard]] std::string_view FormName() const noexcept override { return Form::kFormName; }
    [[nodiscard]] std::unique_ptr<IGlobalShaderPropertySettable> Clone(const engine::CloneContext& ctx) const override {
        auto copy = std::make_unique<Form>(static_cast<const Form&>(*this));
        this->CopyInto(*copy, ctx);
        return copy;
    }
};

} // namespace veltrane::globalshaderpropertysetter
