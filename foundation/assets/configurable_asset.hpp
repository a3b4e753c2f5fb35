// A configuration record held either inline, in the component that uses it,
// or in a shared data asset that many components refer to.
//
//   struct Fade : IConfig<Fade> {                 // inline: yields itself
//       static constexpr std::string_view TypeName = "Fade";
//       float Duration = 1.0f;
//       const Fade& GetConfig() const override { return *this; }
//       static void Describe(engine::TypeBuilder<Fade>& t) { t.Field("Duration", &Fade::Duration); }
//   };
//   class FadeAsset final : public ConfigurableAsset<Fade> {       // shared
//       ENGINE_OBJECT(FadeAsset, ConfigurableAsset<Fade>)
//   };
//   struct FadeAssetContainer : ConfigurableAssetContainer<FadeAsset, Fade>, IConfig<Fade> {
//       static constexpr std::string_view TypeName = "FadeAssetContainer";
//       const Fade& GetConfig() const override { return ConfigurableAssetContainer::GetConfig(); }
//   };
//
// In files the asset's record is its field "Config" and the container's
// reference is its field "Asset" (a GUID or name). A concrete container
// forwards its IConfig to the inherited GetConfig in one line, as above:
// C++ does not let a member of one base satisfy the interface of another.
#pragma once

#include <type_traits>

#include "engine/assets/asset.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"

namespace veltrane::configurable {

template <class T>
class IConfig {
public:
    virtual ~IConfig() = default;
    [[nodiscard]] virtual const T& GetConfig() const = 0;

protected:
    IConfig() = default;
    IConfig(const IConfig&) = default;
    IConfig& operator=(const IConfig&) = default;
};

// A data asset holding one configuration record. Abstract: a concrete
// asset class derives from it for each record type.
template <class TConfig>
class ConfigurableAsset : public engine::Asset {
    ENGINE_OBJECT(ConfigurableAsset, engine::Asset)

public:
    TConfig Config{};

    static void Describe(engine::TypeBuilder<ConfigurableAsset>& t) { t.Field("Config", &ConfigurableAsset::Config); }

protected:
    ConfigurableAsset() = default;
};

// Refers to a shared configuration asset and yields its record. Not an
// engine object: it is a value held in a component's field.
template <class TAsset, class TConfig>
class ConfigurableAssetContainer {
    static_assert(std::is_base_of_v<ConfigurableAsset<TConfig>, TAsset>,
                  "the asset must be a ConfigurableAsset of the record type");

public:
    engine::Ref<TAsset> Asset;

    // The asset's record. Throws InvalidOperationError when no asset is set
    // or it is gone.
    [[nodiscard]] const TConfig& GetConfig() const { return Asset->Config; }

    template <class Self>
    static void Describe(engine::TypeBuilder<Self>& t) {
        t.Field("Asset", &ConfigurableAssetContainer::Asset);
    }

protected:
    ConfigurableAssetContainer() = default;
    ~ConfigurableAssetContainer() = default;
    ConfigurableAssetContainer(const ConfigurableAssetContainer&) = default;
    ConfigurableAssetContainer& operator=(const ConfigurableAssetContainer&) = default;
};

} // namespace veltrane::configurable
