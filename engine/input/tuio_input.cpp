#include "engine/input/tuio_input.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

namespace {

struct SharedSettings {
    SenderAllowList allowedSenders;
    double releaseTimeout = TuioInput::kDefaultReleaseTimeout;
    std::uint64_t version = 1;
};

SharedSettings& TuioSettings() {
    static SharedSettings settings;
    return settings;
}

// "1 touch", "3 touches".
std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
}

std::chrono::milliseconds ReleaseAfter(double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
}

} // namespace

void TuioInput::Describe(TypeBuilder<TuioInput>& t) {
    t.Field("TuioPort", &TuioInput::TuioPort)
        .Field("ListenWhenHeadless", &TuioInput::ListenWhenHeadless)
        .Method("SetTuioPort", &TuioInput::SetTuioPort);
}

void TuioInput::SetTuioPort(int port) {
    if (port < 0 || port > 65535) throw ArgumentOutOfRangeError("port", std::to_string(port), "A UDP port is 0 to 65535.");
    portGiven_ = true;
    if (port == TuioPort && receiver_) return;
    TuioPort = port;
    if (receiver_) Close(); // the next frame opens the new port
    retryAt_.reset();
    openFailure_.clear();
}

std::string TuioInput::AllowedSenders() { return TuioSettings().allowedSenders.Text(); }

void TuioInput::SetAllowedSenders(std::string_view networks) {
    SharedSettings& s = TuioSettings();
    s.allowedSenders = SenderAllowList::Parse(networks);
    ++s.version;
}

double TuioInput::ReleaseTimeout() { return TuioSettings().releaseTimeout; }

void TuioInput::SetReleaseTimeout(double seconds) {
    if (!(seconds >= kMinReleaseTimeout && seconds <= kMaxReleaseTimeout))
        throw ArgumentOutOfRangeError("seconds", fmt::format("{}", seconds),
                                      fmt::format("A touch frame's silence is {} to {} seconds.", kMinReleaseTimeout,
                                                  kMaxReleaseTimeout));
    SharedSettings& s = TuioSettings();
    s.releaseTimeout = seconds;
    ++s.version;
}

std::optional<int> TuioInput::ListeningPort() const noexcept {
    if (!receiver_) return std::nullopt;
    return receiver_->Port();
}

TuioReceiverStats TuioInput::Statistics() const noexcept { return receiver_ ? receiver_->Stats() : TuioReceiverStats{}; }

std::string TuioInput::Status() const {
    if (!receiver_) {
        if (!openFailure_.empty()) return fmt::format("Not listening: {}; trying again every {} s.", openFailure_, kRetrySeconds);
        if (!IsActiveAndEnabled()) return "Not listening: the TUIO input is disabled.";
        if (!ShouldListen()) return "Not listening: a headless run listens only when given -tuioPort.";
        return fmt::format("Not listening yet: UDP port {} opens with the next frame.", TuioPort);
    }
    const TuioReceiverStats s = receiver_->Stats();
    return fmt::format(
        "Listening on UDP port {}: {}, {} down. Packets read: {}; from senders not allowed: {}; malformed: {}. Late "
        "frames: {}; restarts: {}; senders gone silent: {}. Senders allowed: {}. Touches are let go after {} s of silence.",
        receiver_->Port(), Counted(receiver_->SenderCount(), "sender", "senders"),
        Counted(feed_.TouchCount(), "touch", "touches"), s.packets, s.foreignPackets, s.malformedPackets, s.lateFrames,
        s.restarts, s.silentSenders, AllowedSenders(), ReleaseTimeout());
}

void TuioInput::OnEnable() {
    Engine* engine = GetEngine();
    if (!engine) return;
    // After the platform has read the window (kPlatform), before the input
    // queue makes the events the frame's own (RenderSystem, kPlatform + 50).
    hook_ = engine->Loop().AddHook(FramePhase::FrameStart, [this] { Pump(); }, HookPlacement::BeforeComponents,
                                   HookOrder::kPlatform + 25);
}

void TuioInput::OnDisable() {
    if (hook_)
        if (Engine* engine = GetEngine()) engine->Loop().RemoveHook(*hook_);
    hook_.reset();
    Close();
    retryAt_.reset();
}

bool TuioInput::ShouldListen() const {
    const Engine* engine = GetEngine();
    return engine && (!engine->IsHeadless() || ListenWhenHeadless || portGiven_);
}

