// Data assets: named, shared, read-only objects loaded from content files
// (cards, presets, pictures, templates). Every asset has a GUID that stays
// the same from build to build, so files may refer to it by GUID or name.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"

namespace engine {

class SceneObject;

class Asset : public NamedObject {
    ENGINE_OBJECT(Asset, Object)

public:
    [[nodiscard]] const std::string& Guid() const noexcept { return guid_; }
    void SetGuid(std::string guid) { guid_ = std::move(guid); }
    // The file it came from, relative to the content folder; empty for
    // assets made in code.
    [[nodiscard]] const std::string& SourceFile() const noexcept { return sourceFile_; }
    void SetSourceFile(std::string file) { sourceFile_ = std::move(file); }

    // Every field has been read and every reference resolved.
    virtual void OnAfterLoad() {}

private:
    std::string guid_;
    std::string sourceFile_;
};

// A tree of scene objects that is never live itself; copies of it are
// (Instantiate). Fields that refer to a template refer to its root object,
// or to a component on that root.
class SceneTemplate final : public Asset {
    ENGINE_OBJECT(SceneTemplate, Asset)

public:
    SceneTemplate();
    ~SceneTemplate() override;
    explicit SceneTemplate(std::unique_ptr<SceneObject> root);

    [[nodiscard]] SceneObject& Root() const noexcept { return *root_; }

private:
    std::unique_ptr<SceneObject> root_;
};

} // namespace engine
