#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "comm/serial/trace/ControlFile.h"
#include "iodd/store/IoddFileCheck.h"
#include "iodd/store/IoddMapEntry.h"
#include "iodd/xml/XmlParseError.h"

// Why a file of the store was skipped; parseError names the fault of a file that is not XML.
struct SkippedIoddFile {
    IoddFileCheck reason;
    XmlParseError parseError;
};

// The store of registered IODD files: the folder "iodd_ksvtools" in the per-user folder (else next
// to the program) and its index "iodd_map.txt", one line per IODD XML file with its vendor id,
// device id, DocumentInfo version, last-write time and release date. A file is parsed again only
// when it is new or changed. Index lines are trusted no further than the store folder: a line
// whose path lies outside it, or that does not read, is skipped.
class ReadWriteIoddMapFile : public ControlFile {
public:
    // Chooses the store folder and creates it, with every folder above it, when missing; folder gets
    // its path without a trailing '/'.
    bool EnsureIoddFolder(std::string& folder);
    // Reads the index, drops deleted files, registers new and changed ones and writes the index
    // back. A file of the folder that the index cannot hold (one an earlier version copied in, say)
    // is skipped and listed in SkippedFiles: true unless the folder cannot be listed.
    bool SyncIoddMap();
    // The first registered file, in path order, of the two ids.
    bool FindFileByIds(uint16_t vendorId, uint32_t deviceId, std::string& path) const;

    const std::map<std::string, IoddMapEntry>& GetEntries() const { return m_entries; }
    // The files the last synchronisation skipped, by path, with the reason.
    const std::map<std::string, SkippedIoddFile>& SkippedFiles() const { return m_skipped; }

    // Whether the file, under its own path, is an IODD file the index can hold; when it is,
    // entry gets its index entry. parseError, when given, gets the parser's fault of a file that
    // is not XML.
    static IoddFileCheck CheckIoddFile(const std::string& path, IoddMapEntry& entry,
                                       XmlParseError* parseError = nullptr);
    // The name ends in ".xml" (case-sensitive).
    static bool IsIoddFileName(const std::string& path);
    // The path is the IODD file's language file: its path with "-" and a language (letters,
    // digits and '-', as in "zh" or "zh-CN") before ".xml".
    static bool IsLanguageFileOf(const std::string& path, const std::string& ioddPath);

    static constexpr const char* kFolderName = "iodd_ksvtools";
    static constexpr const char* kIndexFileName = "iodd_map.txt";

private:
    void ReadFileMap(const std::string& indexPath, const std::string& folder);
    bool RemoveMissingFiles();
    bool ScanIoddFolder(const std::string& folder);
    // The files that name no device and are no language file of a registered one are skipped.
    void SkipForeignFilesWithoutDevice();
    void WriteFileMap(const std::string& indexPath);
    bool IsEntryCurrent(const std::string& path);
    bool RegisterIoddFile(const std::string& path);
    static bool FormatFileTime(const std::string& path, std::string& text);
    static bool ReadDocumentVersion(const std::string& path, std::string& version, std::string& releaseDate);
    // The index line of an entry, CR LF included.
    static std::string FormatIndexLine(const IoddMapEntry& entry);
    // The six fields of a line, the five after the path read from the right so that a path may
    // hold commas; false for a line that does not read or names no IODD file of the folder.
    static bool ParseIndexLine(std::string line, const std::string& folder, IoddMapEntry& entry);

    std::map<std::string, IoddMapEntry> m_entries;
    void Skip(const std::string& path, const SkippedIoddFile& skipped);

    std::map<std::string, SkippedIoddFile> m_skipped;
    // The files of the running synchronisation that name no device.
    std::set<std::string> m_withoutDevice;
    // The skipped files already traced: each is traced once, not at every synchronisation.
    std::set<std::string> m_tracedSkipped;
};
