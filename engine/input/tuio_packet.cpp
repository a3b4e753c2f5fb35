#include "engine/input/tuio_packet.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include <lo/lo_lowlevel.h>

namespace engine {

namespace {

constexpr std::string_view kCursorAddress = "/tuio/2Dcur";
constexpr std::byte kBundleTag[8] = {std::byte{'#'}, std::byte{'b'}, std::byte{'u'}, std::byte{'n'},
                                     std::byte{'d'}, std::byte{'l'}, std::byte{'e'}, std::byte{0}};
constexpr std::size_t kBundleHeader = 16; // the tag and an 8-byte time tag

struct MessageDeleter {
    void operator()(lo_message m) const noexcept { lo_message_free(m); }
};
using MessagePtr = std::unique_ptr<std::remove_pointer_t<lo_message>, MessageDeleter>;

std::uint32_t BigEndian32(const std::byte* p) noexcept {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// liblo's argument pointers are only 4-byte aligned inside the message while
// its lo_arg union asks for 8: every value is copied out byte-wise instead of
// being read through the union.
template <class T>
T ArgumentBytes(const lo_arg* arg) noexcept {
    T value;
    std::memcpy(&value, static_cast<const void*>(arg), sizeof value);
    return value;
}

const char* StringArgument(const lo_arg* arg) noexcept { return reinterpret_cast<const char*>(arg); }

std::optional<std::int32_t> IntegerArgument(char type, const lo_arg* arg) noexcept {
    if (type == LO_INT32) return ArgumentBytes<std::int32_t>(arg);
    if (type == LO_INT64) {
        const auto wide = ArgumentBytes<std::int64_t>(arg);
        if (wide >= std::numeric_limits<std::int32_t>::min() && wide <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(wide);
    }
    return std::nullopt;
}

std::optional<float> FloatArgument(char type, const lo_arg* arg) noexcept {
    if (type == LO_FLOAT) return ArgumentBytes<float>(arg);
    if (type == LO_DOUBLE) return static_cast<float>(ArgumentBytes<double>(arg));
    return std::nullopt;
}

class PacketReader {
public:
    explicit PacketReader(TuioPacket& out) : out_(out) {}

    std::string_view Element(const std::byte* data, std::size_t size, int depth) {
        if (size >= sizeof kBundleTag && std::memcmp(data, kBundleTag, sizeof kBundleTag) == 0)
            return Bundle(data, size, depth);
        if (size > 0 && data[0] == std::byte{'/'}) return Message(data, size);
        return "the packet is neither an OSC message nor an OSC bundle";
    }

private:
    std::string_view Bundle(const std::byte* data, std::size_t size, int depth) {
        if (depth >= TuioPacket::kMaxBundleDepth) return "bundles are nested too deeply";
        if (size < kBundleHeader) return "a bundle is shorter than its header";
        std::size_t at = kBundleHeader;
        while (at < size) {
            if (size - at < 4) return "a bundle ends inside an element's size";
            const std::uint32_t length = BigEndian32(data + at);
            at += 4;
            if (length == 0 || length % 4 != 0 || length > size - at) return "a bundle element's size does not fit the packet";
            if (const std::string_view problem = Element(data + at, length, depth + 1); !problem.empty()) return problem;
            at += length;
        }
        return {};
    }

    std::string_view Message(const std::byte* data, std::size_t size) {
        if (++messages_ > TuioPacket::kMaxMessages) return "the packet holds too many messages";
        void* raw = const_cast<std::byte*>(data); // liblo reads the bytes and decodes a copy
        int result = 0;
        const MessagePtr message(lo_message_deserialise(raw, size, &result));
        if (!message) return "a message is not valid OSC";
        // Valid once deserialising succeeded: the path is a terminated string inside the element.
        const std::string_view path(lo_get_path(raw, static_cast<ssize_t>(size)));
        if (path != kCursorAddress) {
            ++out_.ignoredMessages;
            return {};
        }
        const char* types = lo_message_get_types(message.get());
        const int argc = lo_message_get_argc(message.get());
        lo_arg** argv = lo_message_get_argv(message.get());
        if (argc < 1 || types[0] != LO_STRING) return "a /tuio/2Dcur message does not begin with its command";
        const std::string_view command(StringArgument(argv[0]));
        if (command == "alive") return Alive(types, argc, argv);
        if (command == "set") return Set(types, argc, argv);
        if (command == "fseq") return Fseq(types, argc, argv);
        if (command == "source") {
            if (argc < 2 || types[1] != LO_STRING) return "a 'source' message has no name";
            out_.source = StringArgument(argv[1]);
            return {};
        }
        ++out_.ignoredMessages; // a command of a later revision of the profile
        return {};
    }

    std::string_view Alive(const char* types, int argc, lo_arg** argv) {
        TuioMessage m;
        m.kind = TuioMessageKind::Alive;
        m.firstAlive = static_cast<std::uint32_t>(out_.aliveIds.size());
        for (int i = 1; i < argc; ++i) {
            const auto id = IntegerArgument(types[i], argv[i]);
            if (!id) return "an 'alive' session id is not a whole number";
            if (out_.aliveIds.size() == TuioPacket::kMaxAliveIds) return "the packet lists too many alive sessions";
            out_.aliveIds.push_back(*id);
        }
        m.aliveCount = static_cast<std::uint32_t>(argc - 1);
        out_.messages.push_back(m);
        return {};
    }

    std::string_view Set(const char* types, int argc, lo_arg** argv) {
        if (argc < 4) return "a 'set' message lacks its session id or position";
        TuioMessage m;
        m.kind = TuioMessageKind::Set;
        const auto id = IntegerArgument(types[1], argv[1]);
        if (!id) return "a 'set' session id is not a whole number";
        m.set.sessionId = *id;
        float numbers[5] = {};
        const int count = std::min(argc - 2, 5);
        for (int i = 0; i < count; ++i) {
            const auto value = FloatArgument(types[i + 2], argv[i + 2]);
            if (!value) return "a 'set' position or velocity is not a number";
            if (!std::isfinite(*value)) return "a 'set' position or velocity is not a finite number";
            numbers[i] = *value;
        }
        m.set.position = {numbers[0], numbers[1]};
        m.set.velocity = {numbers[2], numbers[3]};
        m.set.acceleration = numbers[4];
        out_.messages.push_back(m);
        return {};
    }

    std::string_view Fseq(const char* types, int argc, lo_arg** argv) {
        if (argc < 2) return "an 'fseq' message has no frame number";
        const auto frame = IntegerArgument(types[1], argv[1]);
        if (!frame) return "an 'fseq' frame number is not a whole number";
        TuioMessage m;
        m.kind = TuioMessageKind::Fseq;
        m.frame = *frame;
        out_.messages.push_back(m);
        return {};
    }

    TuioPacket& out_;
    std::size_t messages_ = 0;
};

} // namespace

void TuioPacket::Clear() noexcept {
    messages.clear();
    aliveIds.clear();
    source.clear();
    ignoredMessages = 0;
}

TuioReadResult ReadTuioPacket(std::span<const std::byte> bytes, TuioPacket& out) {
    out.Clear();
    PacketReader reader(out);
    const std::string_view problem = reader.Element(bytes.data(), bytes.size(), 0);
    if (!problem.empty()) out.Clear();
    return {problem};
}

} // namespace engine
