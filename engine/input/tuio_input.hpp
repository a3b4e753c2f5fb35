// TuioInput: the scene component that takes touches from a touch frame
// over the network (TUIO 1.1 on UDP, tuio_receiver.hpp) and feeds them into
// the engine's input queue beside the window's own, so the interface cannot
// tell them apart (tuio_touch_feed.hpp).
//
// In a scene:
//   {"name": "TouchInput", "components": [{"type": "TuioInput", "fields": {"TuioPort": 3333}}]}
// The -tuioPort switch reaches it through SetTuioPort (the game's
// CommandLineArgumentTuioPort raises an event that the scene wires here).
//
// Listening starts at the first frame after the component is enabled, so
// a port set while the scene is being created is the first one bound, and
// stops when it is disabled (its touches are cancelled). A headless run has
// no visitor in front of it: it listens only when ListenWhenHeadless is set
// or a port was given through SetTuioPort. A port that cannot be bound (in
// use by another program) is logged as an error once and tried again every
// kRetrySeconds; the rest of the exhibit runs on meanwhile.
//
// Each frame, before the frame's input is made current, the touches
// gathered since the last frame are pushed into the queue of the engine's
// renderer, stretched over its screen.
//
// Process-wide settings, for the start-up scripts (which run before the
// scene's components exist) and the console; every receiver follows a
// change from its next frame:
//   allowed senders   networks whose packets are read (sender_allow_list.hpp);
//                     by default loopback, private and link-local ones
//   release timeout   seconds without an alive message before a sender's
//                     touches are cancelled (1)
//
// Log lines ("[TuioInput] " before each):
//   info     "Listening for TUIO touches on UDP port {port} from {networks}"
//   error    "{reason}; trying again every 5 s" when the port cannot be bound
//   warning  "Dropped {n} TUIO packets: {f} from senders not allowed (last {address}),
//            {m} malformed (last from {address}: {problem})", at once for the
//            first and then at most every kDropReportSeconds
//   warning  "{sender} stopped sending; {n} touches let go" after its silence
//   info     "{sender} restarted; {n} touches let go"
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/input/tuio_receiver.hpp"
#include "engine/input/tuio_touch_feed.hpp"

namespace engine {

class TuioInput final : public Component {
    ENGINE_OBJECT(TuioInput, Component)

public:
    static constexpr int kDefaultPort = 3333;
    static constexpr double kRetrySeconds = 5.0;
    static constexpr double kDropReportSeconds = 10.0;
    static constexpr double kDefaultReleaseTimeout = 1.0;
    static constexpr double kMinReleaseTimeout = 0.05;
    static constexpr double kMaxReleaseTimeout = 60.0;

    // The UDP port to listen on; 0 asks the system for a free one.
    int TuioPort = kDefaultPort;
    bool ListenWhenHeadless = false;

    // Sets TuioPort and listens there from the next frame, headless too.
    // Throws ArgumentOutOfRangeError ("port") outside 0..65535.
    void SetTuioPort(int port);

    // --- process-wide settings (see the note at the top) --------------------------
    [[nodiscard]] static std::string AllowedSenders();
    // Throws ArgumentError ("allowedSenders") naming the entry at fault; nothing changes then.
    static void SetAllowedSenders(std::string_view networks);
    [[nodiscard]] static double ReleaseTimeout();
    // Throws ArgumentOutOfRangeError ("seconds") outside kMinReleaseTimeout..kMaxReleaseTimeout.
    static void SetReleaseTimeout(double seconds);

    // --- state ---------------------------------------------------------------------
    [[nodiscard]] bool IsListening() const noexcept { return receiver_ != nullptr; }
    // The port bound (the chosen one when TuioPort is 0), or none.
    [[nodiscard]] std::optional<int> ListeningPort() const noexcept;
    // Touches of the touch frame held down now.
    [[nodiscard]] std::size_t TouchCount() const noexcept { return feed_.TouchCount(); }
    [[nodiscard]] TuioReceiverStats Statistics() const noexcept;
    // One paragraph for staff: listening or why not, senders, touches, counts.
    [[nodiscard]] std::string Status() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<TuioInput>& t);

private:
    using SteadyClock = std::chrono::steady_clock;

    void Pump();
    [[nodiscard]] bool ShouldListen() const;
    void Open(SteadyClock::time_point now);
    void Close();
    void ApplySettings();
    void ReportDrops(SteadyClock::time_point now);
    void ReportSenderEvents();

    std::unique_ptr<TuioReceiver> receiver_;
    TuioTouchFeed feed_;
    std::vector<TuioTouchChange> changes_;
    std::vector<TuioSenderEvent> senderEvents_;
    std::optional<FrameLoop::HookId> hook_;
    bool portGiven_ = false;
    std::optional<SteadyClock::time_point> retryAt_;
    std::string openFailure_;
    std::uint64_t settingsSeen_ = 0;
    TuioReceiverStats reported_{};
    SteadyClock::time_point nextDropReport_{};
};

} // namespace engine
