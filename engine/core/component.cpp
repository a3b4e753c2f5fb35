/*
 * Ties a component to its owning object and to the frame loop. Name, transform and engine are
 * looked up through the owner, while switching the component on or off records a flag and calls
 * Lifecycle only when the object is live.
 */
#include "engine/core/component.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

Component::Component() = default;

void Component::Describe(TypeBuilder<Component>& t) { t.Method("SetEnabled", &Component::SetEnabled); }

Component::~Component() {
    // A component freed with its object while still listed (a scene torn
    // down without closing) must not stay in the frame loop's lists.
    if (listed_)
        if (FrameLoop* loop = Lifecycle::LoopOf(*this)) loop->Unlist(*this);
}

// Needs an owner, unlike GetEngine and GetName, which also answer for a component without one.
Transform& Component::GetTransform() const noexcept { return owner_->GetTransform(); }

Engine* Component::GetEngine() const noexcept {
    Scene* scene = owner_ ? owner_->GetScene() : nullptr;
    return scene ? &scene->GetEngine() : nullptr;
}

const std::string& Component::GetName() const noexcept {
    // Static, so that the returned reference stays valid after the call.
    static const std::string unowned;
    return owner_ ? owner_->GetName() : unowned;
}

void Component::SetName(std::string name) {
    if (owner_) owner_->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    if (!enabled && !CanDisable()) return;
    enabled_ = enabled;
    // Off a live object, only the flag changes.
    if (!owner_ || !owner_->IsLive() || destroying_) return;
    if (enabled) {
        // `running_` guards against an OnDisable without a matching OnEnable, as when the object
        // was inactive all along.
        if (owner_->ActiveInHierarchy()) Lifecycle::ActivateComponents({this});
    } else if (running_) {
        Lifecycle::Disable(*this);
    }
}

bool Component::IsActiveAndEnabled() const noexcept {
    return enabled_ && owner_ && owner_->IsLive() && owner_->ActiveInHierarchy();
}

} // namespace engine
