// Singleton configuration assets: exactly one asset of each configuration
// class, kept with the content and reached from anywhere through Instance().
//
//   class ReefSettings final : public SerializedGlobalConfig<ReefSettings> {
//       ENGINE_OBJECT(ReefSettings, SerializedGlobalConfig<ReefSettings>)
//   public:
//       int Crabs = 3;
//       static void Describe(engine::TypeBuilder<ReefSettings>& t) { t.Field("Crabs", &ReefSettings::Crabs); }
//   };
//   GlobalConfig::SetResources(&library);        // once, at start-up
//   int crabs = ReefSettings::Instance().Crabs;  // the asset of the content, or the defaults
//
// The resources are an asset library (the content folder). On first access
// Instance() takes the asset of the class from them (a content file such as
// "config/reef_settings.asset.json"), or, when there is none, makes one with
// the code defaults, and returns that same object from then on. A library
// with two assets of the class is a content mistake: the first in load order
// wins and the error names both files.
//
// Lifetime: an instance taken from the resources belongs to that library.
// Changing the resources (SetResources, also to null before the library is
// destroyed) forgets every loaded instance, so each is loaded anew on next
// access and none points into a dead library.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/asset.hpp"
#include "engine/assets/asset_library.hpp"
#include "engine/log/log.hpp"

namespace veltrane::extensions::inspector {

namespace GlobalConfig {

// The library configuration assets are loaded from; null for none (every
// configuration then has its code defaults). Forgets every loaded instance.
void SetResources(const engine::AssetLibrary* resources);
[[nodiscard]] const engine::AssetLibrary* Resources() noexcept;

namespace detail {
// Called by each configuration class the first time it holds an instance,
// so that SetResources can make it forget that instance.
void AddForgetHook(void (*forget)() noexcept);
} // namespace detail

} // namespace GlobalConfig

// T is the concrete configuration class itself, default-constructible.
template <class T>
class SerializedGlobalConfig : public engine::Asset {
    ENGINE_OBJECT(SerializedGlobalConfig, engine::Asset)

public:
    // The one instance: loaded or made on first access, the same afterwards.
    [[nodiscard]] static T& Instance();
    // The instance when one is loaded or installed, without loading; else null.
    [[nodiscard]] static T* LoadedInstance() noexcept { return State().current; }
    // Replaces the instance (tests, or a configuration built in code). Null
    // forgets it, like ResetInstance.
    static void SetInstance(std::unique_ptr<T> instance);
    // Forgets the instance; the next access loads it again.
    static void ResetInstance() noexcept;

protected:
    SerializedGlobalConfig() = default;

    // Runs once on the instance Instance() has just loaded or made, with the
    // resources it looked in (null when there are none). Not run for an
    // instance given to SetInstance.
    virtual void OnGlobalConfigLoaded(const engine::AssetLibrary* resources) { (void)resources; }

private:
    struct Slot {
        T* current = nullptr;
        std::unique_ptr<T> owned; // set when the instance is not a library's asset
        bool hooked = false;
    };
    static Slot& State() noexcept {
        static Slot slot;
        return slot;
    }
    static void Hold(T* current, std::unique_ptr<T> owned);
};

template <class T>
T& SerializedGlobalConfig<T>::Instance() {
    Slot& slot = State();
    if (slot.current) return *slot.current;

    const engine::AssetLibrary* resources = GlobalConfig::Resources();
    T* found = nullptr;
    if (resources) {
        const std::vector<T*> candidates = resources->All<T>();
        if (!candidates.empty()) found = candidates.front();
        if (candidates.size() > 1)
            engine::Log::Error(fmt::format("There are {} {} assets ({} and {}); there may only be one. Using the first.",
                                           candidates.size(), engine::TypeOf<T>().Name(), candidates[0]->SourceFile(),
                                           candidates[1]->SourceFile()));
    }
    std::unique_ptr<T> made;
    if (!found) {
        made = std::make_unique<T>();
        made->SetName(std::string(engine::TypeOf<T>().Name()));
    }
    T* instance = found ? found : made.get();
    Hold(instance, std::move(made));
    static_cast<SerializedGlobalConfig&>(*instance).OnGlobalConfigLoaded(resources);
    return *instance;
}

template <class T>
void SerializedGlobalConfig<T>::SetInstance(std::unique_ptr<T> instance) {
    T* current = instance.get();
    Hold(current, std::move(instance));
}

template <class T>
void SerializedGlobalConfig<T>::ResetInstance() noexcept {
    Slot& slot = State();
    slot.current = nullptr;
    slot.owned.reset();
}

template <class T>
void SerializedGlobalConfig<T>::Hold(T* current, std::unique_ptr<T> owned) {
    Slot& slot = State();
    if (!slot.hooked) {
        GlobalConfig::detail::AddForgetHook(&SerializedGlobalConfig::ResetInstance);
        slot.hooked = true;
    }
    slot.owned = std::move(owned);
    slot.current = current;
}

} // namespace veltrane::extensions::inspector
