// Reading the TUIO 1.1 cursor profile (/tuio/2Dcur) out of one UDP packet:
// a single OSC message, or an OSC bundle of messages (bundles may nest).
//
//   TuioPacket packet;                       // reused: keeps its storage
//   const TuioReadResult r = ReadTuioPacket(bytes, packet);
//   if (!r.Ok()) drop(r.problem);            // nothing of the packet is kept
//
// The cursor messages, as a sender writes them:
//   /tuio/2Dcur source name@address          who sends (optional)
//   /tuio/2Dcur alive s1 s2 ...              the session ids touching now
//   /tuio/2Dcur set s x y [X Y m]            one cursor: position 0..1 from the
//                                            top-left, velocity, acceleration
//   /tuio/2Dcur fseq f                       ends a frame; f counts frames
// Messages of other addresses and profiles (/tuio/2Dobj, /tuio/2Dblb) are
// passed over and counted, never an error. Numbers may come as 32- or
// 64-bit integers (ids) and as single or double floats (positions); the
// velocities and acceleration of "set" may be left out.
//
// OSC decoding of each message is liblo's (type tags, padding, byte order);
// this reader walks the bundles itself so that it can bound them: element
// sizes must fit the packet, nesting stops at kMaxBundleDepth, and a packet
// holds at most kMaxMessages messages and kMaxAliveIds alive ids. Bundle
// time tags are not waited for: TUIO orders frames by fseq instead.
// Thread-safe (no shared state); the receiver calls it on its own thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct TuioCursorSet {
    std::int32_t sessionId = 0;
    glm::vec2 position{0.0f}; // 0..1 across and down the sender's surface; finite
    glm::vec2 velocity{0.0f};
    float acceleration = 0.0f;
};

enum class TuioMessageKind : std::uint8_t { Alive, Set, Fseq };

struct TuioMessage {
    TuioMessageKind kind = TuioMessageKind::Fseq;
    std::uint32_t firstAlive = 0; // Alive: its ids in TuioPacket::aliveIds
    std::uint32_t aliveCount = 0;
    TuioCursorSet set;            // Set
    std::int32_t frame = 0;       // Fseq
};

struct TuioPacket {
    static constexpr std::size_t kMaxMessages = 1024;
    static constexpr std::size_t kMaxAliveIds = 4096;
    static constexpr int kMaxBundleDepth = 8;

    std::vector<TuioMessage> messages; // cursor messages, in packet order
    std::vector<std::int32_t> aliveIds;
    std::string source;                // the last "source" message's text; empty without one
    std::uint32_t ignoredMessages = 0; // other addresses and profiles

    [[nodiscard]] std::span<const std::int32_t> Alive(const TuioMessage& message) const noexcept {
        return std::span<const std::int32_t>(aliveIds).subspan(message.firstAlive, message.aliveCount);
    }
    void Clear() noexcept;
};

struct TuioReadResult {
    // Empty when the packet was read; otherwise what was wrong with it, as a
    // fixed sentence ("a 'set' position is not a finite number").
    std::string_view problem;

    [[nodiscard]] bool Ok() const noexcept { return problem.empty(); }
};

// Replaces `out` with the cursor messages of `bytes`. On failure `out` is left empty.
[[nodiscard]] TuioReadResult ReadTuioPacket(std::span<const std::byte> bytes, TuioPacket& out);

} // namespace engine