void TuioInput::Open(SteadyClock::time_point now) {
    TuioReceiverDef def = DefaultTuioReceiverDef();
    def.port = TuioPort;
    def.allowedSenders = TuioSettings().allowedSenders;
    def.releaseAfter = ReleaseAfter(TuioSettings().releaseTimeout);
    try {
        receiver_ = std::make_unique<TuioReceiver>(std::move(def));
    } catch (const Error& e) {
        retryAt_ = now + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(kRetrySeconds));
        if (openFailure_ != e.what()) {
            openFailure_ = e.what();
            Log::Error(fmt::format("[TuioInput] {}; trying again every {} s", openFailure_, kRetrySeconds), this);
        }
        return;
    }
    if (!openFailure_.empty()) openFailure_.clear();
    retryAt_.reset();
    settingsSeen_ = TuioSettings().version;
    reported_ = {};
    Log::Info(fmt::format("[TuioInput] Listening for TUIO touches on UDP port {} from {}", receiver_->Port(),
                          AllowedSenders()),
              this);
}

void TuioInput::Close() {
    if (!receiver_) return;
    if (Engine* engine = GetEngine())
        if (RenderSystem* renderer = RenderSystem::Of(*engine))
            feed_.CancelAll(renderer->Input(), engine->GetTime().RealtimeSinceStartup());
    receiver_.reset();
}

void TuioInput::ApplySettings() {
    const SharedSettings& s = TuioSettings();
    if (settingsSeen_ == s.version) return;
    settingsSeen_ = s.version;
    receiver_->SetAllowedSenders(s.allowedSenders);
    receiver_->SetReleaseAfter(ReleaseAfter(s.releaseTimeout));
}

void TuioInput::Pump() {
    Engine* engine = GetEngine();
    RenderSystem* renderer = engine ? RenderSystem::Of(*engine) : nullptr;
    if (!renderer) return; // no input queue to feed
    const SteadyClock::time_point now = SteadyClock::now();
    if (!receiver_) {
        if (!ShouldListen() || (retryAt_ && now < *retryAt_)) return;
        Open(now);
        if (!receiver_) return;
    }
    ApplySettings();
    changes_.clear();
    receiver_->TakeChanges(changes_);
    if (!changes_.empty()) {
        const Display& screen = renderer->GetDisplay();
        feed_.Apply(changes_, renderer->Input(),
                    glm::vec2(static_cast<float>(screen.Width()), static_cast<float>(screen.Height())),
                    engine->GetTime().RealtimeSinceStartup());
    }
    ReportSenderEvents();
    ReportDrops(now);
}

void TuioInput::ReportSenderEvents() {
    senderEvents_.clear();
    receiver_->TakeSenderEvents(senderEvents_);
    for (const TuioSenderEvent& e : senderEvents_) {
        if (e.kind == TuioSenderEvent::Kind::WentSilent)
            Log::Warning(fmt::format("[TuioInput] {} stopped sending; {} let go", e.sender, Counted(e.touches, "touch", "touches")),
                         this);
        else
            Log::Info(fmt::format("[TuioInput] {} restarted; {} let go", e.sender, Counted(e.touches, "touch", "touches")), this);
    }
}

void TuioInput::ReportDrops(SteadyClock::time_point now) {
    const TuioReceiverStats s = receiver_->Stats();
    const std::uint64_t foreign = s.foreignPackets - reported_.foreignPackets;
    const std::uint64_t malformed = s.malformedPackets - reported_.malformedPackets;
    const std::uint64_t overflow = s.overflowChanges - reported_.overflowChanges;
    if (foreign + malformed + overflow == 0 || now < nextDropReport_) return;
    const TuioIncidents incidents = receiver_->Incidents();
    std::string line = "[TuioInput]";
    if (foreign + malformed > 0) line += fmt::format(" Dropped {} TUIO packets:", foreign + malformed);
    if (foreign > 0) line += fmt::format(" {} from senders not allowed (last {})", foreign, incidents.lastForeignSender);
    if (malformed > 0)
        line += fmt::format("{} {} malformed (last from {}: {})", foreign > 0 ? "," : "", malformed,
                            incidents.lastMalformedSender, incidents.lastMalformedProblem);
    if (overflow > 0)
        line += fmt::format("{} {} touch changes lost while the game was not reading them", foreign + malformed > 0 ? ";" : "",
                            overflow);
    Log::Warning(line, this);
    reported_ = s;
    nextDropReport_ =
        now + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(kDropReportSeconds));
}

} // namespace engine
