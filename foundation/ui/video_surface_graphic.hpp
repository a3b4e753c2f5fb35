// VideoSurfaceGraphic: the interface graphic that shows a video player's
// picture. A RawImage that takes SourcePlayer's texture each time the
// player has prepared (opaque white with a picture, transparent black
// without), and whose alpha follows the player's Alpha every frame once it
// has a picture.
//
// At creation it starts transparent, and with SetNativeSizeOnAwake sizes
// its rectangle to the clip's pixels (keeping the anchors). Players deliver
// their picture only to their texture, so there is no output to switch off.
#pragma once

#include "engine/core/event.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/video/video_player.hpp"

namespace veltrane::ui {

class VideoSurfaceGraphic final : public engine::ui::RawImage {
    ENGINE_OBJECT(VideoSurfaceGraphic, engine::ui::RawImage)

public:
    engine::Ref<engine::video::VideoPlayer> SourcePlayer;
    bool SetNativeSizeOnAwake = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    static void Describe(engine::TypeBuilder<VideoSurfaceGraphic>& t);

private:
    void TakePicture();

    engine::Ref<engine::video::VideoPlayer> listenedTo_;
    engine::Event<>::ListenerId listener_ = 0;
};

} // namespace veltrane::ui
