#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_rebuild.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

namespace {
struct Registration {
    const Engine* engine;
    UiSystem* system;
};

// One entry per engine that has a system; main thread only.
std::vector<Registration>& Registrations() {
    static std::vector<Registration> all;
    return all;
}

// Counts the ancestors: 0 for a root object, 2 for a grandchild of one.
int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) ++depth;
    return depth;
}

// How many times one frame's layout pass re-runs for rebuilds that earlier
// rebuilds asked for; a fitter chain deeper than this is taken up next frame.
constexpr int kLayoutPasses = 8;
} // namespace

UiSystem::UiSystem(Engine& engine) : engine_(&engine), layout_(atlas_) {
    // Checked before anything is registered or hooked, so a refused second system leaves the first
    // untouched.
    for (const Registration& r : Registrations())
        if (r.engine == &engine) throw InvalidOperationError("This engine already has an interface system.");
    Registrations().push_back({&engine, this});
    FrameLoop& loop = engine.Loop();
    hooks_.push_back(loop.AddHook(FramePhase::FrameStart, [this] { FeedInput(); }, HookPlacement::BeforeComponents, -800));
    hooks_.push_back(loop.AddHook(FramePhase::Update, [this] {
        const Time& time = engine_->GetTime();
        AdvanceCrossFades(time.DeltaTime(), time.UnscaledDeltaTime());
    }));
    // Running after the components lets rebuilds they queue in their late update settle within the
    // same frame.
    hooks_.push_back(loop.AddHook(FramePhase::LateUpdate, [this] { RunLayoutPass(); }, HookPlacement::AfterComponents, 900));
    // Components enabled before the system existed.
    for (Canvas* canvas : engine.Scenes().FindObjectsByType<Canvas>())
        if (canvas->IsActiveAndEnabled()) AddCanvas(*canvas);
    for (EventSystem* events : engine.Scenes().FindObjectsByType<EventSystem>())
        if (events->IsActiveAndEnabled()) AddEventSystem(*events);
}

UiSystem::~UiSystem() {
    // The hooks capture this, so they must be gone before the system is; the engine's loop
    // therefore has to outlive it.
    for (FrameLoop::HookId id : hooks_) engine_->Loop().RemoveHook(id);
    std::erase_if(Registrations(), [this](const Registration& r) { return r.system == this; });
}

UiSystem* UiSystem::For(const Engine* engine) noexcept {
    if (!engine) return nullptr;
    for (const Registration& r : Registrations())
        if (r.engine == engine) return r.system;
    return nullptr;
}

UiSystem* UiSystem::Of(const Component& component) noexcept { return For(component.GetEngine()); }

ScreenInfo UiSystem::Screen() const { return screenSource_ ? screenSource_() : ScreenInfo{}; }

const FontFamily& UiSystem::Fonts() {
    // Loaded on first use, so a SetFonts call made earlier avoids loading the default family.
    if (!fonts_) fonts_.emplace(FontFamily::Load({}));
    return *fonts_;
}

// Destroys the previous family, so nothing pointing into it may be kept across this call.
void UiSystem::SetFonts(FontFamily family) { fonts_.emplace(std::move(family)); }

void UiSystem::AddCanvas(Canvas& canvas) {
    // The constructor's scan and a canvas's own registration may both add it; the check keeps it
    // from being drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

const std::vector<Canvas*>& UiSystem::CanvasBatchesInDrawOrder() {
    // The returned reference is to this shared list, which the next call rebuilds.
    batches_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->IsActiveAndEnabled() && canvas->SortsOnItsOwn()) batches_.push_back(canvas);
    std::stable_sort(batches_.begin(), batches_.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->RootCanvas().Space == CanvasSpace::ScreenOverlay;
        const bool bOverlay = b->RootCanvas().Space == CanvasSpace::ScreenOverlay;
        // Overlay canvases come last whatever their SortOrder: overlay 2, overlay 1 and world 5
        // are sorted to world 5, overlay 1, overlay 2. Ties keep the order in which the canvases
        // were added.
        if (aOverlay != bOverlay) return !aOverlay;
        return a->SortOrder < b->SortOrder;
    });
    return batches_;
}

// The event system added first is current; when it is removed, the next in line takes over.
EventSystem* UiSystem::CurrentEventSystem() const noexcept { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }

void UiSystem::AddEventSystem(EventSystem& system) {
    if (std::find(eventSystems_.begin(), eventSystems_.end(), &system) == eventSystems_.end())
        eventSystems_.push_back(&system);
}

void UiSystem::RemoveEventSystem(EventSystem& system) { std::erase(eventSystems_, &system); }

void UiSystem::FeedInput() {
    if (!input_) return;
    if (EventSystem* events = CurrentEventSystem()) events->ProcessInput(input_->Events());
}

void UiSystem::QueueLayoutRebuild(RectTransform& root) {
    // A root waits in the queue once however often it is asked for, so one pass rebuilds it once.
    for (const Ref<RectTransform>& queued : layoutQueue_)
        if (queued.Get() == &root) return;
    layoutQueue_.emplace_back(root);
}

void UiSystem::RunLayoutPass() {
    for (int pass = 0; pass < kLayoutPasses && !layoutQueue_.empty(); ++pass) {
        // The swap leaves layoutQueue_ free for requests made by the rebuilds below, which the
        // next pass takes up. Such a request neither disturbs the loop over layoutWork_ nor is
        // dropped as a duplicate of the root being rebuilt.
        layoutWork_.swap(layoutQueue_);
        layoutQueue_.clear();
        // Outer roots first: rebuilding them may settle the inner ones.
        std::stable_sort(layoutWork_.begin(), layoutWork_.end(), [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
            const RectTransform* x = a.Get();
            const RectTransform* y = b.Get();
            // Puts null references behind live ones and treats two nulls as equal, which keeps the
            // ordering consistent and avoids dereferencing them.
            if (!x || !y) return x != nullptr && y == nullptr;
            return Depth(x->GetSceneObject()) < Depth(y->GetSceneObject());
        });
        // Each reference is read again here, since an earlier rebuild may have changed things.
        // Inactive roots are dropped rather than kept, so they have to be queued again later.
        for (const Ref<RectTransform>& root : layoutWork_)
            if (RectTransform* rect = root.Get(); rect && rect->GetSceneObject().ActiveInHierarchy()) RebuildLayoutNow(*rect);
        layoutWork_.clear();
    }
}

void UiSystem::AddCrossFade(Graphic& graphic) {
    // A second entry would advance the same fade twice in a frame.
    for (const Ref<Graphic>& g : fading_)
        if (g.Get() == &graphic) return;
    fading_.emplace_back(graphic);
}

void UiSystem::AdvanceCrossFades(float deltaTime, float unscaledDeltaTime) {
    for (const Ref<Graphic>& ref : fading_)
        if (Graphic* g = ref.Get()) g->AdvanceCrossFade(deltaTime, unscaledDeltaTime);
    // Pruned after advancing, so a fade that ends in this frame leaves the list at once, together
    // with graphics that no longer exist.
    std::erase_if(fading_, [](const Ref<Graphic>& ref) {
        const Graphic* g = ref.Get();
        return !g || !g->IsCrossFading();
    });
}

} // namespace engine::ui
