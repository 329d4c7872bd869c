#pragma once

#include "ui/framework/FileChooserIF.h"

class QFileDialog;

// The Open, Save and folder dialogs of Qt: an opened file or folder must exist, a saved file's
// folder must.
class CQtFileChooser : public FileChooserIF {
public:
    QString ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) override;
    QString ChooseSaveFile(QWidget* owner, const QString& defaultPath, const QString& filter,
                           const QString& defaultExtension, bool confirmOverwrite) override;
    QString ChooseFolder(QWidget* owner, const QString& startFolder) override;

private:
    static QString Run(QFileDialog& dialog);
};
