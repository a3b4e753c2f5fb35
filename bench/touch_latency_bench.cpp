// Touch latency on loopback: from a touch frame's packet leaving the sender
// to the touch reaching the interface's event system, against a bare liblo
// server receiving the same packets in the same run.
//
//   baseline  a liblo server thread with one /tuio/2Dcur handler that notes
//             the moment a frame's fseq arrives, as any TUIO client must
//   ours      the TUIO receiver (allow-list, packet reader, tracker, hand-over
//             to the main thread), then what a frame start does with its
//             changes: the touch feed into the input queue, the queue's frame,
//             and the event system taking the pointer events
// A sender thread of its own plays the touch frame: each sample it sends one
// frame bundle (alive, set, fseq), noting the time just before, and the
// sample ends when the frame has arrived (the baseline's handler time, or
// the moment our main thread's event system holds the touch). Samples
// alternate between the two receivers and between a touch going down and
// lifting, so both see the same packets under the same load. Our main thread
// spins in place of a frame loop: how long a frame waits for its next start
// is the same for a window's touch and is not the receiver's latency.
//
// Reported in microseconds: p50 and p99 of each, and ours over the
// baseline's (goal: p99 ratio at most 1.2).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <lo/lo.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_event.hpp"
#include "engine/input/tuio_receiver.hpp"
#include "engine/input/tuio_touch_feed.hpp"
#include "engine/ui/event_system.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSamplesPerSide = 4000;
constexpr int kWarmUp = 200;

// The bare baseline: a liblo server thread, one handler, a time stamp.
struct BareServer {
    lo_server_thread thread = nullptr;
    std::atomic<std::int64_t> arrived{0}; // steady-clock nanoseconds of the last fseq
    std::atomic<std::uint64_t> frames{0};

    BareServer() {
        thread = lo_server_thread_new_with_proto(nullptr, LO_UDP, nullptr);
        lo_server_thread_add_method(thread, "/tuio/2Dcur", nullptr, &BareServer::Handle, this);
        lo_server_thread_start(thread);
    }
    ~BareServer() { lo_server_thread_free(thread); }
    [[nodiscard]] int Port() const { return lo_server_thread_get_port(thread); }

    static int Handle(const char*, const char* types, lo_arg** argv, int argc, lo_message, void* self) {
        if (argc >= 1 && types[0] == LO_STRING && std::string_view(reinterpret_cast<const char*>(argv[0])) == "fseq") {
            auto* server = static_cast<BareServer*>(self);
            server->arrived.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
            server->frames.fetch_add(1, std::memory_order_release);
        }
        return 0;
    }
};

// One TUIO frame, serialised by liblo as a touch frame would send it.
std::vector<std::byte> FrameBundle(std::int32_t frame, bool touching) {
    lo_bundle bundle = lo_bundle_new(LO_TT_IMMEDIATE);
    lo_message alive = lo_message_new();
    lo_message_add_string(alive, "alive");
    if (touching) lo_message_add_int32(alive, 1);
    lo_bundle_add_message(bundle, "/tuio/2Dcur", alive);
    if (touching) {
        lo_message set = lo_message_new();
        lo_message_add_string(set, "set");
        lo_message_add_int32(set, 1);
        for (float v : {0.5f, 0.5f, 0.0f, 0.0f, 0.0f}) lo_message_add_float(set, v);
        lo_bundle_add_message(bundle, "/tuio/2Dcur", set);
    }
    lo_message fseq = lo_message_new();
    lo_message_add_string(fseq, "fseq");
    lo_message_add_int32(fseq, frame);
    lo_bundle_add_message(bundle, "/tuio/2Dcur", fseq);
    std::size_t size = 0;
    void* bytes = lo_bundle_serialise(bundle, nullptr, &size);
    std::vector<std::byte> out(static_cast<std::byte*>(bytes), static_cast<std::byte*>(bytes) + size);
    std::free(bytes);
    lo_bundle_free_recursive(bundle);
    return out;
}

