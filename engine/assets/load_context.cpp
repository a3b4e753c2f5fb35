#include "engine/assets/load_context.hpp"

#include <fmt/format.h>

#include "engine/assets/asset.hpp"
#include "engine/assets/asset_library.hpp"
#include "engine/assets/content_error.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/type_registry.hpp"

namespace engine {

namespace {
void RequireKeys(LoadContext& ctx, const Json& node, std::initializer_list<std::string_view> allowed, std::string_view what) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        if (!known) {
            std::string list;
            for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            ctx.Fail(it.value(), fmt::format("unknown key '{}' in {} (known keys: {})", it.key(), what, list));
        }
    }
}

// Returns only on success, as Fail throws. Ambiguity is tested before giving up, so that the user
// is told to qualify the name and not that it is unknown.
const TypeInfo& FindType(LoadContext& ctx, const Json& at, const std::string& name) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    if (const TypeInfo* type = registry.Find(name)) return *type;
    if (registry.IsAmbiguous(name))
        ctx.Fail(at, fmt::format("type name '{}' is ambiguous; write it with its namespace", name));
    ctx.Fail(at, fmt::format("unknown type '{}'", name));
}
} // namespace

LoadContext::LoadContext(const JsonDocument& document, const AssetLibrary* assets) : document_(&document), assets_(assets) {}

// Joins the stacks into text: places "Reef", "GameLoop", "> Timer" with field "Seed" give
// "Reef/GameLoop > Timer field 'Seed'". While references are being resolved, the text saved with
// the reference is used instead, and it already includes the field.
std::string LoadContext::Place() const {
    std::string place;
    if (!failingPlace_.empty()) {
        place = failingPlace_;
    } else {
        for (const std::string& p : places_) {
            if (p.starts_with(">")) place += " " + p + "";
            else place += (place.empty() ? "" : "/") + p;
        }
    }
    if (!fields_.empty() && failingPlace_.empty()) {
        std::string field;
        // Index segments attach without a slash: "Spawns", "[2]", "Delay" become
        // "Spawns[2]/Delay".
        for (const std::string& f : fields_) field += (field.empty() || f.starts_with("[") ? "" : "/") + f;
        place += (place.empty() ? "" : " ") + std::string("field '") + field + "'";
    }
    return place;
}

// Callers rely on this throwing: they use a pointer right after testing it. `at` should be a node
// of the document itself, or the message carries no line.
void LoadContext::Fail(const Json& at, std::string_view message) {
    throw ContentError(document_->Name(), document_->LineOf(at), Place(), std::string(message));
}

// The place is put into words now, because the stacks will have changed by the time the reference
// is resolved. `at` and `expected` are kept by address and must live until then.
void LoadContext::DeferReference(const Json& at, const TypeInfo& expected, std::function<void(Object*)> assign) {
    pending_.push_back({&at, &expected, std::move(assign), Place()});
}

void LoadContext::PushField(std::string_view name) { fields_.emplace_back(name); }
void LoadContext::PopField() { fields_.pop_back(); }
void LoadContext::PushPlace(std::string segment) { places_.push_back(std::move(segment)); }
void LoadContext::PopPlace() { places_.pop_back(); }

void LoadContext::ReadFields(Object& object, const Json& fields) {
    if (!fields.is_object()) Fail(fields, "\"fields\" expects an object of field names and values, got " + DescribeJson(fields));
    const TypeInfo& type = object.GetType();
    void* self = type.FromObject(&object);
    std::vector<std::pair<const FieldInfo*, std::string_view>> written;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* field = type.FindField(it.key());
        // A field and one of its older names would both be read, the later silently winning.
        for (const auto& [earlier, key] : written)
            if (earlier == field)
                Fail(it.value(), fmt::format("'{}' writes the field '{}' a second time (it is written as '{}' already)", it.key(),
                                             field->name, key));
        if (field) written.emplace_back(field, it.key());
        if (!field) {
            std::string known;
            for (const FieldInfo& f : type.Fields()) known += (known.empty() ? "" : ", ") + f.name;
            Fail(it.value(), fmt::format("{} has no field '{}'{}", type.Name(), it.key(),
                                         known.empty() ? " (it has no fields)" : " (its fields: " + known + ")"));
        }
        FieldScope scope(*this, field->name);
        field->Read(self, it.value(), *this);
    }
}

