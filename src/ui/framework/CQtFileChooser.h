#pragma once

#include "ui/framework/FileChooserIF.h"

class QFileDialog;

// The file dialogs of Qt: an opened file must exist, a saved one's folder must.
class CQtFileChooser : public FileChooserIF {
public:
    QString ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) override;
    QString ChooseSaveFile(QWidget* owner, const QString& filter, const QString& defaultExtension,
                           const QString& defaultPath) override;

private:
    static QString Run(QFileDialog& dialog, const QString& defaultExtension);
};
