/*
 * Imports in two passes. The first walks the folder's tree in path order and checks each file name
 * once, while the indexable IODD files fill m_pictures and m_ioddNames. The second copies the
 * candidates that those sets or their own verdict admit and puts the others in m_refused. The
 * results are cleared when a run starts, so one object can run again. A failed listing or copy
 * ends the run at once, and files copied before the failure stay in the store.
 */
#include "iodd/store/IoddImport.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "comm/serial/trace/DebugTrace.h"
#include "iodd/store/ReadWriteIoddMapFile.h"
#include "iodd/store/UnknownDatatypeVariables.h"
#include "iodd/xml/CXMLRW.h"

namespace {

namespace fs = std::filesystem;

// The attributes that name a picture of the device, wherever they stand.
constexpr const char* kPictureAttributes[] = {"deviceSymbol", "deviceIcon", "connectionSymbol"};

// A name that stays inside the folder: no '/', not "." or "..".
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Walks the whole element tree, parents before children. The set drops repeats, so a logo named by
// several devices counts once. A value with a folder part, such as "img/logo.png", is left out
// because the store is one flat folder.
void CollectPictureNames(const XmlElement& element, std::set<std::string>& names) {
    for (const XmlAttributePair& attribute : element.attributes) {
        const bool picture = std::any_of(std::begin(kPictureAttributes), std::end(kPictureAttributes),
                                         [&](const char* name) { return attribute.first == name; }) ||
                             (element.name == "VendorLogo" && attribute.first == "name");
        if (picture && IsPlainFileName(attribute.second)) names.insert(attribute.second);
    }
    for (const XmlElement& child : element.children) CollectPictureNames(child, names);
}

// Looks at the entry itself and not at what a link points to: a dangling link in the store also
// holds its name, so no copy is written through it.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

bool IoddImport::Run(const std::string& sourceFolder, const std::string& storeFolder) {
    m_refused.clear();
    m_unknownDatatypes.clear();
    m_pictures.clear();
    m_ioddNames.clear();
    m_nIoddFiles = 0;
    m_nXmlFiles = 0;
    m_storeFolder = storeFolder;
    std::vector<std::string> relativePaths;
    if (!ListFiles(sourceFolder, relativePaths)) return false;
    // First every IODD file, so that the pictures and language files they name are known before
    // any file is copied.
    std::vector<Candidate> candidates;
    // File names met so far, without their folders. With "a/x.xml" and "b/x.xml" the path order
    // makes "a/x.xml" the one checked, and "b/x.xml" becomes NameTaken even if the first turns out
    // not to be indexable.
    std::set<std::string> names;
    for (const std::string& relative : relativePaths) {
        const std::string name = fs::path(relative).filename().string();
        // Counted before the test for a taken name, so this is the number of ".xml" files in the
        // tree, repeats included.
        if (ReadWriteIoddMapFile::IsIoddFileName(name)) ++m_nXmlFiles;
        if (!names.insert(name).second) {
            candidates.push_back({relative, name, IoddFileCheck::NameTaken, {}});
            continue;
        }
        const fs::path target = fs::path(storeFolder) / name;
        // The store's file of that name is the one that counts: it is never overwritten.
        const bool held = Exists(target);
        XmlParseError parseError;
        // For a held name the store's copy is read, so the pictures and language files admitted
        // are those that fit the file the store really uses.
        const IoddFileCheck check =
            CheckFile(held ? target.string() : sourceFolder + "/" + relative, name, parseError);
        if (check == IoddFileCheck::Indexable) ++m_nIoddFiles;
        // A held file is neither copied nor refused, so it leaves no trace in the second pass.
        if (!held) candidates.push_back({relative, name, check, parseError});
    }
    for (const Candidate& candidate : candidates) {
        if (!IsWanted(candidate)) {
            DebugTrace("IoddImport::Run(%d) not copied: %s\r\n", __LINE__, candidate.relativePath.c_str());
            m_refused.push_back({candidate.relativePath, candidate.check, candidate.parseError});
            continue;
        }
        if (!CopyFile(sourceFolder + "/" + candidate.relativePath, storeFolder + "/" + candidate.name))
            return false;
    }
    return true;
}

// Needs the finished first pass, since pictures and language files are judged by the names it
// gathered. The switch has no default, so that a compiler that checks enum switches can point here
// when a verdict is added.
bool IoddImport::IsWanted(const Candidate& candidate) const {
    switch (candidate.check) {
        case IoddFileCheck::Indexable:
            return true;
        case IoddFileCheck::NotIoddFileName:
            return m_pictures.count(candidate.name) > 0;
        case IoddFileCheck::NoDeviceIdentity:
            return IsLanguageFileOfIodd(candidate.name);
        case IoddFileCheck::NotReadableXml:
        case IoddFileCheck::NotIndexable:
        case IoddFileCheck::NameTaken:
            break;
    }
    return false;
}

bool IoddImport::IsLanguageFileOfIodd(const std::string& name) const {
    // The language may hold a region ("-zh-CN"): the IODD file's name may end at any '-'.
    for (size_t dash = name.find('-'); dash != std::string::npos; dash = name.find('-', dash + 1)) {
        // "Dev-1-zh.xml" is tried as a language file of "Dev.xml" and then of "Dev-1.xml"; the
        // first of these that is a known IODD file settles it.
        const std::string ioddName = name.substr(0, dash) + ".xml";
        if (!ReadWriteIoddMapFile::IsLanguageFileOf(name, ioddName)) continue;
        if (m_ioddNames.count(ioddName) > 0) return true;
        // An IODD file that lies only in the store is not in m_ioddNames, so it is checked on
        // disk. This lets a folder with nothing but language files add them to a device imported
        // earlier.
        IoddMapEntry entry;
        const std::string held = m_storeFolder + "/" + ioddName;
        if (Exists(held) && ReadWriteIoddMapFile::CheckIoddFile(held, entry) == IoddFileCheck::Indexable) return true;
    }
    return false;
}

// Linked folders are neither listed nor entered: is_directory follows the link, while the iterator
// by default does not. An error on the way ends the loop and fails the whole listing, so no run
// works on half a tree.
bool IoddImport::ListFiles(const std::string& sourceFolder, std::vector<std::string>& relativePaths) {
    std::error_code error;
    const fs::path root(sourceFolder);
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code typeError;
        if (!entry->is_directory(typeError))
            relativePaths.push_back(entry->path().lexically_relative(root).generic_string());
    }
    if (error) {
        DebugTrace("IoddImport::ListFiles(%d) %s: %s\r\n", __LINE__, sourceFolder.c_str(),
                   error.message().c_str());
        return false;
    }
    // Directory order is unspecified; sorting makes the choice between files of one name
    // repeatable.
    std::sort(relativePaths.begin(), relativePaths.end());
    return true;
}

