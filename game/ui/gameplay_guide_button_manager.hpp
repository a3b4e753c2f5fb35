// GameplayGuideButtonManager: runs the pages of the video gameplay guide.
// Each child of VideoParent is one page (a CanvasGroupController, a
// VideoSurfaceGraphic and a VideoPlayer, on the page or below it); each
// child of TextParent is the caption of the page in the same place.
//
// PressInitialButton (the guide's dialog triggers it when it opens) hides
// every page at once, makes the arrows non-interactable, prepares every
// page's video, then shows page 0. SetVisible shows one page and caption and
// hides the others: the page shown starts its video, the others are rewound
// once their fade-out ends, unless a newer page change came first. Fades take
// 1 second while a video plays (FrameDelay frames of real time while none
// does, none when instant); they run on real time, so the guide animates
// while the game stands still behind it.
//
// A page whose video cannot be prepared logs why, naming the clip, and the
// guide opens all the same: that page shows its caption without a picture.
//
// Console (empty prefix, the first guide found, active or not):
// ".FrameDelay" and ".CurrentIndex" read or write the fields only.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/console/command_set.hpp"
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
}
namespace engine::video {
class VideoPlayer;
}
namespace veltrane::ui {
class VideoSurfaceGraphic;
}
namespace veltrane::extensions::tween {
class CanvasGroupController;
}

namespace project::screens::ui::gameplay_guide {

class GameplayGuideButtonManager final : public engine::Component {
    ENGINE_OBJECT(GameplayGuideButtonManager, engine::Component)

public:
    engine::Ref<engine::SceneObject> VideoParent;
    engine::Ref<engine::SceneObject> TextParent;
    engine::Ref<engine::ui::Button> LeftButton;
    engine::Ref<engine::ui::Button> RightButton;
    // Cancels the rewinds asked for by the page change before.
    engine::CancellationSource cancellationTokenSource;
    // Given to a video surface that is not shown.
    engine::Color ClearColour{1.0f, 1.0f, 1.0f, 0.0f};
    // The length of a page fade in frames while no video plays.
    std::int32_t FrameDelay = 1;
    // The page on show; -1 for none.
    std::int32_t CurrentIndex = -1;

    // Starts the guide without waiting (see the notes at the top); a
    // failure goes to the error log.
    void PressInitialButton();
    engine::FrameTask<void> PressInitialButtonAsync();
    // Prepares every page's video; a page that fails is logged and skipped.
    engine::FrameTask<void> PrepareVideoPlayers();
    // Shows page `index` (and its caption), hiding the others; -1 hides all.
    void SetVisible(std::int32_t index, bool instant = false);
    // The page `offset` places from the current one, kept to the first and last.
    void SetVisibleOffset(std::int32_t offset);
    // Plays the surface's clip once from where it stands, then rewinds it;
    // a cancellation ends it quietly. Not part of the guide's own flow.
    engine::FrameTask<void> PlayVideoThenReset(veltrane::ui::VideoSurfaceGraphic& videoSurface,
                                               engine::CancellationToken cancellationToken);

    [[nodiscard]] std::int32_t PageCount() const noexcept;

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<GameplayGuideButtonManager>& t);
    static void DescribeCommands(engine::console::CommandSetBuilder<GameplayGuideButtonManager>& c);

private:
    struct Page {
        engine::SceneObject* root = nullptr;
        veltrane::extensions::tween::CanvasGroupController* fade = nullptr;
        veltrane::ui::VideoSurfaceGraphic* surface = nullptr;
        engine::video::VideoPlayer* player = nullptr;
    };
    [[nodiscard]] Page PageAt(std::int32_t index) const;
    [[nodiscard]] veltrane::extensions::tween::CanvasGroupController* CaptionAt(std::int32_t index) const;
    void SetArrowsInteractable(bool left, bool right);
    void Rewind(std::int32_t index, const engine::CancellationToken& token);
    engine::FrameTask<void> RewindAfter(engine::tween::Tween fade, std::int32_t index, engine::CancellationToken token);
    engine::FrameTask<void> PreparePage(std::int32_t index);

    engine::Ref<engine::ui::Button> wiredLeft_;
    engine::Ref<engine::ui::Button> wiredRight_;
    engine::Event<>::ListenerId leftListener_ = 0;
    engine::Event<>::ListenerId rightListener_ = 0;
};

} // namespace project::screens::ui::gameplay_guide
