// Deep copies of scene objects: structure first, then field values with
// references into the original remapped to the copy.
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {

class RemapContext final : public CloneContext {
public:
    // Keys are the source tree's objects and components, values their counterparts in the copy.
    // CopyStructure fills it completely before any field is copied.
    std::unordered_map<const Object*, Object*> map;
    // A reference to something outside the copied tree is not in the map and comes back unchanged,
    // so the copy goes on sharing that target with the original.
    [[nodiscard]] Object* Remap(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

struct ComponentPair {
    const Component* original;
    Component* copy;
};

// Builds one object, then its components, then its children by recursion, noting every counterpart
// in `ctx` and every component in `pairs`. Field values wait, since a field may refer to an object
// deeper in the tree that has no copy yet. If a type cannot be created, the exception frees the
// partial copy through its unique_ptr.
std::unique_ptr<SceneObject> CopyStructure(const SceneObject& original, RemapContext& ctx, std::vector<ComponentPair>& pairs) {
    auto copy = std::make_unique<SceneObject>(original.GetName());
    copy->SetActive(original.ActiveSelf());
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    ctx.map[&original] = copy.get();

    // The transform's type is settled before the loop, because the loop takes the address of the
    // copy's transform for the map and the pairs.
    const TypeInfo& transformType = original.GetTransform().GetType();
    if (&transformType != &TypeOf<Transform>()) copy->ReplaceTransform(transformType);
    for (const auto& component : original.Components()) {
        const TypeInfo& type = component->GetType();
        // The new object already has a transform, so that one is paired with the original's
        // instead of adding a second.
        Component* made = dynamic_cast<Transform*>(component.get()) ? &copy->GetTransform() : nullptr;
        if (!made) {
            if (!type.CanCreate())
                throw InvalidOperationError(
                    fmt::format("'{}' on '{}' cannot be copied: its type cannot be created.", type.FullName(), original.GetName()));
            made = &copy->AddComponent(type);
        }
        made->SetEnabled(component->IsEnabled());
        ctx.map[component.get()] = made;
        pairs.push_back({component.get(), made});
    }
    for (const auto& child : original.Children()) copy->AdoptChild(CopyStructure(*child, ctx, pairs));
    return copy;
}

} // namespace

std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original) {
    RemapContext ctx;
    std::vector<ComponentPair> pairs;
    std::unique_ptr<SceneObject> root = CopyStructure(original, ctx, pairs);
    // Second pass: every counterpart is now in the map, so a parent's field that points to its
    // child is redirected to the child's copy whichever of the two comes first.
    for (const ComponentPair& p : pairs) {
        const TypeInfo& type = p.original->GetType();
        void* from = type.FromObject(const_cast<Component*>(p.original));
        void* to = type.FromObject(p.copy);
        for (const FieldInfo& f : type.Fields()) f.type->Copy(f.address(to), f.address(from), ctx);
    }
    // A separate loop, so that a component's OnAfterLoad can follow its references and find the
    // other copies' fields already filled.
    for (const ComponentPair& p : pairs) p.copy->OnAfterLoad();
    return root;
}

namespace {
// Places a detached copy so that it keeps a world placement once under `parent`.
void PlaceInWorld(Transform& copy, const Transform* parent, const glm::vec3& position, const glm::quat& rotation,
                  const glm::vec3& worldScale) {
    if (!parent) {
        copy.SetLocalPositionAndRotation(position, rotation);
        copy.SetLocalScale(worldScale);
        return;
    }
    // Turns the world scale into a local one per axis: 6 under a parent scale of 3 gives 2. An
    // axis where the parent's scale is 0 keeps the world value, avoiding a division by zero.
    const glm::vec3 ps = parent->LossyScale();
    auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
    copy.SetLocalPositionAndRotation(parent->InverseTransformPoint(position), glm::inverse(parent->Rotation()) * rotation);
    copy.SetLocalScale({divide(worldScale.x, ps.x), divide(worldScale.y, ps.y), divide(worldScale.z, ps.z)});
}

// Hands ownership to the parent object or, without a parent, to the current engine's active scene;
// the returned reference does not own the copy.
SceneObject& Place(std::unique_ptr<SceneObject> copy, Transform* parent) {
    if (parent) return parent->GetSceneObject().AdoptChild(std::move(copy));
    Engine* engine = Engine::Current();
    if (!engine) throw InvalidOperationError("Instantiate without a parent needs a running engine.");
    return engine->Scenes().ActiveScene().AdoptRoot(std::move(copy));
}
} // namespace

SceneObject& Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    std::unique_ptr<SceneObject> copy = CloneDetached(original);
    const Transform& source = original.GetTransform();
    // Without a parent the copy stands where the original stands in the
    // world; under a parent it keeps its local placement unless asked not to.
    if (!parent || worldPositionStays)
        PlaceInWorld(copy->GetTransform(), parent, source.Position(), source.Rotation(), source.LossyScale());
    return Place(std::move(copy), parent);
}

// The original's local scale is kept: multiplying by the parent's scale here cancels the division
// in PlaceInWorld, so 2 under a parent scale of 3 becomes 6 and then 2 again. Placement comes
// before Place, while the copy is still detached.
SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    std::unique_ptr<SceneObject> copy = CloneDetached(original);
    const glm::vec3 scale = original.GetTransform().LocalScale();
    const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
    PlaceInWorld(copy->GetTransform(), parent, position, rotation, scale * ps);
    return Place(std::move(copy), parent);
}

} // namespace engine