IoddFileCheck IoddImport::CheckFile(const std::string& path, const std::string& name,
                                    XmlParseError& parseError) {
    IoddMapEntry entry;
    const IoddFileCheck check = ReadWriteIoddMapFile::CheckIoddFile(path, entry, &parseError);
    if (check == IoddFileCheck::Indexable) {
        ReadContents(path, name);
        m_ioddNames.insert(name);
    }
    return check;
}

bool IoddImport::CopyFile(const std::string& from, const std::string& to) {
    DebugTrace("%s\r\n%s\r\n%s\r\n", std::string(40, '-').c_str(), from.c_str(),
               std::string(40, '-').c_str());
    std::error_code error;
    if (fs::copy_file(from, to, fs::copy_options::none, error)) return true;
    DebugTrace("IoddImport::CopyFile(%d) %s: %s\r\n", __LINE__, from.c_str(), error.message().c_str());
    // A copy cut short must not stay in the store.
    std::error_code removeError;
    // With file_exists the target belongs to someone else and must stay; after other errors a
    // regular file there is taken for the partial copy.
    if (error != std::errc::file_exists && fs::is_regular_file(fs::symlink_status(to, removeError)))
        fs::remove(to, removeError);
    return false;
}

// Parses the file again for its element tree, as the check hands back only the index entry. When
// this load fails, the file keeps its verdict but adds no pictures or variables.
void IoddImport::ReadContents(const std::string& path, const std::string& name) {
    CXMLRW file;
    if (!file.LoadFile(path)) return;
    CollectPictureNames(file.GetRoot(), m_pictures);
    std::vector<std::string> variables = UnknownDatatypeVariables::NamesIn(file.GetRoot());
    if (variables.empty()) return;
    DebugTrace("IoddImport::ReadContents(%d) %s: %zu variables of an unknown datatype\r\n", __LINE__, name.c_str(),
               variables.size());
    m_unknownDatatypes.push_back({name, std::move(variables)});
}
