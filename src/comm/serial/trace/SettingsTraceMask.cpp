#include "comm/serial/trace/SettingsTraceMask.h"

#include "comm/serial/replies/StrToNumStrict.h"

namespace {

struct SecretRange {
    uint32_t first;
    uint32_t end;
};

// Web-access login ID and password; the three OPC UA login IDs and passwords.
constexpr SecretRange kSecretRanges[] = {{64, 96}, {112, 208}};

// The value of member name in a line of "NAME:VALUE" sets separated by commas: the position of
// its first character and its length, or npos when the line has no such member.
struct ValueSpan {
    size_t start = std::string::npos;
    size_t length = 0;
};

ValueSpan FindValue(const std::string& line, std::string_view name) {
    size_t setStart = 0;
    while (setStart <= line.size()) {
        size_t setEnd = line.find(',', setStart);
        if (setEnd == std::string::npos) setEnd = line.size();
        const std::string_view set(line.data() + setStart, setEnd - setStart);
        if (set.size() > name.size() && set.substr(0, name.size()) == name && set[name.size()] == ':') {
            return {setStart + name.size() + 1, set.size() - name.size() - 1};
        }
        setStart = setEnd + 1;
    }
    return {};
}

std::string_view ValueOf(const std::string& line, std::string_view name) {
    const ValueSpan span = FindValue(line, name);
    if (span.start == std::string::npos) return {};
    return std::string_view(line).substr(span.start, span.length);
}

constexpr int32_t kSettingsMemorySize = 256;

// Where a settings piece begins in the settings memory; -1 when its POS does not tell, or tells
// a place outside the memory.
int32_t PieceOffset(std::string_view posText, std::string_view lenText, bool reply) {
    const int32_t pos = posText.empty() ? -1 : StrToNumStrict(posText, true);
    if (pos < 0 || pos >= kSettingsMemorySize) return -1;
    // The station counts positions from one; a whole-memory reply starts at byte 0.
    if (reply && pos == 0 && StrToNumStrict(lenText, true) == 0xFF) return 0;
    return pos + 1;
}

}  // namespace

bool SettingsTraceMask::IsSecretByte(uint32_t settingsOffset) {
    for (const SecretRange& range : kSecretRanges) {
        if (settingsOffset >= range.first && settingsOffset < range.end) return true;
    }
    return false;
}

std::string SettingsTraceMask::MaskHexText(std::string_view hex, uint32_t firstOffset) {
    std::string masked(hex);
    for (size_t i = 0; i + 1 < masked.size(); i += 2) {
        if (IsSecretByte(firstOffset + static_cast<uint32_t>(i / 2))) masked.replace(i, 2, kMaskedByte);
    }
    return masked;
}

std::string SettingsTraceMask::MaskLine(std::string line) {
    const std::string_view code = ValueOf(line, "CMD");
    const bool reply = code == "3010";
    if (!reply && code != "3110") return line;
    const ValueSpan data = FindValue(line, "DATA");
    if (data.start == std::string::npos) return line;
    // One part of several does not tell where its piece lies.
    const bool onePartOfSeveral = FindValue(line, "PART").start != std::string::npos;
    const std::string_view piece = std::string_view(line).substr(data.start, data.length);
    const std::string masked = onePartOfSeveral ? std::string(piece.size(), '*')
                                                : MaskPiece(piece, ValueOf(line, "POS"), ValueOf(line, "LEN"), reply);
    line.replace(data.start, data.length, masked);
    return line;
}

std::string SettingsTraceMask::MaskPiece(std::string_view hex, std::string_view posText, std::string_view lenText,
                                         bool reply) {
    const int32_t offset = PieceOffset(posText, lenText, reply);
    return offset < 0 ? std::string(hex.size(), '*') : MaskHexText(hex, static_cast<uint32_t>(offset));
}

std::string SettingsTraceMask::MaskReceivedBytes(std::string_view bytes) {
    size_t lineStart = bytes.find("CMD:");
    std::string masked;
    const size_t leading = lineStart == std::string_view::npos ? bytes.size() : lineStart;
    // Appended piece by piece: "<" + std::to_string(...) draws a false -Wrestrict from g++ 12 at -O2
    // and -O3 (GCC bug 105329).
    if (leading > 0) masked.append("<").append(std::to_string(leading)).append(" bytes>");
    while (lineStart < bytes.size()) {
        size_t next = bytes.find("CMD:", lineStart + 4);
        if (next == std::string_view::npos) next = bytes.size();
        masked += MaskLine(std::string(bytes.substr(lineStart, next - lineStart)));
        lineStart = next;
    }
    return masked;
}
