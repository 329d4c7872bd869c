#pragma once

#include <set>
#include <string>
#include <vector>

#include "iodd/store/IoddFileCheck.h"

// A file of the chosen folder that was not copied into the IODD store, and why.
struct RefusedIoddFile {
    std::string name;
    IoddFileCheck reason;
};

// Copies into the IODD store the files of a chosen folder that the store can use: the IODD files
// its index can hold, and the pictures that such a file names (the device symbol and icon, the
// vendor logo, the connection symbol). Every other file is refused and named, so that the store
// never holds a file its index cannot take. A name the store already holds is never overwritten;
// the store's file of that name then stands for the folder's (its pictures are still copied).
class IoddImport {
public:
    // False when the folder cannot be listed or a copy fails; a failed copy leaves nothing behind.
    bool Run(const std::string& sourceFolder, const std::string& storeFolder);

    // In name order.
    const std::vector<RefusedIoddFile>& Refused() const { return m_refused; }
    // The IODD files of the folder that the store holds after the run, copied now or before.
    size_t IoddFileCount() const { return m_nIoddFiles; }

private:
    struct Candidate {
        std::string name;
        IoddFileCheck check;
    };
    bool ListFiles(const std::string& sourceFolder, std::vector<std::string>& names);
    // The file's verdict; an IODD file's pictures join m_pictures.
    IoddFileCheck CheckFile(const std::string& path);
    static bool CopyFile(const std::string& from, const std::string& to);
    // The plain file names of the pictures the file names.
    static std::set<std::string> ReadPictureNames(const std::string& path);

    std::vector<RefusedIoddFile> m_refused;
    std::set<std::string> m_pictures;
    size_t m_nIoddFiles = 0;
};
