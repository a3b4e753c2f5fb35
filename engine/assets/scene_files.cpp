#include "engine/assets/scene_files.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/asset_library.hpp"
#include "engine/assets/json_document.hpp"
#include "engine/assets/load_context.hpp"
#include "engine/core/scene_object.hpp"

namespace fs = std::filesystem;

namespace engine {

SceneFiles::SceneFiles(fs::path contentRoot, const AssetLibrary& assets) : root_(std::move(contentRoot)), assets_(&assets) {}

std::vector<SceneEntry> SceneFiles::List() const {
    std::vector<std::string> names;
    // With the error code given, a missing folder yields an empty range, so the list is empty
    // instead of an exception being thrown.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root_ / "scenes", ec)) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || file.starts_with(".")) continue;
        if (entry.path().extension() != ".json") continue;
        // Templates and data assets share the folder; only plain .json files are scenes.
        if (entry.path().stem().has_extension()) continue;
        names.push_back(entry.path().stem().string());
    }
    // Sorting makes the indices independent of the directory's own order: arena, main, zoo become
    // main 0, arena 1, zoo 2.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        if ((a == "main") != (b == "main")) return a == "main";
        return a < b;
    });
    std::vector<SceneEntry> list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list.push_back({names[i], "scenes/" + names[i] + ".json", static_cast<int>(i)});
    return list;
}

std::vector<std::unique_ptr<SceneObject>> SceneFiles::Build(const SceneEntry& entry) const {
    const JsonDocument document = JsonDocument::Load((root_ / entry.path).string(), entry.path);
    LoadContext ctx(document, assets_);
    const Json& root = document.Root();
    if (!root.is_object() || !root.contains("objects"))
        ctx.Fail(root, "a scene file holds {\"objects\": [object tree, ...]}");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "objects") ctx.Fail(it.value(), fmt::format("unknown key '{}' at the top of the file", it.key()));
    const Json& objects = root["objects"];
    if (!objects.is_array()) ctx.Fail(objects, "\"objects\" expects a list of object trees");

    std::vector<std::unique_ptr<SceneObject>> roots;
    for (const Json& node : objects) roots.push_back(ctx.ReadObject(node));
    std::vector<SceneObject*> pointers;
    for (const auto& r : roots) pointers.push_back(r.get());
    ctx.SetRoots(pointers);
    ctx.ResolveAll();
    for (Component* c : ctx.Components()) c->OnAfterLoad();
    return roots;
}

} // namespace engine
