#pragma once

#include <QString>

// Shows a file's folder in the desktop's file manager. The program uses Qt's desktop services;
// tests install a fake with SetCurrent.
class FolderOpenerIF {
public:
    // The path goes on as one argument: no command line and no shell ever sees it.
    virtual void OpenFolderOf(const QString& filePath) = 0;

    // The installed opener: the one last set, else the desktop's.
    static FolderOpenerIF& Current();
    // nullptr goes back to the desktop's.
    static void SetCurrent(FolderOpenerIF* opener);

protected:
    ~FolderOpenerIF() = default;
};
