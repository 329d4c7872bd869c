/*
 * Keeps an index of the store folder in step with the files in it. A synchronisation reads the
 * index into m_entries, drops entries whose file is gone, scans the folder, registers what is new
 * or changed and writes the index back whole. m_entries is keyed by full path and shared by all
 * these steps, so their order matters. Files that name no device wait in m_withoutDevice until the
 * scan has registered the rest, because only then can language files be told from foreign ones.
 * CheckIoddFile, which decides what the index can hold, is static and touches no member.
 */
#include "iodd/store/ReadWriteIoddMapFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <vector>

#include "comm/serial/trace/DebugTrace.h"
#include "iodd/IoddDocument.h"
#include "iodd/xml/WholeNumberText.h"
#include "platform/DebugOutput.h"
#include "platform/ProgramFolder.h"
#include "platform/UserDataFolder.h"

namespace {

// ControlFile::WriteFileTextA writes at most this many bytes at once; a longer line would be cut.
constexpr size_t kLongestIndexLine = 4095;
// ControlFile::ReadOneLineFromFileW hands a longer line out in pieces of this size.
constexpr size_t kLinePieceSize = 4999;

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool HoldsLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// A name the folder holds directly: no '/', no line break or NUL, not "." or "..".
bool IsPlainFileName(const std::string& name) {
    // The length 4 is given to the string of forbidden characters because the NUL would otherwise
    // end it and go untested.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\r\n\0", 4)) == std::string::npos;
}

}  // namespace

// Tries the per-user folder first and falls back to the program's folder. kFolderName is appended
// without a separator, so both base folders must end with '/'. Success is judged by looking for
// the folder afterwards, not by what the create call returns, so a folder that something else made
// in the meantime also counts.
bool ReadWriteIoddMapFile::EnsureIoddFolder(std::string& folder) {
    const std::string userFolder = platform::UserDataFolder();
    if (!userFolder.empty()) {
        folder = userFolder + kFolderName;
        if (IsFolder(folder)) return true;
        // On a first run neither the maker folder nor the per-user folder below it exists yet.
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (IsFolder(folder)) return true;
        DebugTrace("ReadWriteIoddMapFile::EnsureIoddFolder(%d) %s: %s\r\n", __LINE__, folder.c_str(),
                   error.message().c_str());
    }
    folder = platform::ProgramFolder() + kFolderName;
    if (IsFolder(folder)) return true;
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (IsFolder(folder)) return true;
    const std::string stars(47, '*');
    platform::WriteDebugOutput(stars + "\r\n" + folder + "\r\n" + stars + "\r\n");
    return false;
}

bool ReadWriteIoddMapFile::SyncIoddMap() {
    std::string folder;
    if (!EnsureIoddFolder(folder)) return false;
    const std::string indexPath = folder + "/" + kIndexFileName;
    // Reading replaces m_entries, so it has to come first; dropping missing files comes before the
    // scan, which visits only files that exist and would leave their entries standing.
    ReadFileMap(indexPath, folder);
    RemoveMissingFiles();
    m_skipped.clear();
    m_withoutDevice.clear();
    const bool ok = ScanIoddFolder(folder);
    // Written even when the scan failed, so the entries that are still valid are kept for the next
    // run.
    WriteFileMap(indexPath);
    return ok;
}

// An index that cannot be opened leaves m_entries empty, and the scan then registers every IODD
// file afresh. Bad lines are skipped one by one, and the files they stood for are registered again
// in the same way.
void ReadWriteIoddMapFile::ReadFileMap(const std::string& indexPath, const std::string& folder) {
    m_entries.clear();
    if (!OpenSpecifiedReadFile(indexPath)) return;
    bool insideLongLine = false;
    for (;;) {
        std::string line;
        if (!ReadOneLineFromFileW(line) || line.empty()) break;
        const bool complete = line.back() == '\n';
        // A line of 5010 bytes arrives as pieces of 4999 and 11. The first is full and has no line
        // end, which sets insideLongLine; the second ends in '\n', which clears it, and both are
        // skipped. A short last line without a line end is still parsed.
        if (insideLongLine || (!complete && line.size() >= kLinePieceSize)) {
            // The pieces of an overlong line are skipped up to and including its end.
            insideLongLine = !complete;
            DebugTrace("ReadWriteIoddMapFile::ReadFileMap(%d) overlong line skipped\r\n", __LINE__);
            continue;
        }
        IoddMapEntry entry;
        if (!ParseIndexLine(line, folder, entry)) {
            DebugTrace("ReadWriteIoddMapFile::ReadFileMap(%d) line skipped: %.200s\r\n", __LINE__,
                       line.c_str());
            continue;
        }
        // Of several lines for one path the last one counts.
        m_entries[entry.path] = entry;
    }
    CloseFile();
}

