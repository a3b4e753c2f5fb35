#include "game/ui/gameplay_guide_button_manager.hpp"

#include <algorithm>
#include <exception>
#include <vector>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/tasks/when_all.hpp"
#include "engine/ui/aspect_ratio_fitter.hpp"
#include "engine/ui/button.hpp"
#include "engine/video/video_player.hpp"
#include "foundation/async/video_playback_extensions.hpp"
#include "foundation/tween/async/tween_extensions.hpp"
#include "foundation/tween/canvas_group_controller.hpp"
#include "foundation/ui/video_surface_graphic.hpp"

namespace project::screens::ui::gameplay_guide {

namespace {

constexpr float kPlayingFadeSeconds = 1.0f;
const engine::Color kShownColour = engine::Color::White();
constexpr engine::Color kEndedColour{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace

void GameplayGuideButtonManager::Describe(engine::TypeBuilder<GameplayGuideButtonManager>& t) {
    t.Field("VideoParent", &GameplayGuideButtonManager::VideoParent)
        .Field("TextParent", &GameplayGuideButtonManager::TextParent)
        .Field("LeftButton", &GameplayGuideButtonManager::LeftButton)
        .Field("RightButton", &GameplayGuideButtonManager::RightButton)
        .Field("ClearColour", &GameplayGuideButtonManager::ClearColour)
        .Field("FrameDelay", &GameplayGuideButtonManager::FrameDelay)
        .Field("CurrentIndex", &GameplayGuideButtonManager::CurrentIndex)
        .Method("PressInitialButton", &GameplayGuideButtonManager::PressInitialButton)
        .Method("SetVisibleOffset", &GameplayGuideButtonManager::SetVisibleOffset);
}

void GameplayGuideButtonManager::DescribeCommands(engine::console::CommandSetBuilder<GameplayGuideButtonManager>& c) {
    c.Prefix("")
        .DefaultTarget(engine::console::TargetMode::FirstIncludingInactive)
        .Field("FrameDelay", &GameplayGuideButtonManager::FrameDelay)
        .Description("Frames a guide page takes to fade while no video plays")
        .Field("CurrentIndex", &GameplayGuideButtonManager::CurrentIndex)
        .Description("The guide page on show, -1 for none (the field only; the page does not change)");
}

void GameplayGuideButtonManager::OnCreate() {
    if (engine::ui::Button* left = LeftButton.Get()) {
        wiredLeft_ = left;
        leftListener_ = left->OnClick.AddListener([this] { SetVisibleOffset(-1); });
    }
    if (engine::ui::Button* right = RightButton.Get()) {
        wiredRight_ = right;
        rightListener_ = right->OnClick.AddListener([this] { SetVisibleOffset(1); });
    }
}

void GameplayGuideButtonManager::OnDisable() { cancellationTokenSource.Cancel(); }

void GameplayGuideButtonManager::OnDestroy() {
    if (engine::ui::Button* left = wiredLeft_.Get()) left->OnClick.RemoveListener(leftListener_);
    if (engine::ui::Button* right = wiredRight_.Get()) right->OnClick.RemoveListener(rightListener_);
}

std::int32_t GameplayGuideButtonManager::PageCount() const noexcept {
    const engine::SceneObject* parent = VideoParent.Get();
    return parent ? static_cast<std::int32_t>(parent->ChildCount()) : 0;
}

GameplayGuideButtonManager::Page GameplayGuideButtonManager::PageAt(std::int32_t index) const {
    Page page;
    const engine::SceneObject* parent = VideoParent.Get();
    if (!parent || index < 0 || static_cast<std::size_t>(index) >= parent->ChildCount()) return page;
    page.root = &parent->Child(static_cast<std::size_t>(index));
    page.fade = page.root->GetComponentInChildren<veltrane::extensions::tween::CanvasGroupController>(true);
    page.surface = page.root->GetComponentInChildren<veltrane::ui::VideoSurfaceGraphic>(true);
    page.player = page.root->GetComponentInChildren<engine::video::VideoPlayer>(true);
    return page;
}

veltrane::extensions::tween::CanvasGroupController* GameplayGuideButtonManager::CaptionAt(std::int32_t index) const {
    const engine::SceneObject* parent = TextParent.Get();
    if (!parent || index < 0 || static_cast<std::size_t>(index) >= parent->ChildCount()) return nullptr;
    return parent->Child(static_cast<std::size_t>(index)).GetComponentInChildren<veltrane::extensions::tween::CanvasGroupController>(true);
}

void GameplayGuideButtonManager::SetArrowsInteractable(bool left, bool right) {
    if (engine::ui::Button* button = LeftButton.Get()) button->Interactable = left;
    if (engine::ui::Button* button = RightButton.Get()) button->Interactable = right;
}

void GameplayGuideButtonManager::PressInitialButton() { engine::Forget(PressInitialButtonAsync()); }

engine::FrameTask<void> GameplayGuideButtonManager::PressInitialButtonAsync() {
    SetVisible(-1, true);
    SetArrowsInteractable(false, false);
    co_await PrepareVideoPlayers();
    SetArrowsInteractable(true, true);
    SetVisible(0, true);
}

engine::FrameTask<void> GameplayGuideButtonManager::PrepareVideoPlayers() {
    const std::int32_t count = PageCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const Page page = PageAt(i);
        if (auto* fitter = page.root->GetComponentInChildren<engine::ui::AspectRatioFitter>(true)) {
            const engine::ui::AspectMode own = fitter->Mode;
            fitter->Mode = engine::ui::AspectMode::None;
            fitter->Mode = own;
            fitter->Arrange(engine::ui::Axis::Horizontal);
            fitter->Arrange(engine::ui::Axis::Vertical);
        }
        if (page.surface) page.surface->SetColor(ClearColour);
        if (page.player) {
            page.player->GetSceneObject().SetActive(true);
            page.player->SetEnabled(true);
        }
    }
    co_await engine::NextFrame();
    std::vector<engine::FrameTask<void>> preparing;
    preparing.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) preparing.push_back(PreparePage(i));
    co_await engine::WhenAll(std::move(preparing));
}

engine::FrameTask<void> GameplayGuideButtonManager::PreparePage(std::int32_t index) {
    engine::video::VideoPlayer* player = PageAt(index).player;
    if (!player) co_return;
    const std::string clip = player->Clip ? player->Clip->GetName() : std::string("(none)");
    try {
        co_await veltrane::extensions::async::VideoPlaybackExtensions::PrepareAsync(*player);
    } catch (const engine::OperationCancelledError&) {
        throw;
    } catch (const std::exception& e) {
        // The guide opens all the same; this page shows its caption alone.
        engine::Log::Error(fmt::format("[GameplayGuide] Page {} opens without its video '{}': {}", index + 1, clip, e.what()),
                           this);
    }
}

void GameplayGuideButtonManager::SetVisible(std::int32_t index, bool instant) {
    const std::int32_t count = PageCount();
    SetArrowsInteractable(index > 0, index < count - 1);

    cancellationTokenSource.Cancel();
    cancellationTokenSource = engine::CancellationSource();
    const engine::CancellationToken token = cancellationTokenSource.Token();

    const engine::video::VideoPlayer* current = CurrentIndex >= 0 ? PageAt(CurrentIndex).player : nullptr;
    const bool paused = !current || current->IsPaused();
    engine::Engine* host = GetEngine();
    const float frameSeconds = host ? host->GetTime().UnscaledDeltaTime() : 0.0f;

    for (std::int32_t i = 0; i < count; ++i) {
        const Page page = PageAt(i);
        const bool shown = i == index;
        const float duration = paused ? frameSeconds * static_cast<float>(std::max(FrameDelay, 0))
                                      : (instant ? 0.0f : kPlayingFadeSeconds);
        std::optional<engine::tween::Tween> fade;
        if (page.fade && page.fade->Visible() != shown) fade = page.fade->SetVisibility(shown, duration);
        if (shown) {
            // A page whose video never prepared has no picture: no white box in its place.
            if (page.surface) page.surface->SetColor(page.surface->GetTexture() ? kShownColour : ClearColour);
            if (index != CurrentIndex && page.player) page.player->Play();
        } else if (fade) {
            engine::Forget(RewindAfter(*fade, i, token));
        } else {
            Rewind(i, token);
        }
    }
    for (std::int32_t i = 0; i < count; ++i)
        if (auto* caption = CaptionAt(i)) (void)caption->SetVisibility(i == index, instant);
    CurrentIndex = index;
}

void GameplayGuideButtonManager::SetVisibleOffset(std::int32_t offset) {
    const std::int32_t count = PageCount();
    if (count == 0) return;
    const std::int64_t target = static_cast<std::int64_t>(CurrentIndex) + offset;
    SetVisible(static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, count - 1)));
}

