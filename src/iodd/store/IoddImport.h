#pragma once

#include <set>
#include <string>
#include <vector>

#include "iodd/store/IoddFileCheck.h"
#include "iodd/xml/XmlParseError.h"

// A file of the chosen folder that was not copied into the IODD store, and why. Its name is its
// path below the chosen folder; parseError names the fault of a file that is not XML.
struct RefusedIoddFile {
    std::string name;
    IoddFileCheck reason;
    XmlParseError parseError;
};

// An IODD file the store holds after the run with variables of a datatype the program does not
// know (UnknownDatatypeVariables), by their names.
struct UnknownDatatypeFile {
    std::string name;
    std::vector<std::string> variables;
};

// Copies into the IODD store the files of a chosen folder and of all its sub-folders that the store
// can use: the IODD files its index can hold, their language files (the IODD file's name with "-"
// and a language before ".xml") and the pictures that such a file names (the device symbol and
// icon, the vendor logo, the connection symbol). The store is one folder: each file goes in under
// its own name, and of several files of one name the first in path order is the one taken. Every
// other file is refused and named, so that the store never holds a file its index cannot take. A
// name the store already holds is never overwritten; the store's file of that name then stands for
// the folder's (its pictures and language files are still copied).
class IoddImport {
public:
    // False when the folder cannot be listed or a copy fails; a failed copy leaves nothing behind.
    bool Run(const std::string& sourceFolder, const std::string& storeFolder);

    // In path order.
    const std::vector<RefusedIoddFile>& Refused() const { return m_refused; }
    // The IODD files of the folder that the store holds after the run, copied now or before.
    size_t IoddFileCount() const { return m_nIoddFiles; }
    // In path order.
    const std::vector<UnknownDatatypeFile>& UnknownDatatypes() const { return m_unknownDatatypes; }
    // The folder and its sub-folders hold no file named as an IODD file (".xml") at all.
    bool FoundNoXmlFile() const { return m_nXmlFiles == 0; }

private:
    struct Candidate {
        std::string relativePath;
        std::string name;
        IoddFileCheck check;
        XmlParseError parseError;
    };
    // The files of the folder's tree by their path below it, in path order.
    bool ListFiles(const std::string& sourceFolder, std::vector<std::string>& relativePaths);
    // The file's verdict, with the parser's fault of a file that is not XML; an IODD file's
    // pictures join m_pictures and its name m_ioddNames.
    IoddFileCheck CheckFile(const std::string& path, const std::string& name, XmlParseError& parseError);
    bool IsWanted(const Candidate& candidate) const;
    // A file that names no device and whose name is the name of an IODD file of the run or of the
    // store with "-" and a language before ".xml".
    bool IsLanguageFileOfIodd(const std::string& name) const;
    static bool CopyFile(const std::string& from, const std::string& to);
    // The plain file names of the pictures the IODD file names join m_pictures, and its variables
    // of an unknown datatype m_unknownDatatypes.
    void ReadContents(const std::string& path, const std::string& name);

    std::vector<RefusedIoddFile> m_refused;
    std::vector<UnknownDatatypeFile> m_unknownDatatypes;
    std::set<std::string> m_pictures;
    std::set<std::string> m_ioddNames;
    std::string m_storeFolder;
    size_t m_nIoddFiles = 0;
    size_t m_nXmlFiles = 0;
};
