#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

namespace {
// The nearest object from `start` upwards with an enabled L.
template <class L>
SceneObject* HandlerOf(SceneObject* start) {
    // A disabled listener does not stop the walk, so an enabled one further up can still be found.
    // A hit on a button's label thus resolves to the button when the label has no such listener.
    for (SceneObject* o = start; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<L*>(c.get()) && c->IsActiveAndEnabled()) return o;
    return nullptr;
}

// Calls `call` on every enabled L of `target`. Listeners may change the
// scene meanwhile: the list is taken first and each is checked before its turn.
template <class L, class F>
void Send(SceneObject* target, F&& call) {
    if (!target) return;
    struct Entry {
        L* listener;
        Component* component;
        ObjectHandle handle;
    };
    std::vector<Entry> entries;
    for (const auto& c : target->Components())
        if (auto* l = dynamic_cast<L*>(c.get()); l && c->IsActiveAndEnabled()) entries.push_back({l, c.get(), c->Handle()});
    // The handle is tested first because the component pointer may dangle once an earlier listener
    // has destroyed its object.
    for (const Entry& e : entries)
        if (Object::IsAlive(e.handle) && e.component->IsActiveAndEnabled()) call(*e.listener);
}

bool Contains(const std::vector<Ref<SceneObject>>& list, const SceneObject* object) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.Get() == object; });
}
} // namespace

void EventSystem::Describe(TypeBuilder<EventSystem>& t) {
    t.Field("DragThreshold", &EventSystem::DragThreshold)
        .Method("ClearSelection", &EventSystem::ClearSelection);
}

EventSystem* EventSystem::Of(const Component& component) {
    UiSystem* system = UiSystem::Of(component);
    return system ? system->CurrentEventSystem() : nullptr;
}

void EventSystem::OnEnable() {
    if (UiSystem* system = UiSystem::Of(*this)) system->AddEventSystem(*this);
}

void EventSystem::OnDisable() {
    // Presses end unclicked; the pointers are forgotten when they next
    // lift (a listener of the release may be what switched this off).
    for (const auto& p : pointers_)
        if (p->pressed) Release(*p, false);
    if (UiSystem* system = UiSystem::Of(*this)) system->RemoveEventSystem(*this);
}

double EventSystem::Now() const {
    // Unscaled time, so press times do not depend on the game's time scale; 0 without an engine.
    Engine* engine = GetEngine();
    return engine ? engine->GetTime().UnscaledTime() : 0.0;
}

void EventSystem::SetSelected(SceneObject* object) {
    // While listeners are being told of a change, further calls are ignored, so a listener that
    // selects something in its callback has no effect and cannot recurse.
    if (selecting_ || selected_.Get() == object) return;
    selecting_ = true;
    try {
        SceneObject* previous = selected_.Get();
        // Stored before the notifications, so that CurrentSelected already gives the new object
        // inside OnDeselected.
        selected_ = object;
        Send<SelectionListener>(previous, [](SelectionListener& l) { l.OnDeselected(); });
        Send<SelectionListener>(object, [](SelectionListener& l) { l.OnSelected(); });
    } catch (...) {
        // Without this reset, a throwing listener would leave the guard set and block every later
        // selection change.
        selecting_ = false;
        throw;
    }
    selecting_ = false;
}

PointerEvent& EventSystem::PointerState(int pointerId) {
    for (const auto& p : pointers_)
        if (p->pointerId == pointerId) return *p;
    // A first event from an unknown id creates its record. It is held by unique_ptr, so references
    // to other records survive the vector growing.
    pointers_.push_back(std::make_unique<PointerEvent>());
    pointers_.back()->pointerId = pointerId;
    return *pointers_.back();
}

const PointerEvent* EventSystem::Pointer(int pointerId) const noexcept {
    for (const auto& p : pointers_)
        if (p->pointerId == pointerId) return p.get();
    return nullptr;
}

bool EventSystem::IsPointerOverInterface(int pointerId) const noexcept {
    const PointerEvent* p = Pointer(pointerId);
    return p && p->hitObject.Get() != nullptr;
}

