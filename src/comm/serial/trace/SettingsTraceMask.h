#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The bytes of a unit's 256-byte settings memory that hold login names and passwords (the
// terminal unit's web-access login and its OPC UA logins). Settings blocks travel whole in
// commands 3010 and 3110; wherever such a block is traced, these bytes are shown as "**".
class SettingsTraceMask {
public:
    static constexpr std::string_view kMaskedByte = "**";

    // True for a settings-memory position that holds login bytes.
    static bool IsSecretByte(uint32_t settingsOffset);

    // The hexadecimal text of settings bytes that start at firstOffset, with the two digits of
    // every login byte replaced by "**".
    static std::string MaskHexText(std::string_view hex, uint32_t firstOffset);

    // One settings piece of a 3110 write (reply false) or a 3010 reply (reply true), placed by
    // the POS and LEN texts that came with it; whole masked when POS is missing or not a number.
    static std::string MaskPiece(std::string_view hex, std::string_view posText, std::string_view lenText,
                                 bool reply);

    // A line command or reply as written on the wire. A 3010 or 3110 line gets its DATA masked:
    // byte by byte when the line tells where its piece lies, whole for one part of several.
    // Any other line comes back unchanged.
    static std::string MaskLine(std::string line);

    // Bytes as read from the port: each line in them is masked as above, and the bytes before
    // the first "CMD:" (the rest of a line begun in an earlier read, which cannot be told apart)
    // are shown by their count only.
    static std::string MaskReceivedBytes(std::string_view bytes);
};
