#include "engine/input/sender_allow_list.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/errors.hpp"

namespace engine {

namespace {

constexpr std::uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

bool IsNetworkSeparator(char c) noexcept { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

// The address with every bit after the first `prefix` cleared.
NetworkAddress Masked(NetworkAddress address, int prefix) noexcept {
    const int bytes = address.BitCount() / 8;
    for (int i = 0; i < bytes; ++i) {
        const int keep = std::clamp(prefix - i * 8, 0, 8);
        address.bytes[static_cast<std::size_t>(i)] &= static_cast<std::uint8_t>(0xFF00u >> keep);
    }
    return address;
}

[[noreturn]] void Refuse(std::string_view entry, std::string_view why) {
    throw ArgumentError(fmt::format("'{}' is not a sender network: {}", entry, why), "allowedSenders");
}

} // namespace

std::optional<NetworkAddress> NetworkAddress::FromSocketAddress(const sockaddr* address, std::size_t length) noexcept {
    if (!address) return std::nullopt;
    NetworkAddress out;
    if (address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
        sockaddr_in v4;
        std::memcpy(&v4, address, sizeof v4);
        std::memcpy(out.bytes.data(), &v4.sin_addr, 4);
        return out;
    }
    if (address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
        sockaddr_in6 v6;
        std::memcpy(&v6, address, sizeof v6);
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&v6.sin6_addr);
        if (std::memcmp(raw, kMappedPrefix, sizeof kMappedPrefix) == 0) {
            std::memcpy(out.bytes.data(), raw + 12, 4);
            return out;
        }
        out.family = Family::V6;
        std::memcpy(out.bytes.data(), raw, 16);
        return out;
    }
    return std::nullopt;
}

std::optional<NetworkAddress> NetworkAddress::Parse(std::string_view text) {
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
    char buffer[INET6_ADDRSTRLEN] = {};
    std::memcpy(buffer, text.data(), text.size());
    NetworkAddress out;
    if (inet_pton(AF_INET, buffer, out.bytes.data()) == 1) return out;
    std::uint8_t v6[16];
    if (inet_pton(AF_INET6, buffer, v6) != 1) return std::nullopt;
    if (std::memcmp(v6, kMappedPrefix, sizeof kMappedPrefix) == 0) {
        std::memcpy(out.bytes.data(), v6 + 12, 4);
        return out;
    }
    out.family = Family::V6;
    std::memcpy(out.bytes.data(), v6, 16);
    return out;
}

std::string NetworkAddress::ToString() const {
    char buffer[INET6_ADDRSTRLEN] = {};
    const int af = family == Family::V4 ? AF_INET : AF_INET6;
    if (!inet_ntop(af, bytes.data(), buffer, sizeof buffer)) return "?";
    return buffer;
}

SenderAllowList::SenderAllowList() : SenderAllowList(Parse(kDefault)) {}

SenderAllowList SenderAllowList::Parse(std::string_view text) {
    if (text.size() > kMaxTextLength)
        throw ArgumentError(fmt::format("The list of sender networks is {} characters long; at most {} are read.",
                                        text.size(), kMaxTextLength),
                            "allowedSenders");
    SenderAllowList list{EmptyTag{}};
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsNetworkSeparator(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !IsNetworkSeparator(text[end])) ++end;
        if (end == at) break;
        const std::string_view entry = text.substr(at, end - at);
        at = end;

        const std::size_t slash = entry.find('/');
        const auto address = NetworkAddress::Parse(entry.substr(0, slash));
        if (!address) Refuse(entry, "the address is not a numeric IPv4 or IPv6 address");
        int prefix = address->BitCount();
        if (slash != std::string_view::npos) {
            const std::string_view digits = entry.substr(slash + 1);
            const auto [last, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
            if (digits.empty() || ec != std::errc{} || last != digits.data() + digits.size() || prefix < 0 ||
                prefix > address->BitCount())
                Refuse(entry, fmt::format("the prefix length must be a whole number from 0 to {}", address->BitCount()));
        }
        if (list.networks_.size() == kMaxNetworks)
            throw ArgumentError(fmt::format("More than {} sender networks were given.", kMaxNetworks), "allowedSenders");
        const Network network{Masked(*address, prefix), prefix};
        list.networks_.push_back(network);
        if (!list.text_.empty()) list.text_ += ' ';
        list.text_ += fmt::format("{}/{}", network.base.ToString(), prefix);
    }
    if (list.networks_.empty())
        throw ArgumentError("No sender network was given, so every touch frame would be refused.", "allowedSenders");
    return list;
}

bool SenderAllowList::Allows(const NetworkAddress& address) const noexcept {
    for (const Network& n : networks_)
        if (n.base.family == address.family && Masked(address, n.prefix) == n.base) return true;
    return false;
}

} // namespace engine
