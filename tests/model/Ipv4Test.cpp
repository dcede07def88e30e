/*
 * Checks that ParseIpv4 reads dotted text into a value with the first octet in the top byte and
 * gives 0 for malformed text. It also checks that PackIpv4 and Ipv4Octet mirror each other.
 */
#include "model/Ipv4.h"

#include <gtest/gtest.h>

namespace {

TEST(Ipv4, TextBecomesTheDeviceIpWithTheFirstOctetHighest) {
    const struct {
        const char* text;
        uint32_t address;
    } cases[] = {
        {"192.168.1.100", 0xC0A80164U},
        {"0.0.0.0", 0},
        {"255.255.255.255", 0xFFFFFFFFU},
        {"10.0.0.1.", 0x0A000001U}, // what follows the fourth octet's dot is not read
        {"10.0.0", 0},
        {"10.0.0.256", 0},
        {"10.0..1", 0},
        {"10.0.0.1x", 0},
        {"1000.0.0.1", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIpv4(c.text), c.address) << c.text;
    }
}

TEST(Ipv4, OctetsPackAndUnpackAlike) {
    const uint32_t address = PackIpv4({192, 168, 1, 100});
    EXPECT_EQ(address, 0xC0A80164U);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Ipv4Octet(address, i), (std::array<uint32_t, 4>{192, 168, 1, 100}[i]));
    }
    // 0x1C0 contributes only its low byte 0xC0, so 192 lands in the top octet.
    EXPECT_EQ(PackIpv4({0x1C0, 0, 0, 1}), 0xC0000001U); // each octet keeps its low byte
}

} // namespace
