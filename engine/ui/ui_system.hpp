// UiSystem: the interface toolkit's per-engine services, and the frame
// work that no single component owns.
//
//   screen      the screen size and density (from the window backend)
//   text        the font family, glyph atlas and layout engine labels share
//   canvases    the enabled canvases, for drawing and pointer hits
//   layout      rebuilds requested during the frame, run once per frame
//   cross-fades graphics fading their cross-fade colour
//   input       the input queue whose events go to the event system
// Drawing (draw_list.hpp) and pointer hits (raycast.hpp) read the canvases
// kept here.
//
// Driving it: make one per engine after the engine and destroy it before;
// it hooks itself into the frame loop:
//   FrameStart (before components)  the input queue's events go to the
//                                   current event system
//   Update (after components)       cross-fades advance
//   LateUpdate (after components)   requested layout rebuilds run
// Components reach it with UiSystem::Of(component). Without one, a scene
// still works headless except for what needs it: labels measure and draw
// nothing, layout requests rebuild at once, cross-fades jump to their end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/frame_loop.hpp"
#include "engine/core/object.hpp"
#include "engine/text/font_family.hpp"
#include "engine/text/glyph_atlas.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/ui/screen.hpp"

namespace engine {
class Component;
class Engine;
class InputQueue;
} // namespace engine

namespace engine::ui {

class Canvas;
class EventSystem;
class Graphic;
class RectTransform;

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system of an engine, or null when it has none.
    [[nodiscard]] static UiSystem* For(const Engine* engine) noexcept;
    // The system of a component's engine (null for templates).
    [[nodiscard]] static UiSystem* Of(const Component& component) noexcept;

    [[nodiscard]] Engine& GetEngine() const noexcept { return *engine_; }

    // --- screen -------------------------------------------------------------
    [[nodiscard]] ScreenInfo Screen() const;
    // Asked whenever the screen is needed; an empty function restores the
    // headless default.
    void SetScreenSource(std::function<ScreenInfo()> source) { screenSource_ = std::move(source); }

    // --- text -----------------------------------------------------------------
    // The family labels draw with: DejaVu, loaded on first use, unless one
    // was set. Throws as FontFamily::Load does when the fonts are missing.
    [[nodiscard]] const FontFamily& Fonts();
    void SetFonts(FontFamily family);
    [[nodiscard]] GlyphAtlas& Atlas() noexcept { return atlas_; }
    [[nodiscard]] TextLayout& TextLayouter() noexcept { return layout_; }

    // --- canvases and event systems (kept up to date by the components) -----
    [[nodiscard]] const std::vector<Canvas*>& Canvases() const noexcept { return canvases_; }
    // The canvases that sort on their own, in drawing order (draw_order.hpp);
    // valid until the next call.
    [[nodiscard]] const std::vector<Canvas*>& CanvasBatchesInDrawOrder();
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // The first enabled event system, or null.
    [[nodiscard]] EventSystem* CurrentEventSystem() const noexcept;
    void AddEventSystem(EventSystem& system);
    void RemoveEventSystem(EventSystem& system);

    // Events of this queue are handed to the current event system at the
    // start of each frame; null stops that. The queue must outlive the
    // system or be unset first.
    void SetInputQueue(const InputQueue* queue) noexcept { input_ = queue; }

    // --- layout ---------------------------------------------------------------
    // Queues a layout root for this frame's layout pass (see layout_rebuild.hpp).
    void QueueLayoutRebuild(RectTransform& root);
    // Runs the queued rebuilds now (the frame loop does it after LateUpdate).
    void RunLayoutPass();
    // The root being rebuilt now, or null outside a rebuild.
    [[nodiscard]] RectTransform* RebuildingRoot() const noexcept { return rebuilding_; }
    void SetRebuildingRoot(RectTransform* root) noexcept { rebuilding_ = root; }

    // --- cross-fades ----------------------------------------------------------
    void AddCrossFade(Graphic& graphic);
    // Moves every running cross-fade on (the frame loop does it in Update).
    void AdvanceCrossFades(float deltaTime, float unscaledDeltaTime);

private:
    void FeedInput();

    Engine* engine_;
    std::function<ScreenInfo()> screenSource_;
    std::optional<FontFamily> fonts_;
    GlyphAtlas atlas_;
    TextLayout layout_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> batches_;
    std::vector<EventSystem*> eventSystems_;
    const InputQueue* input_ = nullptr;
    std::vector<Ref<RectTransform>> layoutQueue_;
    std::vector<Ref<RectTransform>> layoutWork_;
    RectTransform* rebuilding_ = nullptr;
    std::vector<Ref<Graphic>> fading_;
    std::vector<FrameLoop::HookId> hooks_;
};

} // namespace engine::ui
