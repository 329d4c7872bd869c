/*
 * Stores the last connection and the language index as two small files in the per-user folder.
 * Readers load a whole file and take it apart with NextLine, which moves a shared position on;
 * writers build all the bytes first and replace the old file. Without a per-user folder, reading
 * yields the default and writing returns false.
 */
#include "ui/dialogs/UserFiles.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "comm/serial/trace/DebugTrace.h"
#include "platform/UserDataFolder.h"

namespace {

constexpr const char* kLastConnectionFile = "log.vrk";
constexpr const char* kLanguageFile = "language.cnf";
constexpr size_t kMaxLineBytes = 1023;

// An empty file gives an empty string, not nullopt, so callers can tell it from a missing one. The
// name is appended to the folder as it stands, so the folder must end with a separator.
std::optional<std::string> ReadUserFile(const char* name) {
    const std::string folder = platform::UserDataFolder();
    if (folder.empty()) return std::nullopt;
    std::ifstream stream(folder + name, std::ios::binary);
    if (!stream) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

bool WriteUserFile(const char* name, const std::string& bytes) {
    const std::string folder = platform::UserDataFolder();
    if (folder.empty()) {
        DebugTrace("%s not written: no per-user folder (HOME and XDG_DATA_HOME unset)\r\n", name);
        return false;
    }
    std::error_code error;
    // An existing folder is no error but makes the call return false, hence the check of the error
    // code.
    std::filesystem::create_directories(folder, error);
    if (error) {
        DebugTrace("%s not written: cannot create %s: %s\r\n", name, folder.c_str(), error.message().c_str());
        return false;
    }
    std::ofstream stream(folder + name, std::ios::binary | std::ios::trunc);
    if (stream) stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!stream) {
        DebugTrace("%s not written to %s\r\n", name, folder.c_str());
        return false;
    }
    return true;
}

// The next line of the text from pos (at most 1023 bytes), without its line-end bytes.
std::string NextLine(const std::string& text, size_t& pos) {
    // Without a further line feed, find gives npos and min turns it into the end of the text.
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string line = text.substr(pos, std::min(end - pos, kMaxLineBytes));
    // Moves past the whole line even if it was cut, so the excess is dropped. For "OK\r\r\nabc"
    // end is 4, pos becomes 5 and the line is trimmed to "OK".
    pos = end < text.size() ? end + 1 : end;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

}  // namespace

QString ReadLastConnection() {
    const std::optional<std::string> content = ReadUserFile(kLastConnectionFile);
    if (!content) return {};
    size_t pos = 0;
    // Any first line but "NG" lets the second line through.
    if (NextLine(*content, pos) == "NG") return {};
    return QString::fromUtf8(NextLine(*content, pos));
}

bool WriteLastConnection(const QString& address, bool ok) {
    QByteArray utf8 = address.toUtf8();
    // The limit counts bytes, not characters, and matches what NextLine reads back.
    utf8.truncate(static_cast<qsizetype>(kMaxLineBytes));
    return WriteUserFile(kLastConnectionFile, std::string(ok ? "OK" : "NG") + "\r\r\n" + utf8.toStdString());
}

int32_t ReadLanguageFile() {
    const std::optional<std::string> content = ReadUserFile(kLanguageFile);
    // Only an unreadable file gives 4; an empty one goes on to LeadingInteger and gives 0.
    if (!content) return 4;
    size_t pos = 0;
    return LeadingInteger(NextLine(*content, pos));
}

bool WriteLanguageFile(int32_t languageIndex) {
    char digits[16];
    // to_chars writes no terminating null, so the length comes from its end pointer; the longest
    // int32 takes 11 characters.
    char* end = std::to_chars(digits, digits + sizeof digits, languageIndex).ptr;
    return WriteUserFile(kLanguageFile, std::string(digits, static_cast<size_t>(end - digits)) + "\r\n");
}

int32_t LeadingInteger(std::string_view text) {
    size_t pos = text.find_first_not_of(" \t");
    if (pos == std::string_view::npos) return 0;
    const bool negative = text[pos] == '-';
    if (text[pos] == '-' || text[pos] == '+') ++pos;
    int64_t value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        // Checked after each digit, so the int64 cannot overflow. The sign is applied afterwards:
        // "-99999999999" gives -2147483647.
        if (value > std::numeric_limits<int32_t>::max()) {
            value = std::numeric_limits<int32_t>::max();
            break;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}
