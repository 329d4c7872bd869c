#pragma once

#include "ui/framework/FileChooserIF.h"

// The Open and Save dialogs of Qt: an opened file must exist, a saved one's folder must.
class CQtFileChooser : public FileChooserIF {
public:
    QString ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) override;
    QString ChooseSaveFile(QWidget* owner, const QString& defaultPath, const QString& filter,
                           const QString& defaultExtension, bool confirmOverwrite) override;
};
