#pragma once

#include <cstdint>
#include <optional>

// The one reply an exchange waits for: the code of the reply to the request it sent last and, for
// the reads that number their replies (preset names, image and preset chunks, download chunks),
// the number it asked for. A reply that is not this one answers nothing the exchange asked: a
// processor that answers twice, or sends frames of its own, must not move the exchange on.
class AwaitedReply {
public:
    void Expect(uint8_t code) {
        m_code = code;
        m_number.reset();
    }
    void Expect(uint8_t code, uint8_t number) {
        m_code = code;
        m_number = number;
    }
    void Clear() {
        m_code.reset();
        m_number.reset();
    }

    bool IsSet() const { return m_code.has_value(); }
    // A reply of this code is awaited, whatever number it carries.
    bool Awaits(uint8_t code) const { return m_code == code; }
    // A reply of this code and number is the awaited one (any number when none was asked).
    bool Awaits(uint8_t code, uint8_t number) const {
        return Awaits(code) && (!m_number || *m_number == number);
    }

private:
    std::optional<uint8_t> m_code;
    std::optional<uint8_t> m_number;
};
