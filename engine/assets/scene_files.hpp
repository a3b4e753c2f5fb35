// The scenes of the content folder: content/scenes/<name>.json, each
//   {"objects": [object tree, ...]}
// (see load_context.hpp for the object tree). The scene list is every such
// file in name order, with "main" first; a scene's index is its place there.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/scene_manager.hpp"

namespace engine {

class AssetLibrary;

class SceneFiles final : public SceneSource {
public:
    // The library resolves references to assets and templates; it must
    // outlive this source.
    SceneFiles(std::filesystem::path contentRoot, const AssetLibrary& assets);

    [[nodiscard]] std::vector<SceneEntry> List() const override;
    // Throws FileSystemError or ContentError; builds nothing on failure.
    [[nodiscard]] std::vector<std::unique_ptr<SceneObject>> Build(const SceneEntry& entry) const override;

private:
    std::filesystem::path root_;
    const AssetLibrary* assets_;
};

} // namespace engine
