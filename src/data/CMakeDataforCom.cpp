/*
 * The digits of the command code alone decide which parameters go into the map, each stored as
 * text under a short key. Make empties the map, packs the code and calls RegistMAP, which runs the
 * steps that the digits select. Plain numbers come straight from the request, while mails,
 * settings, forced values and the date are read from the hub during the build, so they must be
 * stored there before Make is called. File bytes are read from disk at the path the hub holds.
 * Code and map stay valid until the next Make.
 */
#include "data/CMakeDataforCom.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/SettingsTraceMask.h"
#include "data/CDataMgr.h"
#include "data/UnitMail.h"

namespace {

// The dwP4 value under which a settings write carries a start offset; in other modes the position
// sent is 0000.
constexpr int32_t kModeWithPosition = 3;
constexpr uint32_t kFileChunk = 256;

// The width in the format is only a minimum: 0x5 under "%02X" gives "05", but 0x123 gives "123".
std::string Hex(const char* format, uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::string BytesToHexText(const uint8_t* bytes, uint32_t count) {
    std::string text;
    if (bytes == nullptr) return text;
    text.reserve(2 * count);
    for (uint32_t i = 0; i < count; ++i) text += Hex("%02X", bytes[i]);
    return text;
}

}  // namespace

// Packs one digit per nibble, first digit highest: E, 2, 1, 0 gives 0xE210. Higher bits of a digit
// are masked off so they cannot spill into its neighbour.
uint16_t CMakeDataforCom::MakeCmdCode(SendCmdCode code) {
    const auto digit = [](int32_t d) { return static_cast<uint32_t>(d) & 0xFu; };
    return static_cast<uint16_t>((digit(code.nDigit1) << 12) | (digit(code.nDigit2) << 8) |
                                 (digit(code.nDigit3) << 4) | digit(code.nDigit4));
}

bool CMakeDataforCom::Make(SendCmdCode code, SendCmdParams params) {
    m_params.clear();
    m_wCmdCode = MakeCmdCode(code);
    return RegistMAP(code, params);
}

// The steps are not exclusive. E210 has third digit 1 and second digit 2, so it gets the unit and
// then the mail. Only the settings step can make the result false.
bool CMakeDataforCom::RegistMAP(SendCmdCode code, const SendCmdParams& params) {
    const int32_t d1 = code.nDigit1 & 0xF;
    const int32_t d2 = code.nDigit2 & 0xF;
    const int32_t d3 = code.nDigit3 & 0xF;
    const int32_t d4 = code.nDigit4 & 0xF;
    bool result = true;
    if (d3 == 1 || d3 == 2) RegistMAP_Unit(params);
    if (d3 == 2) RegistMAP_CH(params);
    if (d2 == 2) {
        if (d1 == 0x0) RegistMAP_Data(params);
        if (d1 == 0xE) RegistMAP_SendAnyMail(params);
    }
    if (d2 != 0 && d2 != 2) {
        switch (d1) {
            case 0x0:
                RegistMAP_DateTime();
                break;
            case 0x3:
                result = RegistMAP_SetUnitConf(params);
                break;
            case 0x5:
                RegistMAP_SetUnitForce(params, d4 == 1);
                break;
            case 0x9:
                if (d2 == 1) RegistMAP_WriteFile(params);
                if (d2 == 3 || d2 == 4 || d2 == 5) RegistMAP_Pos(params);
                break;
            case 0xF:
                if (d3 == 1) RegistMAP_Data(params);
                break;
            default:
                break;
        }
    }
    if (d2 == 0 && d1 == 0x4) RegistMAP_GetLogData(params);
    return result;
}

void CMakeDataforCom::RegistMAP_Unit(const SendCmdParams& params) { m_params["Unit"] = Hex("%02X", params.dwP2); }

void CMakeDataforCom::RegistMAP_CH(const SendCmdParams& params) { m_params["CH"] = Hex("%02X", params.wP3); }

void CMakeDataforCom::RegistMAP_Data(const SendCmdParams& params) { m_params["DATA"] = Hex("%02X", params.wP3); }

void CMakeDataforCom::RegistMAP_Pos(const SendCmdParams& params) { m_params["Pos"] = Hex("%04X", params.wP3); }

void CMakeDataforCom::RegistMAP_GetLogData(const SendCmdParams& params) {
    m_params["Req"] = Hex("%02X", params.wP1);
    m_params["Pos"] = Hex("%02X", params.wP3);
}

// The hub fills the view with the unit's stored mail. For an index outside its list it leaves the
// view untouched, so the null pointer gives an empty DATA and a Len of 0000. The tag in DATA2 is
// written in decimal, unlike the hex length.
void CMakeDataforCom::RegistMAP_SendAnyMail(const SendCmdParams& params) {
    DataBlock view(nullptr, params.wP1, kUnitMail, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
    m_hub.GetUnitData(static_cast<int32_t>(params.dwP2), &view);
    const uint16_t bytes = std::min<uint16_t>(view.pData == nullptr ? 0 : view.wLength, UnitMail::kSize);
    m_params["DATA"] = BytesToHexText(view.pData, bytes);
    m_params["Len"] = Hex("%04X", bytes);
    m_params["RES"] = params.wP3 == 1 ? "ON" : "OFF";
    // The mail tag travels in the view's offset; an empty view carries none.
    m_params["DATA2"] = Hex("%02d", view.pData == nullptr ? 0u : view.wOffset);
}

// Twelve hex digits: the low 16 bits of the day count, then hour, minute, second and hundredths.
// Day 1000 at 13:05:09.250 gives 03E80D050919.
void CMakeDataforCom::RegistMAP_DateTime() {
    int64_t dayCount = 0;
    TerminalUnit::TimeRecord time;
    m_hub.GetTerminalDateTime(&dayCount, &time);
    char text[32];
    std::snprintf(text, sizeof(text), "%04X%02X%02X%02X%02X", static_cast<unsigned>(dayCount & 0xFFFF), time.wHour,
                  time.wMinute, time.wSecond, time.wMilliseconds / 10u);
    m_params["DATA"] = text;
}

bool CMakeDataforCom::RegistMAP_SetUnitConf(const SendCmdParams& params) {
    const auto index = static_cast<int32_t>(params.dwP2);
    uint16_t length = params.wP1;
    uint16_t start = params.wP3;
    // Length and start both zero in this mode mean that the caller named no range, so the hub
    // supplies the changed one.
    if (params.wP1 == 0 && params.wP3 == 0 && params.dwP4 == kModeWithPosition) {
        m_hub.GetUnitChangedRange(index, &length, &start);
    }
    const bool withPosition = params.dwP4 == kModeWithPosition;
    DataBlock view(nullptr, length, kUnitSettings, static_cast<int32_t>(params.dwP4), withPosition ? start : 0,
                   DataBlock::kSelectorEdit);
    if (index >= 0 && index < m_hub.GetUnitCount()) m_hub.GetUnitData(index, &view);
    if (view.pData == nullptr) {
        DebugTrace("%s(%d) no settings of unit %d\r\n", "CMakeDataforCom::RegistMAP_SetUnitConf", __LINE__, index);
        return false;
    }
    // The view may come back shorter than asked; the smaller length keeps the read inside it, and
    // All reports the bytes really sent.
    const uint16_t bytes = std::min(length, view.wLength);
    const uint32_t first = withPosition ? start : 0u;
    m_params["Pos"] = Hex("%04X", first);
    m_params["All"] = Hex("%04X", bytes);
    m_params["DATA"] = BytesToHexText(view.pData, bytes);
    // The text goes through the mask before it is traced, together with its first offset, because
    // the digits alone do not tell which settings they cover.
    DebugTrace("%s(%d) %s\r\n", "CMakeDataforCom::RegistMAP_SetUnitConf", __LINE__,
               SettingsTraceMask::MaskHexText(m_params["DATA"], first).c_str());
    // A range of zero length ends here as false, so Make reports that there is nothing to send.
    return !m_params["DATA"].empty();
}

// The hub's block holds the values followed by masks of the same size, and its wOffset is the size
// of one half: with 2, bytes 0 and 1 are values, 2 and 3 masks. RES is OFF as soon as one mask
// byte is nonzero, otherwise ON, also for an incomplete block.
void CMakeDataforCom::RegistMAP_SetUnitForce(const SendCmdParams& params, bool inputSide) {
    DataBlock raw(nullptr, 0, inputSide ? kUnitInputForce : kUnitOutputForce, DataBlock::kModePlain, 0,
                  DataBlock::kSelectorEdit);
    m_hub.GetUnitForceBlockRaw(static_cast<int32_t>(params.dwP2), &raw);
    const uint16_t half = raw.wOffset;
    // A block that does not hold the values and their masks gives empty members.
    const bool complete = raw.pData != nullptr && 2u * half <= raw.wLength;
    const uint8_t* values = complete ? raw.pData : nullptr;
    const uint8_t* masks = complete ? raw.pData + half : nullptr;
    m_params["DATA"] = BytesToHexText(values, half);
    m_params["DATA2"] = BytesToHexText(masks, half);
    const bool anyMask = masks != nullptr && std::any_of(masks, masks + half, [](uint8_t m) { return m != 0; });
    m_params["RES"] = anyMask ? "OFF" : "ON";
}

// Here dwP2 is the byte offset in the file, while Pos comes from wP3. If the file cannot be opened
// or read, the map keeps Pos but gets no Data, and Make still returns true.
void CMakeDataforCom::RegistMAP_WriteFile(const SendCmdParams& params) {
    RegistMAP_Pos(params);
    std::ifstream file(m_hub.GetFilePath(), std::ios::binary);
    if (!file.is_open()) {
        DebugTrace("%s(%d)\r\n", "CMakeDataforCom::RegistMAP_WriteFile", __LINE__);
        return;
    }
    char chunk[kFileChunk];
    file.seekg(static_cast<std::streamoff>(params.dwP2), std::ios::beg);
    file.read(chunk, kFileChunk);
    // A short last chunk sets both eof and fail, so fail alone counts as an error only without
    // eof. For a 300-byte file read from offset 256, gcount is 44 and Data gets 88 digits.
    if (file.bad() || (file.fail() && !file.eof())) {
        DebugTrace("%s(%d)\r\n", "CMakeDataforCom::RegistMAP_WriteFile", __LINE__);
        return;
    }
    m_params["Data"] = BytesToHexText(reinterpret_cast<const uint8_t*>(chunk), static_cast<uint32_t>(file.gcount()));
}