void LoadContext::ReadTransform(SceneObject& object, const Json& node, bool replaceKind) {
    if (!node.is_object()) Fail(node, "\"transform\" expects an object, got " + DescribeJson(node));
    Json fields = Json::object();
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() != "type") continue;
        if (!it.value().is_string()) Fail(it.value(), "\"type\" expects a type name");
        const TypeInfo& type = FindType(*this, it.value(), it.value().get<std::string>());
        if (!type.IsA<Transform>()) Fail(it.value(), fmt::format("'{}' is not a kind of Transform", type.Name()));
        if (&object.GetTransform().GetType() == &type) continue;
        if (!replaceKind) Fail(it.value(), "the placement of a template copy cannot change its transform kind");
        object.ReplaceTransform(type);
    }
    PushPlace("> " + std::string(object.GetTransform().GetType().Name()));
    const TypeInfo& type = object.GetTransform().GetType();
    void* self = type.FromObject(&object.GetTransform());
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* field = type.FindField(it.key());
        if (!field) Fail(it.value(), fmt::format("{} has no field '{}'", type.Name(), it.key()));
        FieldScope scope(*this, field->name);
        field->Read(self, it.value(), *this);
    }
    PopPlace();
}

void LoadContext::ReadComponentList(SceneObject& object, const Json& list) {
    if (!list.is_array()) Fail(list, "\"components\" expects a list, got " + DescribeJson(list));
    for (const Json& node : list) {
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string())
            Fail(node, "a component needs a \"type\", got " + DescribeJson(node));
        RequireKeys(*this, node, {"type", "enabled", "fields"}, "a component");
        const TypeInfo& type = FindType(*this, node["type"], node["type"].get<std::string>());
        if (!type.IsA<Component>()) Fail(node["type"], fmt::format("'{}' is not a component type", type.Name()));
        if (type.IsA<Transform>()) Fail(node["type"], "a transform kind goes in \"transform\", not among the components");
        if (!type.CanCreate()) Fail(node["type"], fmt::format("'{}' is abstract and cannot be added", type.Name()));
        Component& component = object.AddComponent(type);
        PushPlace("> " + std::string(type.Name()));
        if (node.contains("fields")) ReadFields(component, node["fields"]);
        if (node.contains("enabled")) {
            if (!node["enabled"].is_boolean()) Fail(node["enabled"], "\"enabled\" expects true or false");
            component.SetEnabled(node["enabled"].get<bool>());
        }
        PopPlace();
        components_.push_back(&component);
    }
}

// Each child is read completely, its own children included, before it is adopted. If reading
// throws, the unfinished child is freed by its unique_ptr.
void LoadContext::ReadChildren(SceneObject& object, const Json& list) {
    if (!list.is_array()) Fail(list, "\"children\" expects a list, got " + DescribeJson(list));
    for (const Json& child : list) object.AdoptChild(ReadObject(child));
}

