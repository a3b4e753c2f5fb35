// A guide clip at 1280 x 720 against its own frame time: a frame must be
// decoded and on the GPU well inside the time it is shown for (1/30 s).
//
//   BM_GuideClipDecode          each frame decoded and turned into RGBA by a
//                               player's decoder thread, one after another as
//                               fast as it goes, the way a playing guide asks
//   BM_GuideClipDraw/0          a 1280 x 720 frame drawn with the same picture
//                               as before: no upload (the baseline)
//   BM_GuideClipDraw/1          the same frame with a new picture swapped into
//                               the streamed texture, so it is uploaded
//
// The last reports of_frame_time: (decode + upload) / frame time, where the
// upload is the difference between the two draws; the goal is at most 0.25.
// Draws in a hidden window, on a private Xvfb when no display server runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <epoxy/gl.h> // glFinish only: the renderer itself owns every GL call

#include "engine/assets/texture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/render/render_system.hpp"
#include "engine/video/video_clip.hpp"
#include "engine/video/video_decoder.hpp"
#include "engine/window/virtual_display.hpp"
#include "engine/window/window_backend.hpp"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kClip = CORALIND_CONTENT_DIR "/video/guide/guide_2_decide.webm";

struct Decoding {
    engine::video::VideoClip clip;
    std::unique_ptr<engine::video::VideoDecoder> decoder;
    std::vector<std::uint8_t> frame;
    std::uint64_t serial = 1;

    Decoding() {
        clip.LoadFromFile(kClip);
        decoder = std::make_unique<engine::video::VideoDecoder>(kClip, 0.0, serial, 0);
    }

    // The next frame, waited for; back to the start after the last one.
    void Next() {
        engine::video::VideoDecoder::FrameInfo info;
        while (!decoder->TakeFrame(1e9, serial, true, frame, info)) {
            if (decoder->GetStatus() == engine::video::VideoDecoder::Status::Failed)
                throw engine::Error(decoder->Error());
            if (decoder->Ended(serial)) decoder->Seek(0.0, ++serial);
            std::this_thread::yield();
        }
    }
};

// A hidden window that draws one picture over the whole screen every frame.
class Screen {
public:
    static Screen* Get(std::string& error) {
        static std::unique_ptr<Screen> screen;
        static std::string why;
        if (!screen && why.empty()) {
            try {
                screen = std::make_unique<Screen>();
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        error = why;
        return screen.get();
    }

    Screen() : display_(StartDisplay()), engine_(MakeOptions()), renderer_(engine_) {
        picture_.SetStreamed(true);
        renderer_.AddOverlay([this](engine::OverlayCanvas& canvas) {
            const glm::vec2 size(canvas.Size());
            const engine::OverlayVertex quad[4] = {{{0, 0}, {0, 1}}, {{size.x, 0}, {1, 1}}, {{size.x, size.y}, {1, 0}},
                                                   {{0, size.y}, {0, 0}}};
            canvas.DrawQuads(quad, engine::TextureRef(picture_));
        });
        // Two pictures to swap in turn, each a decoded frame of the clip.
        for (auto& buffer : frames_) {
            decoding_.Next();
            buffer = decoding_.frame;
        }
        // The texture holds a third one, so every swap hands back a whole frame.
        decoding_.Next();
        picture_.SetPixels(1280, 720, decoding_.frame);
        Draw(true);
    }

    // One frame up to glFinish; with `newPicture` a different frame is swapped in first.
    double Draw(bool newPicture) {
        if (newPicture) picture_.SwapPixels(1280, 720, frames_[next_ ^= 1]);
        const auto start = Clock::now();
        engine_.RunFrame();
        glFinish();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    [[nodiscard]] double FrameSeconds() const { return 1.0 / decoding_.clip.FrameRate(); }

private:
    static std::optional<engine::VirtualDisplay> StartDisplay() {
        if (std::getenv("DISPLAY")) return std::nullopt;
        std::string why;
        auto display = engine::VirtualDisplay::Start(1280, 720, why);
        if (!display) throw engine::NotSupportedError("no display server and no private Xvfb: " + why);
        return display;
    }
    static engine::EngineOptions MakeOptions() {
        engine::WindowDef def = engine::DefaultWindowDef();
        def.width = 1280;
        def.height = 720;
        def.hidden = true;
        def.resizable = false;
        def.vSyncCount = 0;
        engine::EngineOptions options;
        options.backend = engine::CreateWindowBackend(def);
        return options;
    }

    std::optional<engine::VirtualDisplay> display_;
    engine::Engine engine_;
    engine::RenderSystem renderer_;
    Decoding decoding_;
    engine::Texture picture_;
    std::vector<std::uint8_t> frames_[2];
    int next_ = 0;
};

double decodeSeconds = 0.0;      // BM_GuideClipDecode's mean
double samePictureSeconds = 0.0; // BM_GuideClipDraw/0's mean

void BM_GuideClipDecode(benchmark::State& state) {
    try {
        Decoding decoding;
        for (int i = 0; i < 3; ++i) decoding.Next(); // past the frames decoded ahead while it opened
        double total = 0.0;
        for (auto _ : state) {
            const auto start = Clock::now();
            decoding.Next();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(seconds);
            total += seconds;
        }
        decodeSeconds = total / static_cast<double>(state.iterations());
        state.counters["frame_ms"] = 1000.0 / decoding.clip.FrameRate();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_GuideClipDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GuideClipDraw(benchmark::State& state) {
    std::string why;
    Screen* screen = Screen::Get(why);
    if (!screen) {
        state.SkipWithError(("no window to draw in: " + why).c_str());
        return;
    }
    const bool newPicture = state.range(0) == 1;
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = screen->Draw(newPicture);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double mean = total / static_cast<double>(state.iterations());
    if (!newPicture) {
        samePictureSeconds = mean;
        return;
    }
    const double upload = std::max(0.0, mean - samePictureSeconds);
    state.counters["upload_ms"] = upload * 1000.0;
    state.counters["decode_ms"] = decodeSeconds * 1000.0;
    if (decodeSeconds > 0.0 && samePictureSeconds > 0.0)
        state.counters["of_frame_time"] = (decodeSeconds + upload) / screen->FrameSeconds();
}
// The baseline first: the new-picture run is compared with it.
BENCHMARK(BM_GuideClipDraw)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