void EventSystem::ForgetPointer(int pointerId) {
    // Destroys the record, so references to it are dead afterwards; callers do this as their last
    // step.
    std::erase_if(pointers_, [&](const std::unique_ptr<PointerEvent>& p) { return p->pointerId == pointerId; });
}

SceneObject* EventSystem::HitAt(glm::vec2 screenPosition) {
    UiSystem* system = UiSystem::Of(*this);
    if (!system) return nullptr;
    RaycastAll(*system, screenPosition, hits_);
    // The front hit counts as the topmost one; the others are not used here.
    return hits_.empty() ? nullptr : &hits_.front().graphic->GetSceneObject();
}

void EventSystem::UpdateHover(PointerEvent& pointer, SceneObject* hit) {
    pointer.hitObject = hit;
    std::vector<Ref<SceneObject>> now;
    // The chain runs from the hit object up to its root, so a parent counts as hovered while the
    // pointer is over its child.
    for (SceneObject* o = hit; o; o = o->Parent()) now.emplace_back(o);
    const std::vector<Ref<SceneObject>> before = std::move(pointer.hovered);
    // The new chain is stored before any listener runs. Moving from child A to child B of one
    // panel sends an exit to A and an enter to B; the panel is in both chains and hears nothing.
    pointer.hovered = now;
    for (const Ref<SceneObject>& left : before)
        if (SceneObject* o = left.Get(); o && !Contains(now, o))
            Send<PointerHoverListener>(o, [&](PointerHoverListener& l) { l.OnPointerExited(pointer); });
    // Walked in reverse so that parents are entered before their children; exits above go from
    // child to parent.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (SceneObject* o = it->Get(); o && !Contains(before, o))
            Send<PointerHoverListener>(o, [&](PointerHoverListener& l) { l.OnPointerEntered(pointer); });
}

void EventSystem::InjectPointerDown(int pointerId, glm::vec2 screenPosition) {
    if (!IsActiveAndEnabled()) return;
    PointerEvent& p = PointerState(pointerId);
    if (p.pressed) Release(p, false); // a second down without an up: the first ends unclicked
    p.delta = screenPosition - p.position;
    p.position = screenPosition;
    p.pressPosition = screenPosition;
    p.pressTime = Now();
    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    SceneObject* hit = HitAt(screenPosition);
    UpdateHover(p, hit);

    // Pressing anything but the selection (or its children) clears it.
    if (HandlerOf<SelectionListener>(hit) != selected_.Get()) SetSelected(nullptr);

    // The object with a press listener takes the press. Only when there is none does the nearest
    // click listener become pressObject, which lets click-only objects be clicked without a press
    // notification.
    SceneObject* press = HandlerOf<PointerPressListener>(hit);
    Send<PointerPressListener>(press, [&](PointerPressListener& l) { l.OnPointerPressed(p); });
    if (!press) press = HandlerOf<PointerClickListener>(hit);
    p.pressObject = press;
    p.dragObject = HandlerOf<DragListener>(hit);
}

void EventSystem::InjectPointerMove(int pointerId, glm::vec2 screenPosition) {
    if (!IsActiveAndEnabled()) return;
    // A finger is followed only while it is down; the mouse also while it hovers.
    if (!Pointer(pointerId) && pointerId != kMousePointerId) return;
    PointerEvent& p = PointerState(pointerId);
    p.delta = screenPosition - p.position;
    p.position = screenPosition;
    UpdateHover(p, HitAt(screenPosition));
    // Hover has been updated by now; a mouse that is not pressed needs nothing more.
    if (!p.pressed) return;
    SceneObject* drag = p.dragObject.Get();
    if (!drag) return;
    // The distance is measured from the press position, not from the last move. With a threshold
    // of 10, a press at (0, 0) starts dragging at (6, 8), exactly 10 away. Once started, the drag
    // goes on even if the pointer comes back.
    if (!p.dragging && glm::distance(screenPosition, p.pressPosition) >= DragThreshold) {
        p.dragging = true;
        Send<DragListener>(drag, [&](DragListener& l) { l.OnDragStarted(p); });
        // When another object takes the drag, the pressed one is released early and the click is
        // dropped, as when a list scrolls under a pressed button. If both are the same object, it
        // stays pressed until the pointer lifts.
        if (SceneObject* press = p.pressObject.Get(); press != drag) {
            Send<PointerPressListener>(press, [&](PointerPressListener& l) { l.OnPointerReleased(p); });
            p.pressObject = nullptr;
            p.eligibleForClick = false;
        }
    }
    // The move that starts a drag also gets here, so OnDragStarted is followed by OnDragMoved in
    // the same call.
    if (p.dragging) Send<DragListener>(drag, [&](DragListener& l) { l.OnDragMoved(p); });
}