std::unique_ptr<SceneObject> LoadContext::ReadObject(const Json& node) {
    if (!node.is_object()) Fail(node, "an object is written as {\"name\": ...}, got " + DescribeJson(node));
    RequireKeys(*this, node, {"name", "template", "active", "tag", "layer", "transform", "components", "children"},
                "an object");
    if (node.contains("name") && !node["name"].is_string()) Fail(node["name"], "\"name\" expects a string");

    std::unique_ptr<SceneObject> object;
    if (node.contains("template")) {
        const Json& ref = node["template"];
        if (!ref.is_string()) Fail(ref, "\"template\" expects the template's name or GUID");
        std::string error;
        const Asset* found = assets_ ? assets_->Find(ref.get<std::string>(), TypeOf<SceneTemplate>(), &error) : nullptr;
        if (!found) Fail(ref, assets_ ? error : "templates cannot be placed here");
        object = CloneDetached(static_cast<const SceneTemplate*>(found)->Root());
        if (node.contains("name")) object->SetName(node["name"].get<std::string>());
    } else {
        object = std::make_unique<SceneObject>(node.value("name", std::string("SceneObject")));
    }
    PushPlace(object->GetName());
    if (node.contains("active")) {
        if (!node["active"].is_boolean()) Fail(node["active"], "\"active\" expects true or false");
        object->SetActive(node["active"].get<bool>());
    }
    if (node.contains("tag")) {
        if (!node["tag"].is_string()) Fail(node["tag"], "\"tag\" expects a string");
        object->SetTag(node["tag"].get<std::string>());
    }
    if (node.contains("layer")) {
        if (!node["layer"].is_number_integer()) Fail(node["layer"], "\"layer\" expects a whole number");
        object->SetLayer(node["layer"].get<int>());
    }
    if (node.contains("transform")) ReadTransform(*object, node["transform"], !node.contains("template"));
    if (node.contains("components")) ReadComponentList(*object, node["components"]);
    if (node.contains("children")) ReadChildren(*object, node["children"]);
    PopPlace();
    return object;
}

