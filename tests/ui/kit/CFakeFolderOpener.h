#pragma once

#include <QStringList>

#include "ui/framework/FolderOpenerIF.h"

// Stands in for the desktop's file manager while it lives and records every path it was given.
class CFakeFolderOpener : public FolderOpenerIF {
public:
    CFakeFolderOpener() { SetCurrent(this); }
    ~CFakeFolderOpener() { SetCurrent(nullptr); }

    void OpenFolderOf(const QString& filePath) override { m_paths << filePath; }
    const QStringList& Paths() const { return m_paths; }

private:
    QStringList m_paths;
};
