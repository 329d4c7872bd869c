#pragma once

#include "ui/framework/FileChooserIF.h"

// The Open and folder dialogs of Qt: the file or folder must exist.
class CQtFileChooser : public FileChooserIF {
public:
    QString ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) override;
    QString ChooseFolder(QWidget* owner, const QString& startFolder) override;
};
