#include "foundation/ui/video_surface_graphic.hpp"

#include "engine/ui/rect_transform.hpp"

namespace veltrane::ui {

void VideoSurfaceGraphic::Describe(engine::TypeBuilder<VideoSurfaceGraphic>& t) {
    t.Field("SourcePlayer", &VideoSurfaceGraphic::SourcePlayer)
        .Field("SetNativeSizeOnAwake", &VideoSurfaceGraphic::SetNativeSizeOnAwake);
}

void VideoSurfaceGraphic::OnCreate() {
    const engine::video::VideoPlayer* player = SourcePlayer.Get();
    if (SetNativeSizeOnAwake && player && player->Clip) {
        if (engine::ui::RectTransform* rect = GetRectTransform()) {
            rect->SetSizeKeepingAnchors(engine::ui::Axis::Horizontal, static_cast<float>(player->Clip->Width()));
            rect->SetSizeKeepingAnchors(engine::ui::Axis::Vertical, static_cast<float>(player->Clip->Height()));
        }
    }
    engine::Color color = GetColor();
    color.a = 0.0f;
    SetColor(color);
}

void VideoSurfaceGraphic::OnEnable() {
    engine::video::VideoPlayer* player = SourcePlayer.Get();
    if (!player) return;
    listenedTo_ = player;
    listener_ = player->PrepareCompleted.AddListener([this] { TakePicture(); });
}

void VideoSurfaceGraphic::OnDisable() {
    if (engine::video::VideoPlayer* player = listenedTo_.Get()) player->PrepareCompleted.RemoveListener(listener_);
    listenedTo_.Reset();
}

void VideoSurfaceGraphic::TakePicture() {
    const engine::video::VideoPlayer* player = SourcePlayer.Get();
    engine::Texture* texture = player ? player->GetTexture() : nullptr;
    SetTexture(texture);
    SetColor(texture ? engine::Color::White() : engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
}

void VideoSurfaceGraphic::OnUpdate() {
    const engine::video::VideoPlayer* player = SourcePlayer.Get();
    // Before it has a picture it stays as it is (transparent), not a white box.
    if (!player || !GetTexture()) return;
    if (GetColor().a != player->Alpha) {
        engine::Color color = GetColor();
        color.a = player->Alpha;
        SetColor(color);
    }
}

} // namespace veltrane::ui
