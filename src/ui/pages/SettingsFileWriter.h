#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "comm/serial/trace/FileFailure.h"
#include "platform/OsFile.h"

class CUItoDataIF;

// Writes a station's settings file (".cnf"): the unit count line, one line per unit id word the
// hub holds and one line of 512 hexadecimal digits per unit's settings (device copy), each line
// ending in CR LF. The file holds passwords, so it is readable by its owner only.
class SettingsFileWriter {
public:
    explicit SettingsFileWriter(CUItoDataIF* hub) : m_pHub(hub) {}
    ~SettingsFileWriter();
    SettingsFileWriter(const SettingsFileWriter&) = delete;
    SettingsFileWriter& operator=(const SettingsFileWriter&) = delete;

    // Creates the file, replacing one of that name; false when it cannot be created.
    bool Create(const std::string& path);
    // Writes the text and CR LF; false without a file or when the write fails.
    bool WriteLine(std::string_view text);
    bool WriteUnitCountLine(int unitCount);
    bool WriteUnitIdLines();
    bool WriteSettingLines(uint8_t unitCount);
    bool Close();
    // Why the first failed step of the file failed; reason None while none has.
    const FileFailure& LastFailure() const { return m_failure; }

private:
    // Keeps the first failure: what follows it fails because of it.
    bool Failed();

    CUItoDataIF* m_pHub;
    int m_hFile = platform::OsFile::kInvalidFile;
    FileFailure m_failure;
};
