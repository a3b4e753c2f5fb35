#include "guide_capture.hpp"

#include <unistd.h> // mkdtemp

#include <array>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/render_system.hpp"
#include "engine/video/video_writer.hpp"
#include "game/exhibit.hpp"
#include "game/platform/autoplayer.hpp"
#include "game/rules/game_loop.hpp"
#include "game/ui/decision_handler.hpp"

namespace coralind {

namespace {

namespace fs = std::filesystem;

constexpr int kFrameRate = 30;
constexpr int kClipWidth = 1280;
constexpr int kClipHeight = 720;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kQuality = 38;
// Game time the capture may take before it gives up on a page.
constexpr double kGiveUpSeconds = 900.0;
// Hunger fast enough that an octopus dies within a few turns.
constexpr float kCaptureHealthLossPerTurn = 3.0f;

int Frames(double seconds) { return static_cast<int>(seconds * kFrameRate); }

// The shared preferences pointed at a scratch file for the capture, and
// back at the visitor's own afterwards.
class ScratchPreferences {
public:
    ScratchPreferences() : own_(engine::Preferences::Shared().Path()) {
        std::string pattern = (fs::temp_directory_path() / "coralind-capture-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw engine::FileSystemError(pattern, "cannot make a scratch folder");
        folder_ = pattern;
        engine::Preferences::Shared().Open(folder_ / "preferences.json");
    }
    ~ScratchPreferences() {
        engine::Preferences::Shared().Open(own_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ScratchPreferences(const ScratchPreferences&) = delete;
    ScratchPreferences& operator=(const ScratchPreferences&) = delete;

private:
    fs::path own_;
    fs::path folder_;
};

// One page's clip: waiting for its moment, then recording until it has
// enough. A draw that turns out not to be followed by a decision (an event
// card) is thrown away and the next draw tried.
struct Segment {
    explicit Segment(const char* name) : file(name) {}
    const char* file;
    std::unique_ptr<engine::video::VideoWriter> writer;
    int framesLeft = 0;      // while recording: frames still to take (-1: until told)
    int framesTaken = 0;
    int abandonAfter = 0;    // a candidate given up after this many frames
    bool done = false;

    void Start(const fs::path& folder, int frames, int giveUpFrames = 0) {
        if (done || writer) return;
        engine::video::VideoWriterDef def;
        def.file = folder / (std::string(file) + ".webm");
        def.width = kClipWidth;
        def.height = kClipHeight;
        def.sourceWidth = kScreenWidth;
        def.sourceHeight = kScreenHeight;
        def.frameRate = kFrameRate;
        def.quality = kQuality;
        def.keyFrameInterval = kFrameRate;
        writer = std::make_unique<engine::video::VideoWriter>(def);
        framesLeft = frames;
        framesTaken = 0;
        abandonAfter = giveUpFrames;
    }
    void StopIn(int frames) {
        if (writer) framesLeft = frames;
    }
    void Abandon() { writer.reset(); }
    [[nodiscard]] bool Recording() const noexcept { return writer != nullptr; }

    void Take(const engine::CapturedImage& shot) {
        if (!writer) return;
        writer->WriteFrame(shot.rgba);
        ++framesTaken;
        if (abandonAfter > 0 && framesLeft < 0 && framesTaken >= abandonAfter) {
            Abandon();
            return;
        }
        if (framesLeft > 0 && --framesLeft == 0) {
            writer->Finish();
            writer.reset();
            done = true;
            engine::Log::Info(fmt::format("[Capture] {} recorded: {} frames", file, framesTaken));
        }
    }
};

} // namespace

GuideCaptureOutcome CaptureGuideClips(const GuideCaptureDef& def) {
    std::error_code made;
    fs::create_directories(def.out, made);
    // The visitor's preferences stay as they are; the guide stays shut.
    const ScratchPreferences scratch;
    project::GameLoop::SetHasSeenGameplayGuide(true);

    project::ExhibitOptions options;
    options.content = def.content;
    options.headless = false;
    options.hiddenWindow = true;
    options.terminalConsole = false;
    options.seed = def.seed;
    options.autoplay = true;
    project::Exhibit exhibit(options);
    if (exhibit.IsHeadless()) return {false, "no OpenGL window could be opened for the capture"};
    engine::Engine& engine = exhibit.GetEngine();
    engine.GetTime().SetCaptureDeltaTime(1.0 / kFrameRate);

    auto* loop = engine.Scenes().FindFirstObjectByType<project::GameLoop>(true);
    auto* player = engine.Scenes().FindFirstObjectByType<project::Autoplayer>(true);
    project::ui::DecisionHandler* decisions = loop ? loop->DecisionHandler.Get() : nullptr;
    if (!loop || !player || !decisions) return {false, "the main scene has no game loop, decision panel or built-in player"};
    // A player who lingers, so that each moment is seen whole.
    player->ThinkSeconds = {2.2f, 2.6f};
    player->ReadSeconds = 3.5f;
    loop->HealthLossPerTurn = kCaptureHealthLossPerTurn;

    std::array<Segment, 4> pages{Segment("guide_1_draw"), Segment("guide_2_decide"), Segment("guide_3_outcome"),
                                 Segment("guide_4_health")};
    Segment& draw = pages[0];
    Segment& decide = pages[1];
    Segment& outcome = pages[2];
    Segment& health = pages[3];
    loop->ChatMessageEvent.AddListener([&](const std::string&) {
        // Every chat line may be a draw: the latest before a decision is one.
        if (draw.done || (draw.Recording() && draw.framesLeft >= 0)) return;
        draw.Abandon();
        draw.Start(def.out, -1, Frames(8.0));
    });
    decisions->OnDecisionAsked.AddListener([&] {
        draw.StopIn(Frames(1.8)); // and the decision panel opening
        decide.Start(def.out, -1);
    });
    loop->DiceRolledEvent.AddListener([&] { decide.StopIn(Frames(1.5)); });
    loop->EncounterOutcomeEvent.AddListener([&](bool) { outcome.Start(def.out, Frames(4.0)); });
    loop->OctopusDiedEvent.AddListener([&] { health.Start(def.out, Frames(6.5)); });

    const int limit = Frames(kGiveUpSeconds);
    for (int frame = 0; frame < limit; ++frame) {
        exhibit.Run(1);
        if (engine.HasQuit()) break;
        bool any = false, all = true;
        for (const Segment& s : pages) {
            any |= s.Recording();
            all &= s.done;
        }
        if (all) break;
        if (!any) continue;
        const engine::CapturedImage shot = exhibit.Renderer().CaptureScreen();
        if (shot.width != kScreenWidth || shot.height != kScreenHeight)
            return {false, fmt::format("the window drew {} x {}, not {} x {}", shot.width, shot.height, kScreenWidth, kScreenHeight)};
        for (Segment& s : pages) s.Take(shot);
    }
    std::string missing;
    for (const Segment& s : pages)
        if (!s.done) missing += (missing.empty() ? "" : ", ") + std::string(s.file);
    if (!missing.empty()) return {false, fmt::format("no moment for {} came within {} s of play", missing, kGiveUpSeconds)};
    return {true, fmt::format("Wrote the guide's clips to {}", def.out.string())};
}

} // namespace coralind
