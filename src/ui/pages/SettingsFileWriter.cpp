/*
 * Turns the unit count and the unit words and settings fetched from the hub into lines of quoted
 * text. Create must come first; the line methods then append in the order they are called, through
 * WriteLine, and Close ends the file. Failed is called straight after a file operation fails,
 * while errno still tells the cause.
 */
#include "ui/pages/SettingsFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"

namespace {

constexpr uint16_t kUnitWordsRequest = 256;
constexpr uint16_t kSettingsBytes = 256;

std::string HexBytes(const uint8_t* bytes, size_t count) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

// The word's bytes least significant first, as they lie in the station's memory.
std::string UnitWordText(uint32_t word) {
    // The word 0x00000201 becomes 01020000, which WordFromBytes in the settings file reader turns
    // back into the same word.
    const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                              static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    return HexBytes(bytes, sizeof(bytes));
}

}  // namespace

SettingsFileWriter::~SettingsFileWriter() {
    Close();
}

bool SettingsFileWriter::Create(const std::string& path) {
    Close();
    // Cleared after the Close above, so trouble with an earlier file is not reported for the new
    // one.
    m_failure = FileFailure();
    m_hFile = platform::OsFile::CreatePrivate(path);
    // Failed returns false, so it records the error without changing the result.
    return m_hFile != platform::OsFile::kInvalidFile || Failed();
}

bool SettingsFileWriter::WriteLine(std::string_view text) {
    if (m_hFile == platform::OsFile::kInvalidFile) return false;
    std::string line(text);
    line += "\r\n";
    return platform::OsFile::Write(m_hFile, line) || Failed();
}

bool SettingsFileWriter::WriteUnitCountLine(int unitCount) {
    return WriteLine("\"UnitNum\"=\"" + std::to_string(unitCount) + "\"");
}

bool SettingsFileWriter::WriteUnitIdLines() {
    DataBlock block(nullptr, kUnitWordsRequest, kStationUnitWords, DataBlock::kModePlain, 0,
                    DataBlock::kSelectorPointer);
    m_pHub->GetStationData(&block);
    const uint16_t length = block.pData == nullptr ? 0 : block.wLength;
    // A trailing partial word is left out: 10 bytes give two lines. With no data there are no
    // lines, and the answer is still true.
    for (uint16_t k = 0; k + 4u <= length; k += 4) {
        uint32_t word = 0;
        std::memcpy(&word, block.pData + k, sizeof(word));
        if (!WriteLine("\"UNIT" + std::to_string(k / 4) + "\"=\"" + UnitWordText(word) + "\"")) return false;
    }
    return true;
}

bool SettingsFileWriter::WriteSettingLines(uint8_t unitCount) {
    for (uint8_t unit = 0; unit < unitCount; ++unit) {
        DataBlock block(nullptr, kSettingsBytes, kUnitSettings, DataBlock::kModePlain, 0,
                        DataBlock::kSelectorDevice);
        m_pHub->GetUnitData(unit, &block);
        // No file operation has failed here, so LastFailure can still give the reason None after
        // this false.
        if (block.pData == nullptr) return false;
        // Appended, not "..." + text: the optimiser's overlap check (-Wrestrict) misreads that form.
        std::string line = "\"";
        line += HexBytes(block.pData, block.wLength);
        // This line has no equals sign, so the reader's ExtractValue starts at its second byte and
        // stops at this quote.
        line += "\"END";
        if (!WriteLine(line)) return false;
    }
    return true;
}

bool SettingsFileWriter::Close() {
    // The handle is given up even if closing fails. The destructor drops the result, so a caller
    // that needs to know whether the file was closed properly must call Close itself.
    const int handle = m_hFile;
    m_hFile = platform::OsFile::kInvalidFile;
    if (handle == platform::OsFile::kInvalidFile) return false;
    return platform::OsFile::Close(handle) || Failed();
}

bool SettingsFileWriter::Failed() {
    if (m_failure.reason == FileFailure::Reason::None) m_failure = FileFailure::FromError(errno);
    return false;
}
