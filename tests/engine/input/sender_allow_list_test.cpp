// The networks a TUIO receiver hears: the default ones, lists staff write,
// and the mistakes they can make in them.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <string>

#include "engine/core/errors.hpp"
#include "engine/input/sender_allow_list.hpp"

namespace {

using engine::NetworkAddress;
using engine::SenderAllowList;

NetworkAddress Address(const char* text) {
    const auto a = NetworkAddress::Parse(text);
    EXPECT_TRUE(a.has_value()) << text;
    return a.value_or(NetworkAddress{});
}

TEST(SenderAllowList, TheDefaultHearsLoopbackAndPrivateNetworksOnly) {
    const SenderAllowList list;
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"127.0.0.1", true},    {"127.0.0.2", true},       {"10.1.2.3", true},     {"172.16.0.1", true},
        {"172.31.255.255", true}, {"172.32.0.1", false},   {"192.168.178.20", true}, {"169.254.10.10", true},
        {"::1", true},          {"fd12:3456::1", true},    {"fe80::1234", true},   {"8.8.8.8", false},
        {"203.0.113.9", false}, {"2001:db8::1", false},    {"::ffff:192.168.1.2", true}, {"::ffff:8.8.4.4", false},
        {"0.0.0.0", false},     {"255.255.255.255", false},
    };
    for (const Case& c : cases) EXPECT_EQ(list.Allows(Address(c.address)), c.allowed) << c.address;
}

TEST(SenderAllowList, ListsReadNetworksAndSingleAddresses) {
    const SenderAllowList list = SenderAllowList::Parse(" 192.168.10.7/24,10.0.0.5\t2001:db8::/32 ");
    EXPECT_EQ(list.Text(), "192.168.10.0/24 10.0.0.5/32 2001:db8::/32") << "host bits cleared, prefixes written out";
    EXPECT_TRUE(list.Allows(Address("192.168.10.250")));
    EXPECT_FALSE(list.Allows(Address("192.168.11.1")));
    EXPECT_TRUE(list.Allows(Address("10.0.0.5")));
    EXPECT_FALSE(list.Allows(Address("10.0.0.6")));
    EXPECT_TRUE(list.Allows(Address("2001:db8:ffff::1")));
    EXPECT_FALSE(list.Allows(Address("127.0.0.1"))) << "a list replaces the default";
    EXPECT_TRUE(SenderAllowList::Parse("0.0.0.0/0").Allows(Address("8.8.8.8"))) << "staff may open it to everyone";
    EXPECT_FALSE(SenderAllowList::Parse("0.0.0.0/0").Allows(Address("::1"))) << "one family never matches the other";
}

TEST(SenderAllowList, MistakesAreRefusedNamingTheEntry) {
    struct Case {
        std::string text;
        std::string named;
    };
    const Case cases[] = {
        {"", "No sender network"},
        {" , ", "No sender network"},
        {"192.168.1.0/33", "'192.168.1.0/33'"},
        {"::1/129", "'::1/129'"},
        {"10.0.0.0/-1", "'10.0.0.0/-1'"},
        {"10.0.0.0/", "'10.0.0.0/'"},
        {"10.0.0.0/8x", "'10.0.0.0/8x'"},
        {"10.0.0.0/8 touchframe.local", "'touchframe.local'"},
        {"999.1.1.1", "'999.1.1.1'"},
        {"10.0.0.0/8/8", "'10.0.0.0/8/8'"},
        {std::string(SenderAllowList::kMaxTextLength + 1, '1'), "characters long"},
    };
    for (const Case& c : cases) {
        try {
            (void)SenderAllowList::Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::ArgumentError& e) {
            EXPECT_EQ(e.ParamName(), "allowedSenders");
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    std::string many;
    for (std::size_t i = 0; i <= SenderAllowList::kMaxNetworks; ++i) many += "10.0.0." + std::to_string(i) + " ";
    EXPECT_THROW((void)SenderAllowList::Parse(many), engine::ArgumentError);
}

TEST(NetworkAddress, SocketAddressesOfBothFamiliesAndMappedOnesRead) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = htonl(0xC0A80114); // 192.168.1.20
    EXPECT_EQ(NetworkAddress::FromSocketAddress(reinterpret_cast<sockaddr*>(&v4), sizeof v4)->ToString(), "192.168.1.20");

    sockaddr_in6 mapped{};
    mapped.sin6_family = AF_INET6;
    const unsigned char bytes[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 9};
    std::memcpy(&mapped.sin6_addr, bytes, 16);
    const auto read = NetworkAddress::FromSocketAddress(reinterpret_cast<sockaddr*>(&mapped), sizeof mapped);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->family, NetworkAddress::Family::V4);
    EXPECT_EQ(read->ToString(), "10.0.0.9");

    EXPECT_FALSE(NetworkAddress::FromSocketAddress(reinterpret_cast<sockaddr*>(&v4), 4).has_value()) << "too short";
    sockaddr unix{};
    unix.sa_family = AF_UNIX;
    EXPECT_FALSE(NetworkAddress::FromSocketAddress(&unix, sizeof unix).has_value());
}

} // namespace