// For "/Reef/GameLoop/Timer" the leading slash is dropped, "Reef" selects the root and
// "GameLoop/Timer" is searched below it. If several roots share the name, they are tried in order
// until one contains the rest; a path without a further slash takes the first. Null when nothing
// matches.
SceneObject* LoadContext::FindPath(const std::string& path) const {
    std::string_view rest(path);
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    const std::size_t slash = rest.find('/');
    const std::string_view rootName = rest.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->GetName() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (SceneObject* found = root->Find(rest.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Chooses what a reference to an object yields: the component it names, else the object itself,
// else its component of the expected type. It fails rather than return null.
Object* LoadContext::PickFromObject(SceneObject& object, const Json& at, const TypeInfo& expected, const Json* componentName) {
    if (componentName) {
        if (!componentName->is_string()) Fail(at, "\"component\" expects a component type name");
        const TypeInfo& type = FindType(*this, at, componentName->get<std::string>());
        Component* component = object.GetComponent(type);
        if (!component) Fail(at, fmt::format("'{}' has no {} component", object.Path(), type.Name()));
        // Tests the component's actual type, not the named one: a base type may be named while the
        // component found still fits the field.
        if (!component->GetType().IsA(expected))
            Fail(at, fmt::format("the {} on '{}' is not a {}", type.Name(), object.Path(), expected.Name()));
        return component;
    }
    // Compares addresses, which relies on each type having a single TypeInfo.
    if (&expected == &TypeOf<Object>() || &expected == &TypeOf<SceneObject>()) return &object;
    if (expected.IsA<Component>()) {
        Component* component = object.GetComponent(expected);
        if (!component) Fail(at, fmt::format("'{}' has no {} component", object.Path(), expected.Name()));
        return component;
    }
    Fail(at, fmt::format("'{}' is a scene object, but a {} is expected here", object.Path(), expected.Name()));
}

// Turns one queued reference into its target or fails. A plain string is an asset's name or GUID
// if the field expects an asset, and otherwise an object path; a field of type Object thus needs
// the {"asset": ...} form to point at an asset.
Object* LoadContext::Resolve(const Pending& pending) {
    const Json& j = *pending.at;
    const TypeInfo& expected = *pending.expected;
    auto findAsset = [&](const Json& at, const std::string& key, const TypeInfo& type) -> Asset* {
        std::string error;
        Asset* asset = assets_ ? assets_->Find(key, type, &error) : nullptr;
        if (!asset) Fail(at, assets_ ? error : fmt::format("no asset '{}' can be found here", key));
        return asset;
    };
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        if (expected.IsA<Asset>()) return findAsset(j, text, expected);
        SceneObject* object = FindPath(text);
        if (!object) Fail(j, fmt::format("no object at path '{}'", text));
        return PickFromObject(*object, j, expected, nullptr);
    }
    if (j.is_object()) {
        const Json* component = j.contains("component") ? &j["component"] : nullptr;
        // The first of "path", "template" and "asset" that holds a string decides the form.
        // RequireKeys then refuses the keys of the other forms, so giving both "path" and
        // "template" is an error.
        if (j.contains("path") && j["path"].is_string()) {
            RequireKeys(*this, j, {"path", "component"}, "a reference");
            const std::string& path = j["path"].get_ref<const std::string&>();
            SceneObject* object = FindPath(path);
            if (!object) Fail(j, fmt::format("no object at path '{}'", path));
            return PickFromObject(*object, j, expected, component);
        }
        if (j.contains("template") && j["template"].is_string()) {
            RequireKeys(*this, j, {"template", "component"}, "a reference");
            auto* tmpl = static_cast<SceneTemplate*>(findAsset(j, j["template"].get<std::string>(), TypeOf<SceneTemplate>()));
            // The result points into the template's own tree, not into a copy.
            return PickFromObject(tmpl->Root(), j, expected, component);
        }
        if (j.contains("asset") && j["asset"].is_string()) {
            RequireKeys(*this, j, {"asset"}, "a reference");
            // An expected asset type narrows the search; otherwise an asset of any type matches.
            return findAsset(j, j["asset"].get<std::string>(), expected.IsA<Asset>() ? expected : TypeOf<Asset>());
        }
    }
    // Null, numbers and lists end here, as do objects in none of the forms above.
    Fail(j, fmt::format("expects a reference to a {}: a path, {{\"path\": ..., \"component\": ...}}, {{\"template\": ...}} "
                        "or an asset's name or GUID; got {}",
                        expected.Name(), DescribeJson(j)));
}

namespace {
// Reports an asset's problems at the line its field is written on.
class FieldCheck final : public AssetCheck {
public:
    FieldCheck(const JsonDocument& document, const Asset& asset, const Json* fields, const Json& assetNode)
        : document_(document), asset_(asset), fields_(fields), assetNode_(assetNode) {}

    [[noreturn]] void Fail(std::string_view field, std::string_view problem) override {
        const Json* at = &assetNode_;
        if (fields_ && fields_->is_object()) {
            at = fields_;
            for (auto it = fields_->begin(); it != fields_->end(); ++it) {
                const FieldInfo* info = asset_.GetType().FindField(it.key());
                if (info && info->name == field) at = &it.value();
            }
        }
        throw ContentError(document_.Name(), document_.LineOf(*at),
                           fmt::format("{} > {} field '{}'", asset_.GetName(), asset_.GetType().Name(), field),
                           std::string(problem));
    }

private:
    const JsonDocument& document_;
    const Asset& asset_;
    const Json* fields_;
    const Json& assetNode_;
};
} // namespace

void LoadContext::CheckAsset(const Asset& asset, const Json* fields, const Json& assetNode) {
    FieldCheck check(*document_, asset, fields, assetNode);
    asset.CheckLoaded(check);
}

void LoadContext::ResolveAll() {
    // The index and the copy of the entry stay valid even if `assign` queues another reference and
    // pending_ reallocates; the new entry is then handled in this same loop.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending p = pending_[i];
        // Makes Fail name the place where the reference was written, not the current state of the
        // stacks.
        failingPlace_ = p.place;
        Object* target = Resolve(p);
        p.assign(target);
    }
    // From here on, Place describes the stacks again.
    failingPlace_.clear();
}

} // namespace engine
