#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/UnitMailKind.h"

// A message for one unit, carried by command E210: two ASCII letters naming its kind, then the
// kind's bytes, at most 256 bytes in all.
class UnitMail {
public:
    static constexpr uint16_t kSize = 256;
    static constexpr uint16_t kMaxPayload = kSize - 2;
    static constexpr uint8_t kPlainTag = 1;
    static constexpr uint8_t kIsduTag = 6;

    bool MakeMail(int32_t kind, uint32_t flag, uint32_t value, const uint8_t* payload, uint16_t payloadLength);
    // Copies at most *length bytes of the mail to destination and sets *length to the bytes
    // copied rounded up to a multiple of 8.
    void GetMail(uint8_t* destination, uint16_t* length) const;
    uint8_t GetTag() const { return m_byTag; }
    // The kind a mail starting with these two letters is of; none for letters no kind has.
    static std::optional<UnitMailKind> KindOf(std::string_view letters);

private:
    void Start(UnitMailKind kind, uint16_t length);

    std::array<uint8_t, kSize> m_buffer{};
    uint16_t m_wLength = kSize;
    uint8_t m_byTag = kPlainTag;
};
