#pragma once

#include <QString>

class QWidget;

// The Open and Save file dialogs. The program uses Qt's; tests install a fake with SetCurrent.
class FileChooserIF {
public:
    // The chosen existing file, or a null text when the user cancelled.
    virtual QString ChooseOpenFile(QWidget* owner, const QString& filter,
                                   const QString& defaultExtension) = 0;
    // The path to save to, starting at defaultPath (folder and file name); an existing file is
    // only taken once the user agreed to replace it. A null text when the user cancelled.
    virtual QString ChooseSaveFile(QWidget* owner, const QString& filter, const QString& defaultExtension,
                                   const QString& defaultPath) = 0;

    // The installed chooser: the one last set, else Qt's.
    static FileChooserIF& Current();
    // nullptr goes back to Qt's.
    static void SetCurrent(FileChooserIF* chooser);

protected:
    ~FileChooserIF() = default;
};
