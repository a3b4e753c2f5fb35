// Data assets: named, shared, read-only objects loaded from content files
// (cards, presets, pictures, templates). Every asset has a GUID that stays
// the same from build to build, so files may refer to it by GUID or name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"

namespace engine {

class SceneObject;

// Where an asset's load check reports what is wrong with it.
class AssetCheck {
public:
    virtual ~AssetCheck() = default;
    // Refuses the asset's file with an error naming the file, the line
    // `field` is written on (the asset's own line when the file leaves the
    // field out), the field and `problem`.
    [[noreturn]] virtual void Fail(std::string_view field, std::string_view problem) = 0;
};

class Asset : public NamedObject {
    ENGINE_OBJECT(Asset, Object)

public:
    [[nodiscard]] const std::string& Guid() const noexcept { return guid_; }
    void SetGuid(std::string guid) { guid_ = std::move(guid); }
    // The file it came from, relative to the content folder; empty for
    // assets made in code.
    [[nodiscard]] const std::string& SourceFile() const noexcept { return sourceFile_; }
    void SetSourceFile(std::string file) { sourceFile_ = std::move(file); }

    // What the fields cannot say one by one, checked once every reference
    // of the load is resolved: that a template referred to carries the
    // component this asset needs, that a table is complete. A problem goes
    // to `check.Fail`, which leaves the file out (and every file that
    // needs it). Runs before OnAfterLoad, and again when a file this one
    // refers to has been left out.
    virtual void CheckLoaded(AssetCheck& check) const { (void)check; }
    // Every field has been read, every reference resolved and the check passed.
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
