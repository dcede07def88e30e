#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The processor's address as the 32-bit DeviceIp: the first octet in the highest byte.

inline constexpr uint32_t PackIpv4(const std::array<uint32_t, 4>& octets) {
    uint32_t value = 0;
    for (uint32_t octet : octets) {
        value = (value << 8) | (octet & 0xFFU);
    }
    return value;
}

// Octet i (0 the first) of a DeviceIp.
inline constexpr uint32_t Ipv4Octet(uint32_t address, size_t i) {
    return (address >> (24 - 8 * static_cast<unsigned>(i))) & 0xFFU;
}

// "a.b.c.d" as the DeviceIp; 0 when it is no address. What follows a fourth octet's dot is not
// read.
inline constexpr uint32_t ParseIpv4(std::string_view text) {
    std::array<uint32_t, 4> octets{};
    size_t count = 0;
    size_t pos = 0;
    while (count < octets.size()) {
        const size_t end = text.find('.', pos);
        const std::string_view part = text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
        if (part.empty() || part.size() > 3) {
            return 0;
        }
        uint32_t octet = 0;
        for (char c : part) {
            if (c < '0' || c > '9') {
                return 0;
            }
            octet = octet * 10 + static_cast<uint32_t>(c - '0');
        }
        if (octet > 255) {
            return 0;
        }
        octets[count++] = octet;
        if (end == std::string_view::npos) {
            break;
        }
        pos = end + 1;
    }
    return count == octets.size() ? PackIpv4(octets) : 0;
}
