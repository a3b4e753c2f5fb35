/*
 * Keeps the current asset library and a list of forget functions, through which SetResources
 * clears the instance of each configuration class without knowing the classes.
 */
#include "foundation/assets/serialized_global_config.hpp"

namespace veltrane::extensions::inspector::GlobalConfig {

namespace {

struct Registry {
    const engine::AssetLibrary* resources = nullptr;
    std::vector<void (*)() noexcept> forgetHooks;
};

Registry& State() noexcept {
    static Registry registry;
    return registry;
}

} // namespace

void SetResources(const engine::AssetLibrary* resources) {
    Registry& registry = State();
    registry.resources = resources;
    // Hooks stay listed after running; each class adds its own only once, guarded by its slot's
    // hooked flag.
    for (auto forget : registry.forgetHooks) forget();
}

const engine::AssetLibrary* Resources() noexcept { return State().resources; }

namespace detail {
void AddForgetHook(void (*forget)() noexcept) { State().forgetHooks.push_back(forget); }
} // namespace detail

} // namespace veltrane::extensions::inspector::GlobalConfig
