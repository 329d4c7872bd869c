#include "iodd/store/IoddImport.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "comm/serial/trace/DebugTrace.h"
#include "iodd/store/ReadWriteIoddMapFile.h"
#include "iodd/xml/CXMLRW.h"

namespace {

namespace fs = std::filesystem;

// The attributes that name a picture of the device, wherever they stand.
constexpr const char* kPictureAttributes[] = {"deviceSymbol", "deviceIcon", "connectionSymbol"};

// A name that stays inside the folder: no '/', not "." or "..".
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

void CollectPictureNames(const XmlElement& element, std::set<std::string>& names) {
    for (const XmlAttributePair& attribute : element.attributes) {
        const bool picture = std::any_of(std::begin(kPictureAttributes), std::end(kPictureAttributes),
                                         [&](const char* name) { return attribute.first == name; }) ||
                             (element.name == "VendorLogo" && attribute.first == "name");
        if (picture && IsPlainFileName(attribute.second)) names.insert(attribute.second);
    }
    for (const XmlElement& child : element.children) CollectPictureNames(child, names);
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

bool IoddImport::Run(const std::string& sourceFolder, const std::string& storeFolder) {
    m_refused.clear();
    m_pictures.clear();
    m_nIoddFiles = 0;
    std::vector<std::string> names;
    if (!ListFiles(sourceFolder, names)) return false;
    // First every IODD file, so that the pictures they name are known before any file is copied.
    std::vector<Candidate> candidates;
    for (const std::string& name : names) {
        const fs::path target = fs::path(storeFolder) / name;
        // The store's file of that name is the one that counts: it is never overwritten.
        const bool held = Exists(target);
        const IoddFileCheck check = CheckFile(held ? target.string() : sourceFolder + "/" + name);
        if (check == IoddFileCheck::Indexable) ++m_nIoddFiles;
        if (!held) candidates.push_back({name, check});
    }
    for (const Candidate& candidate : candidates) {
        const bool wanted =
            candidate.check == IoddFileCheck::Indexable ||
            (candidate.check == IoddFileCheck::NotIoddFileName && m_pictures.count(candidate.name) > 0);
        if (!wanted) {
            DebugTrace("IoddImport::Run(%d) not copied: %s\r\n", __LINE__, candidate.name.c_str());
            m_refused.push_back({candidate.name, candidate.check});
            continue;
        }
        if (!CopyFile(sourceFolder + "/" + candidate.name, storeFolder + "/" + candidate.name)) return false;
    }
    return true;
}

bool IoddImport::ListFiles(const std::string& sourceFolder, std::vector<std::string>& names) {
    std::error_code error;
    for (fs::directory_iterator entry(sourceFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code typeError;
        if (!entry->is_directory(typeError)) names.push_back(entry->path().filename().string());
    }
    if (error) {
        DebugTrace("IoddImport::ListFiles(%d) %s: %s\r\n", __LINE__, sourceFolder.c_str(),
                   error.message().c_str());
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

IoddFileCheck IoddImport::CheckFile(const std::string& path) {
    IoddMapEntry entry;
    const IoddFileCheck check = ReadWriteIoddMapFile::CheckIoddFile(path, entry);
    if (check == IoddFileCheck::Indexable) m_pictures.merge(ReadPictureNames(path));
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
    if (error != std::errc::file_exists && fs::is_regular_file(fs::symlink_status(to, removeError)))
        fs::remove(to, removeError);
    return false;
}

std::set<std::string> IoddImport::ReadPictureNames(const std::string& path) {
    std::set<std::string> names;
    CXMLRW file;
    if (file.LoadFile(path)) CollectPictureNames(file.GetRoot(), names);
    return names;
}
