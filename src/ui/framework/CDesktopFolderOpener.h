#pragma once

#include "ui/framework/FolderOpenerIF.h"

// Opens the file's folder through Qt's desktop services.
class CDesktopFolderOpener : public FolderOpenerIF {
public:
    void OpenFolderOf(const QString& filePath) override;
};