// The touch frame: a thread that sends one datagram whenever asked and notes when.
class SenderThread {
public:
    SenderThread() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)), thread_([this] { Run(); }) {}
    ~SenderThread() {
        stop_.store(true, std::memory_order_release);
        thread_.join();
        ::close(fd_);
    }
    // Sends `bytes` to 127.0.0.1:`port` from the sender thread and returns
    // the steady-clock nanoseconds just before it went.
    std::int64_t Send(const std::vector<std::byte>& bytes, int port) {
        bytes_ = &bytes;
        port_ = port;
        const std::uint64_t ticket = requested_.load(std::memory_order_relaxed) + 1;
        requested_.store(ticket, std::memory_order_release);
        while (sent_.load(std::memory_order_acquire) != ticket) {
        }
        return sentAt_;
    }

private:
    void Run() {
        std::uint64_t done = 0;
        while (!stop_.load(std::memory_order_acquire)) {
            const std::uint64_t wanted = requested_.load(std::memory_order_acquire);
            if (wanted == done) continue;
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(static_cast<std::uint16_t>(port_));
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            sentAt_ = Clock::now().time_since_epoch().count();
            ::sendto(fd_, bytes_->data(), bytes_->size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            done = wanted;
            sent_.store(done, std::memory_order_release);
        }
    }

    int fd_;
    const std::vector<std::byte>* bytes_ = nullptr;
    int port_ = 0;
    std::int64_t sentAt_ = 0;
    std::atomic<std::uint64_t> requested_{0};
    std::atomic<std::uint64_t> sent_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_; // last: starts once the rest exists
};

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

void BM_TuioTouchLatency(benchmark::State& state) {
    // Our side, as an engine frame start drives it.
    engine::Engine engine;
    auto* events = engine.Scenes().ActiveScene().CreateRoot("EventSystem").AddComponent<engine::ui::EventSystem>();
    engine.RunFrame();
    engine::InputQueue queue;
    engine::TuioTouchFeed feed;
    std::vector<engine::TuioTouchChange> changes;
    changes.reserve(16);
    engine::TuioReceiverDef def = engine::DefaultTuioReceiverDef();
    def.port = 0;
    engine::TuioReceiver receiver(def);
    BareServer bare;
    SenderThread sender;

    std::vector<std::vector<std::byte>> frames;
    for (int i = 0; i < 2 * (kSamplesPerSide + kWarmUp) + 2; ++i) frames.push_back(FrameBundle(i + 1, i % 2 == 0));

    std::vector<double> ours, baseline;
    ours.reserve(kSamplesPerSide);
    baseline.reserve(kSamplesPerSide);
    int next = 0;
    for (auto _ : state) {
        for (int sample = 0; sample < kSamplesPerSide + kWarmUp; ++sample) {
            const std::vector<std::byte>& frame = frames[static_cast<std::size_t>(next)];
            const bool touching = next % 2 == 0;
            ++next;

            const std::uint64_t seen = bare.frames.load(std::memory_order_acquire);
            const std::int64_t bareSent = sender.Send(frame, bare.Port());
            while (bare.frames.load(std::memory_order_acquire) == seen) {
            }
            const double bareMicros = static_cast<double>(bare.arrived.load(std::memory_order_relaxed) - bareSent) / 1000.0;

            const std::int64_t oursSent = sender.Send(frame, receiver.Port());
            for (;;) {
                changes.clear();
                receiver.TakeChanges(changes);
                if (!changes.empty()) feed.Apply(changes, queue, {1920.0f, 1080.0f}, 0.0);
                queue.BeginFrame();
                events->ProcessInput(queue.Events());
                if ((events->Pointer(0) != nullptr) == touching && !queue.Events().empty()) break;
            }
            const double oursMicros = static_cast<double>(Clock::now().time_since_epoch().count() - oursSent) / 1000.0;
            if (sample >= kWarmUp) {
                baseline.push_back(bareMicros);
                ours.push_back(oursMicros);
            }
        }
    }
    const double bareP50 = Percentile(baseline, 0.5), bareP99 = Percentile(baseline, 0.99);
    const double oursP50 = Percentile(ours, 0.5), oursP99 = Percentile(ours, 0.99);
    state.counters["bare_p50_us"] = bareP50;
    state.counters["bare_p99_us"] = bareP99;
    state.counters["ours_p50_us"] = oursP50;
    state.counters["ours_p99_us"] = oursP99;
    state.counters["p50_ratio"] = oursP50 / bareP50;
    state.counters["p99_ratio"] = oursP99 / bareP99;
    benchmark::DoNotOptimize(ours.data());
}
BENCHMARK(BM_TuioTouchLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
