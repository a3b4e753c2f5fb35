// Reading TUIO cursor packets: what senders write comes out as cursor
// messages in order; anything broken is refused whole, with the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/input/tuio_packet.hpp"
#include "osc_bytes.hpp"

namespace {

using engine::ReadTuioPacket;
using engine::TuioMessageKind;
using engine::TuioPacket;
using osc_test::Bytes;

TEST(TuioPacket, AFrameBundleReadsAsItsMessagesInOrder) {
    const Bytes frame = osc_test::Bundle({osc_test::Source("frame@10.0.0.9"), osc_test::Alive({4, 9}),
                                          osc_test::Set(4, 0.25f, 0.75f), osc_test::Set(9, 1.0f, 0.0f), osc_test::Fseq(812)});
    TuioPacket packet;
    ASSERT_TRUE(ReadTuioPacket(frame, packet).Ok());
    ASSERT_EQ(packet.messages.size(), 4u);
    EXPECT_EQ(packet.source, "frame@10.0.0.9");
    EXPECT_EQ(packet.messages[0].kind, TuioMessageKind::Alive);
    const auto alive = packet.Alive(packet.messages[0]);
    ASSERT_EQ(alive.size(), 2u);
    EXPECT_EQ(alive[0], 4);
    EXPECT_EQ(alive[1], 9);
    EXPECT_EQ(packet.messages[1].kind, TuioMessageKind::Set);
    EXPECT_EQ(packet.messages[1].set.sessionId, 4);
    EXPECT_EQ(packet.messages[1].set.position, glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(packet.messages[2].set.sessionId, 9);
    EXPECT_EQ(packet.messages[3].kind, TuioMessageKind::Fseq);
    EXPECT_EQ(packet.messages[3].frame, 812);
}

TEST(TuioPacket, LooseMessagesNestedBundlesAndWiderNumbersAreRead) {
    TuioPacket packet;
    // One message per packet, as a simple sender (oscsend) writes them.
    ASSERT_TRUE(ReadTuioPacket(osc_test::Fseq(3), packet).Ok());
    ASSERT_EQ(packet.messages.size(), 1u);
    EXPECT_EQ(packet.messages[0].frame, 3);

    // 64-bit ids, double positions, no velocities, inside a bundle inside a bundle.
    const Bytes set = osc_test::Cursor({std::string("set"), std::int64_t{5}, 0.5, 0.125});
    ASSERT_TRUE(ReadTuioPacket(osc_test::Bundle({osc_test::Bundle({set})}), packet).Ok());
    ASSERT_EQ(packet.messages.size(), 1u);
    EXPECT_EQ(packet.messages[0].set.sessionId, 5);
    EXPECT_EQ(packet.messages[0].set.position, glm::vec2(0.5f, 0.125f));
    EXPECT_EQ(packet.messages[0].set.velocity, glm::vec2(0.0f));

    // Other profiles and addresses are heard and passed over.
    const Bytes object = osc_test::Message("/tuio/2Dobj", {std::string("alive"), std::int32_t{1}});
    ASSERT_TRUE(ReadTuioPacket(osc_test::Bundle({object, osc_test::Fseq(4)}), packet).Ok());
    EXPECT_EQ(packet.ignoredMessages, 1u);
    EXPECT_EQ(packet.messages.size(), 1u);
}

Bytes NestedBundles(int depth) {
    Bytes inner = osc_test::Fseq(1);
    for (int i = 0; i < depth; ++i) inner = osc_test::Bundle({inner});
    return inner;
}

TEST(TuioPacket, BrokenPacketsAreRefusedWholeWithTheReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Bytes oversizedElement = osc_test::Bundle({osc_test::Fseq(1)});
    oversizedElement[16] = std::byte{0x7F}; // the element's size claims 2 GB
    Bytes unalignedElement = osc_test::Bundle({osc_test::Fseq(1)});
    unalignedElement[19] = std::byte{0x03};
    Bytes cutBundle = osc_test::Bundle({osc_test::Alive({1}), osc_test::Fseq(1)});
    cutBundle.resize(cutBundle.size() - 6);
    Bytes badTypeTags = osc_test::Fseq(1);
    badTypeTags[12] = std::byte{'x'}; // ",si" becomes "xsi"
    const Bytes emptyBundle = osc_test::Bundle({});
    const Bytes cutHeader(emptyBundle.begin(), emptyBundle.begin() + 12);
    Bytes tooManyMessages;
    {
        tooManyMessages = osc_test::Bundle({});
        const Bytes fseq = osc_test::Fseq(1);
        for (std::size_t i = 0; i <= TuioPacket::kMaxMessages; ++i) {
            osc_test::PutBigEndian(tooManyMessages, static_cast<std::int32_t>(fseq.size()));
            tooManyMessages.insert(tooManyMessages.end(), fseq.begin(), fseq.end());
        }
    }
    struct Case {
        const char* what;
        Bytes bytes;
        std::string problem;
    };
    const Case cases[] = {
        {"empty", {}, "neither an OSC message nor an OSC bundle"},
        {"text", {std::byte{'h'}, std::byte{'i'}, std::byte{0}, std::byte{0}}, "neither an OSC message nor an OSC bundle"},
        {"a bundle header cut short", cutHeader, "shorter than its header"},
        {"an element larger than the packet", oversizedElement, "does not fit the packet"},
        {"an element size not a multiple of 4", unalignedElement, "does not fit the packet"},
        {"a bundle cut short", cutBundle, "does not fit the packet"},
        {"bundles nested too deep", NestedBundles(TuioPacket::kMaxBundleDepth + 1), "nested too deeply"},
        {"bad type tags", badTypeTags, "not valid OSC"},
        {"no command", osc_test::Cursor({std::int32_t{1}}), "does not begin with its command"},
        {"set without a position", osc_test::Cursor({std::string("set"), std::int32_t{1}, 0.5f}), "lacks its session id"},
        {"set with a text id", osc_test::Cursor({std::string("set"), std::string("a"), 0.5f, 0.5f}), "not a whole number"},
        {"set with a 64-bit id out of range", osc_test::Cursor({std::string("set"), std::int64_t{1} << 40, 0.5f, 0.5f}),
         "not a whole number"},
        {"NaN position", osc_test::Set(1, nan, 0.5f), "not a finite number"},
        {"infinite position", osc_test::Set(1, 0.5f, inf), "not a finite number"},
        {"alive with a float id", osc_test::Cursor({std::string("alive"), 1.5f}), "not a whole number"},
        {"fseq without its frame", osc_test::Cursor({std::string("fseq")}), "no frame number"},
        {"source without its name", osc_test::Cursor({std::string("source")}), "no name"},
        {"too many messages", tooManyMessages, "too many messages"},
    };
    for (const Case& c : cases) {
        TuioPacket packet;
        packet.messages.resize(3); // a previous packet's leftovers must go
        const auto result = ReadTuioPacket(c.bytes, packet);
        EXPECT_FALSE(result.Ok()) << c.what;
        EXPECT_NE(std::string(result.problem).find(c.problem), std::string::npos) << c.what << ": " << result.problem;
        EXPECT_TRUE(packet.messages.empty()) << c.what << ": nothing of a refused packet is kept";
    }
}

TEST(TuioPacket, ABadMessageInsideAGoodBundleRefusesTheWholeBundle) {
    const Bytes frame =
        osc_test::Bundle({osc_test::Alive({1}), osc_test::Set(1, std::numeric_limits<float>::quiet_NaN(), 0.5f), osc_test::Fseq(2)});
    TuioPacket packet;
    EXPECT_FALSE(ReadTuioPacket(frame, packet).Ok());
    EXPECT_TRUE(packet.messages.empty());
    EXPECT_TRUE(packet.aliveIds.empty()) << "the alive ids read before the bad message are dropped too";
}

} // namespace