void EventSystem::Release(PointerEvent& p, bool allowClick) {
    SceneObject* press = p.pressObject.Get();
    Send<PointerPressListener>(press, [&](PointerPressListener& l) { l.OnPointerReleased(p); });
    if (allowClick && press && p.eligibleForClick && HandlerOf<PointerClickListener>(p.hitObject.Get()) == press) {
        Send<PointerClickListener>(press, [&](PointerClickListener& l) { l.OnPointerClicked(p); });
        // The click may have destroyed what took it.
        if (SceneObject* clicked = p.pressObject.Get()) ClickDelivered.Invoke(*clicked);
    }
    if (p.dragging)
        Send<DragListener>(p.dragObject.Get(), [&](DragListener& l) { l.OnDragFinished(p); });
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pressObject = nullptr;
    p.dragObject = nullptr;
}

void EventSystem::InjectPointerUp(int pointerId, glm::vec2 screenPosition) {
    // There is no enabled check here, so that a pointer held when the system was switched off is
    // still forgotten when it lifts.
    if (!Pointer(pointerId)) return;
    PointerEvent& p = PointerState(pointerId);
    p.delta = screenPosition - p.position;
    p.position = screenPosition;
    // Refreshed before Release, whose click test reads hitObject; the hover notifications follow
    // after the release.
    p.hitObject = HitAt(screenPosition);
    if (p.pressed) Release(p, true);
    if (pointerId == kMousePointerId) {
        UpdateHover(p, p.hitObject.Get());
    } else {
        // A lifted finger is over nothing.
        UpdateHover(p, nullptr);
        ForgetPointer(pointerId);
    }
}

void EventSystem::InjectPointerCancel(int pointerId) {
    if (!Pointer(pointerId)) return;
    PointerEvent& p = PointerState(pointerId);
    if (p.pressed) Release(p, false);
    // An empty chain sends exits to everything still hovered before the record goes.
    UpdateHover(p, nullptr);
    ForgetPointer(pointerId);
}

void EventSystem::InjectText(std::string_view utf8) {
    if (!IsActiveAndEnabled()) return;
    // Only the selected object itself is asked, not its parents; with no selection the text is
    // dropped.
    Send<KeyboardListener>(selected_.Get(), [&](KeyboardListener& l) { l.OnTextTyped(utf8); });
}

void EventSystem::InjectKey(Key key, std::uint8_t modifiers) {
    if (!IsActiveAndEnabled()) return;
    Send<KeyboardListener>(selected_.Get(), [&](KeyboardListener& l) { l.OnKeyPressed(key, modifiers); });
}

void EventSystem::ProcessInput(std::span<const InputEvent> events) {
    for (const InputEvent& e : events) {
        const bool mouse = e.pointerKind == PointerKind::Mouse;
        // All mouse events share one id whatever the event carries, so hover and press state meet
        // in one record.
        const int id = mouse ? kMousePointerId : e.pointerId;
        switch (e.type) {
        case InputEventType::PointerDown:
            // Other mouse buttons are dropped here and on release, so they can neither start nor
            // end a press.
            if (!mouse || e.button == MouseButton::Left) InjectPointerDown(id, e.position);
            break;
        case InputEventType::PointerMove:
            InjectPointerMove(id, e.position);
            break;
        case InputEventType::PointerUp:
            if (!mouse || e.button == MouseButton::Left) InjectPointerUp(id, e.position);
            break;
        case InputEventType::PointerCancel:
            InjectPointerCancel(id);
            break;
        case InputEventType::Text:
            InjectText(e.Text());
            break;
        case InputEventType::KeyDown:
            InjectKey(e.key, e.modifiers);
            break;
        default:
            break;
        }
    }
}

} // namespace engine::ui
