// Reading one content file: the object trees and field values it holds, and
// the references it makes, which are resolved only once everything the file
// builds exists. Used by the asset library and the scene files; not a public
// interface.
//
// Object tree format (scenes and templates):
//   {"name": "Dialog", "active": true, "tag": "UI", "layer": 5,
//    "transform": {"type": "RectTransform", "position": [0, 0, 0], ...},
//    "components": [{"type": "PopupDialog", "enabled": true, "fields": {...}}],
//    "children": [ ... ]}
// or, to place a copy of a template: {"template": "octopus_red", "name": ...,
//    "active": ..., "transform": {...}, "components": [...], "children": [...]}
// where the given name, activity and placement replace the template's and
// the components and children are added to the copy.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/json_document.hpp"
#include "engine/core/value_type.hpp"

namespace engine {

class Asset;
class AssetLibrary;
class Component;
class SceneObject;

class LoadContext final : public ReadContext {
public:
    // `assets` resolves references to assets and templates; may be null.
    LoadContext(const JsonDocument& document, const AssetLibrary* assets);

    [[noreturn]] void Fail(const Json& at, std::string_view message) override;
    void DeferReference(const Json& at, const TypeInfo& expected, std::function<void(Object*)> assign) override;
    void PushField(std::string_view name) override;
    void PopField() override;

    // The place shown in messages: the object path, then the component.
    void PushPlace(std::string segment);
    void PopPlace();

    // Builds one object tree, detached. Paths in references start at the
    // file's root objects, which the caller names with SetRoots.
    std::unique_ptr<SceneObject> ReadObject(const Json& node);
    // Reads the fields of an object (a component or an asset) from a JSON
    // object of field names and values.
    void ReadFields(Object& object, const Json& fields);

    void SetRoots(std::vector<SceneObject*> roots) { roots_ = std::move(roots); }
    // Resolves every deferred reference (and those that resolving defers);
    // throws ContentError at the first that cannot be resolved.
    void ResolveAll();
    // Runs the load check of an asset whose fields were read from `fields`
    // (null when the file wrote none); throws ContentError for what it finds.
    void CheckAsset(const Asset& asset, const Json* fields, const Json& assetNode);
    // Components built by ReadObject, parents first.
    [[nodiscard]] const std::vector<Component*>& Components() const noexcept { return components_; }

    [[nodiscard]] const JsonDocument& Document() const noexcept { return *document_; }

private:
    struct Pending {
        const Json* at;
        const TypeInfo* expected;
        std::function<void(Object*)> assign;
        std::string place;
    };

    [[nodiscard]] std::string Place() const;
    Object* Resolve(const Pending& pending);
    Object* PickFromObject(SceneObject& object, const Json& at, const TypeInfo& expected, const Json* componentName);
    SceneObject* FindPath(const std::string& path) const;
    void ReadComponentList(SceneObject& object, const Json& list);
    void ReadChildren(SceneObject& object, const Json& list);
    void ReadTransform(SceneObject& object, const Json& node, bool replaceKind);

    const JsonDocument* document_;
    const AssetLibrary* assets_;
    std::vector<std::string> places_;
    std::vector<std::string> fields_;
    std::vector<Pending> pending_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;
    std::string failingPlace_;
};

} // namespace engine