engine::FrameTask<void> GameplayGuideButtonManager::RewindAfter(engine::tween::Tween fade, std::int32_t index,
                                                                engine::CancellationToken token) {
    co_await veltrane::extensions::tween::async::TweenExtensions::AsyncWaitForCompletion(fade);
    Rewind(index, token);
}

void GameplayGuideButtonManager::Rewind(std::int32_t index, const engine::CancellationToken& token) {
    if (token.IsCancellationRequested()) return;
    const Page page = PageAt(index);
    engine::video::VideoPlayer* player = page.player;
    if (!player || (player->IsPrepared() && player->Frame() == 0)) return;
    player->Stop();
    player->Prepare();
    if (page.surface) page.surface->SetColor(ClearColour);
}

engine::FrameTask<void> GameplayGuideButtonManager::PlayVideoThenReset(veltrane::ui::VideoSurfaceGraphic& videoSurface,
                                                                       engine::CancellationToken cancellationToken) {
    // However it ends, the surface ends transparent.
    struct ClearAtEnd {
        engine::Ref<veltrane::ui::VideoSurfaceGraphic> surface;
        ~ClearAtEnd() {
            if (veltrane::ui::VideoSurfaceGraphic* s = surface.Get()) s->SetColor(kEndedColour);
        }
    } clearAtEnd{engine::Ref<veltrane::ui::VideoSurfaceGraphic>(videoSurface)};
    videoSurface.SetColor(kShownColour);
    engine::video::VideoPlayer* player = videoSurface.SourcePlayer.Get();
    if (!player) co_return;
    const engine::Ref<engine::video::VideoPlayer> playing(player);
    player->Play();
    try {
        co_await engine::Delay(std::chrono::duration<double>(player->Length()), engine::TimeKind::Game,
                               engine::FramePhase::Update, cancellationToken);
    } catch (const engine::OperationCancelledError&) {
        co_return;
    }
    if (engine::video::VideoPlayer* still = playing.Get()) {
        still->SetTime(0.0);
        still->Prepare();
    }
}

} // namespace project::screens::ui::gameplay_guide