// Takes the line by value and cuts one field after another off its end. From
// "/s/a,b.xml,310,7,V1.0,T,R" it takes R, T, V1.0, 7 and 310 in that order, and "/s/a,b.xml"
// remains as the path with its own comma intact. A line with fewer than five commas fails. entry
// is filled only after all tests have passed.
bool ReadWriteIoddMapFile::ParseIndexLine(std::string line, const std::string& folder, IoddMapEntry& entry) {
    if (line.ends_with("\r\n")) {
        line.resize(line.size() - 2);
    } else if (line.ends_with('\n')) {
        line.pop_back();
    }
    std::array<std::string, 5> fields;
    for (size_t field = fields.size(); field-- > 0;) {
        const size_t comma = line.rfind(',');
        if (comma == std::string::npos) return false;
        fields[field] = line.substr(comma + 1);
        line.resize(comma);
    }
    int64_t vendorId = 0;
    int64_t deviceId = 0;
    if (!ParseWholeNumberText(fields[0], vendorId) || !ParseWholeNumberText(fields[1], deviceId))
        return false;
    // The rest after the prefix must be a plain name, so a path such as folder + "/../x.xml" is
    // refused although it starts with the folder.
    const std::string prefix = folder + "/";
    if (!line.starts_with(prefix) || !IsPlainFileName(line.substr(prefix.size())) || !IsIoddFileName(line)) {
        return false;
    }
    entry.path = line;
    entry.vendorId = static_cast<uint16_t>(static_cast<uint64_t>(vendorId));
    // FormatIndexLine writes the device id as a signed 32-bit number, so 4294967295 stands in the
    // index as -1. Going through uint64_t keeps the low 32 bits and gives 4294967295 again.
    entry.deviceId = static_cast<uint32_t>(static_cast<uint64_t>(deviceId));
    entry.version = fields[2];
    entry.fileTime = fields[3];
    entry.releaseDate = fields[4];
    return true;
}

// The error_code overload keeps a failed lookup from throwing in the middle of the erase. The
// result is always true and the caller does not use it.
bool ReadWriteIoddMapFile::RemoveMissingFiles() {
    std::erase_if(m_entries, [](const auto& entry) {
        std::error_code error;
        return !std::filesystem::exists(entry.first, error);
    });
    return true;
}

// Lists all names before it opens a file, so a listing error registers nothing and leaves the
// entries as they were read. Sorting makes the order of work and of the traces the same on each
// run.
bool ReadWriteIoddMapFile::ScanIoddFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) names.push_back(it->path().filename().string());
    }
    if (error) {
        DebugTrace("ReadWriteIoddMapFile::ScanIoddFolder(%d) %s: %s\r\n", __LINE__, folder.c_str(),
                   error.message().c_str());
        return false;
    }
    std::sort(names.begin(), names.end());
    bool ok = true;
    const std::string dashes(47, '-');
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        if (platform::IsDebugOutputOn()) platform::WriteDebugOutput(dashes + "\r\n" + path + "\r\n" + dashes + "\r\n");
        // Every file is registered, also after one that failed.
        if (!IsEntryCurrent(path)) ok = RegisterIoddFile(path) && ok;
    }
    // Must follow the loop: '-' sorts before '.', so "Dev-zh.xml" is met before the "Dev.xml" it
    // belongs to.
    SkipForeignFilesWithoutDevice();
    return ok;
}

// Compares full paths, which works because entries and scanned files share the same folder prefix.
// A language file whose IODD file is not registered is listed as skipped too.
void ReadWriteIoddMapFile::SkipForeignFilesWithoutDevice() {
    for (const std::string& path : m_withoutDevice) {
        const bool languageFile = std::any_of(m_entries.begin(), m_entries.end(), [&path](const auto& entry) {
            return IsLanguageFileOf(path, entry.first);
        });
        if (!languageFile) Skip(path, {IoddFileCheck::NoDeviceIdentity, {}});
    }
}

