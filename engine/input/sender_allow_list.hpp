// Which machines the TUIO receiver takes touches from: a list of networks in
// CIDR form, matched against each packet's source address before anything
// inside the packet is read.
//
//   SenderAllowList list = SenderAllowList::Parse("192.168.10.0/24 ::1");
//   if (!list.Allows(*NetworkAddress::FromSocketAddress(from, fromLength))) drop();
//
// Text form: networks separated by spaces or commas, each an IPv4 or IPv6
// address with an optional prefix length ("10.0.0.0/8", "fe80::/10"; no
// prefix: that one address). Host bits beyond the prefix are ignored, so
// "192.168.1.7/16" is 192.168.0.0/16. IPv4 clients reaching an IPv6 socket
// (::ffff:a.b.c.d) count as the IPv4 address they are. Names are not
// resolved: a receiver never waits for a name server.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sockaddr;

namespace engine {

struct NetworkAddress {
    enum class Family : std::uint8_t { V4, V6 };

    Family family = Family::V4;
    std::array<std::uint8_t, 16> bytes{}; // network order; IPv4 uses the first four

    // The numeric address of an AF_INET or AF_INET6 socket address; an
    // IPv4-mapped IPv6 address reads as IPv4. None for any other family.
    [[nodiscard]] static std::optional<NetworkAddress> FromSocketAddress(const sockaddr* address,
                                                                          std::size_t length) noexcept;
    // A numeric IPv4 or IPv6 address, or none.
    [[nodiscard]] static std::optional<NetworkAddress> Parse(std::string_view text);

    // "192.168.1.20", "fe80::1".
    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] int BitCount() const noexcept { return family == Family::V4 ? 32 : 128; }

    friend bool operator==(const NetworkAddress&, const NetworkAddress&) = default;
};

class SenderAllowList {
public:
    // The loopback, private and link-local networks of IPv4 and IPv6: a touch
    // frame on the exhibit's own network or cabled straight to the machine.
    static constexpr std::string_view kDefault =
        "127.0.0.0/8 10.0.0.0/8 172.16.0.0/12 192.168.0.0/16 169.254.0.0/16 ::1 fc00::/7 fe80::/10";
    // Longer text, or more networks, is refused rather than scanned per packet.
    static constexpr std::size_t kMaxTextLength = 4096;
    static constexpr std::size_t kMaxNetworks = 64;

    // The default list.
    SenderAllowList();

    // Throws ArgumentError naming "allowedSenders" and the entry at fault:
    // an empty list (it would refuse every sender), a word that is no numeric
    // address, a prefix length that is not a whole number within the
    // family's bits, or text beyond the limits above.
    [[nodiscard]] static SenderAllowList Parse(std::string_view text);

    [[nodiscard]] bool Allows(const NetworkAddress& address) const noexcept;
    // The networks as written back: "192.168.0.0/16 ::1/128".
    [[nodiscard]] const std::string& Text() const noexcept { return text_; }

private:
    struct EmptyTag {};
    explicit SenderAllowList(EmptyTag) noexcept {}

    struct Network {
        NetworkAddress base; // host bits cleared
        int prefix = 0;
    };

    std::vector<Network> networks_;
    std::string text_;
};

} // namespace engine
