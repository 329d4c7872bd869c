#pragma once

#include <QString>

#include "ui/framework/runs/FileChooserIF.h"

class QFileDialog;

// The Open, Save and folder dialogs of Qt: an opened file or folder must exist, a saved file's
// folder must. Each opens in the folder last used in any of them, at first in the user's
// documents, never in the folder the program was started from.
class CQtFileChooser : public FileChooserIF {
public:
    QString ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) override;
    QString ChooseSaveFile(QWidget* owner, const QString& defaultPath, const QString& filter,
                           const QString& defaultExtension, bool confirmOverwrite) override;
    QString ChooseFolder(QWidget* owner, const QString& startFolder) override;

    // Where the next dialog opens.
    QString StartFolder() const;

private:
    QString Run(QFileDialog* created);

    QString m_lastFolder;
};