bool ReadWriteIoddMapFile::IsLanguageFileOf(const std::string& path, const std::string& ioddPath) {
    constexpr std::string_view kExtension = ".xml";
    if (!path.ends_with(kExtension) || !ioddPath.ends_with(kExtension)) return false;
    // For "Dev.xml" the stem is "Dev-", and "Dev-zh-CN.xml" leaves the language "zh-CN".
    // "Dev-.xml" has 8 characters, no more than stem and extension together, and is refused, so
    // the language below holds at least one character.
    const std::string stem = ioddPath.substr(0, ioddPath.size() - kExtension.size()) + "-";
    if (!path.starts_with(stem) || path.size() <= stem.size() + kExtension.size()) return false;
    const std::string_view language(path.data() + stem.size(), path.size() - stem.size() - kExtension.size());
    return std::all_of(language.begin(), language.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

// m_skipped gets the file at each synchronisation, since it is cleared before each scan.
// m_tracedSkipped is kept for the life of the object, and insert reports true only the first time.
void ReadWriteIoddMapFile::Skip(const std::string& path, const SkippedIoddFile& skipped) {
    m_skipped[path] = skipped;
    if (m_tracedSkipped.insert(path).second)
        DebugTrace("ReadWriteIoddMapFile::Skip(%d) %s cannot be registered: skipped\r\n", __LINE__, path.c_str());
}

// Only the last dot counts: "a.b.xml" passes and "a.xml.bak" does not.
bool ReadWriteIoddMapFile::IsIoddFileName(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && path.compare(dot, std::string::npos, ".xml") == 0;
}

// True means there is nothing to do, which is also the answer for pictures and other files without
// ".xml". The tests run from cheap to dear: the map, then the file time, and only then a parse.
bool ReadWriteIoddMapFile::IsEntryCurrent(const std::string& path) {
    if (!IsIoddFileName(path)) return true;
    const auto entry = m_entries.find(path);
    if (entry == m_entries.end()) return false;
    std::string fileTime;
    if (!FormatFileTime(path, fileTime) || fileTime != entry->second.fileTime) return false;
    std::string version;
    std::string releaseDate;
    // The time text holds whole seconds, so a file replaced within the same second, or by a copy
    // that keeps its time, shows up only by its version or release date.
    if (!ReadDocumentVersion(path, version, releaseDate)) return false;
    if (version == entry->second.version && releaseDate == entry->second.releaseDate) return true;
    m_entries.erase(entry);
    return false;
}

// Files an entry or puts it on one of the two lists, and returns true in every case, as a file
// that cannot be registered is no failure of the synchronisation.
bool ReadWriteIoddMapFile::RegisterIoddFile(const std::string& path) {
    IoddMapEntry entry;
    XmlParseError parseError;
    const IoddFileCheck check = CheckIoddFile(path, entry, &parseError);
    switch (check) {
        case IoddFileCheck::Indexable:
            m_entries[path] = entry;
            return true;
        case IoddFileCheck::NotIoddFileName:
            return true;
        case IoddFileCheck::NoDeviceIdentity:
            // Language files name no device; whether this is one is known once every file is read.
            m_withoutDevice.insert(path);
            return true;
        case IoddFileCheck::NotReadableXml:
        case IoddFileCheck::NotIndexable:
        // CheckIoddFile does not give this verdict, which IoddImport sets itself; it is listed to
        // keep the switch complete.
        case IoddFileCheck::NameTaken:
            break;
    }
    // A file the index cannot hold is left where it is and skipped, so that it fails no later
    // synchronisation.
    Skip(path, {check, parseError});
    return true;
}

// Works on a local entry, so the caller's stays untouched unless the verdict is Indexable.
// parseError is written only when the document does not load. The name is tested before the file
// is opened, so pictures cost no parse.
IoddFileCheck ReadWriteIoddMapFile::CheckIoddFile(const std::string& path, IoddMapEntry& entry,
                                                  XmlParseError* parseError) {
    if (!IsIoddFileName(path)) return IoddFileCheck::NotIoddFileName;
    // A line break in the path would split the index line in two.
    if (HoldsLineBreak(path)) {
        DebugTrace("ReadWriteIoddMapFile::CheckIoddFile(%d) a line break in the file name\r\n", __LINE__);
        return IoddFileCheck::NotIndexable;
    }
    IoddDocument document;
    if (!document.LoadFile(path)) {
        if (parseError != nullptr) *parseError = document.LastParseError();
        return IoddFileCheck::NotReadableXml;
    }
    IoddMapEntry checked;
    checked.path = path;
    if (!document.ReadDeviceIds(checked.vendorId, checked.deviceId)) return IoddFileCheck::NoDeviceIdentity;
    document.ReadDocumentInfo();
    const IoddFileInfo info = document.GetFilePath();
    checked.version = info.version;
    checked.releaseDate = info.releaseDate;
    if (!FormatFileTime(path, checked.fileTime)) return IoddFileCheck::NotReadableXml;
    // The index separates fields by commas and lines by CR LF, and reads the fields after the path
    // from the right: only the path may hold a comma.
    const std::string fields = checked.version + checked.releaseDate;
    // The size includes CR LF, so a line of 4095 bytes passes and one of 4096 does not. As 4095 is
    // below kLinePieceSize, ReadFileMap gets each line written here in one piece.
    if (fields.find_first_of(",\r\n") != std::string::npos ||
        FormatIndexLine(checked).size() > kLongestIndexLine) {
        DebugTrace("ReadWriteIoddMapFile::CheckIoddFile(%d) the index cannot hold the line of %s\r\n",
                   __LINE__, path.c_str());
        return IoddFileCheck::NotIndexable;
    }
    entry = checked;
    return IoddFileCheck::Indexable;
}

// When it returns false, version and releaseDate are left as they were.
bool ReadWriteIoddMapFile::ReadDocumentVersion(const std::string& path, std::string& version,
                                               std::string& releaseDate) {
    // The file is parsed and checked as a load would, but only DocumentInfo is taken from it: an
    // unchanged file costs a parse, not the element tree of the whole document.
    XmlElement info;
    if (!CXMLRW::ReadElement(path, "DocumentInfo", info)) return false;
    version = info.GetAttribute("version").second;
    releaseDate = info.GetAttribute("releaseDate").second;
    return true;
}

// The text is compared as a whole with the one in the index, so its format must not change
// lightly: any difference makes every file count as changed. The same happens after a change of
// time zone, as the time is local.
bool ReadWriteIoddMapFile::FormatFileTime(const std::string& path, std::string& text) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    std::tm local{};
    if (localtime_r(&status.st_mtime, &local) == nullptr) return false;
    std::array<char, 64> buffer{};
    // tm_year counts from 1900 and tm_mon from 0, so 99 and 11 become "1999/12".
    std::snprintf(buffer.data(), buffer.size(), "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    text = buffer.data();
    return true;
}

// The order of the fields must match ParseIndexLine, which takes them by position from the right.
std::string ReadWriteIoddMapFile::FormatIndexLine(const IoddMapEntry& entry) {
    return entry.path + "," + std::to_string(entry.vendorId) + "," +
           std::to_string(static_cast<int32_t>(entry.deviceId)) + "," + entry.version + "," + entry.fileTime +
           "," + entry.releaseDate + "\r\n";
}

// Rewrites the whole index in path order. When it cannot be opened there is only a trace:
// m_entries stays usable in memory and the result of the synchronisation does not change.
void ReadWriteIoddMapFile::WriteFileMap(const std::string& indexPath) {
    if (!OpenSpecifiedReWriteFile(indexPath)) {
        DebugTrace("%s(%d)\r\n", "ReadWriteIoddMapFile::WriteFileMap", __LINE__);
        return;
    }
    // The line goes through "%s" because a path may hold a '%', which would be read as a format.
    for (const auto& [path, entry] : m_entries) WriteFileTextA("%s", FormatIndexLine(entry).c_str());
    CloseFile();
}

// Goes through the entries in path order, so the first path wins when two files describe the same
// device. A single id of 0 is still looked up; path is untouched when nothing is found.
bool ReadWriteIoddMapFile::FindFileByIds(uint16_t vendorId, uint32_t deviceId, std::string& path) const {
    // Ids 0 are a port without a device.
    if (vendorId == 0 && deviceId == 0) return false;
    for (const auto& [entryPath, entry] : m_entries) {
        if (entry.deviceId == deviceId && entry.vendorId == vendorId) {
            path = entryPath;
            return true;
        }
    }
    return false;
}
