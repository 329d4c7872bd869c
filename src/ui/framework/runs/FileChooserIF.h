#pragma once

#include <QString>

class QWidget;

// The Open file, Save file and choose-folder dialogs. The program uses Qt's; tests install a fake
// with SetCurrent.
class FileChooserIF {
public:
    // The chosen existing file, or a null text when the user cancelled.
    virtual QString ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) = 0;
    // The file to write, starting from defaultPath (a name, or a folder and name), in an existing
    // folder; confirmOverwrite asks before an existing file is chosen. A null text on Cancel.
    virtual QString ChooseSaveFile(QWidget* owner, const QString& defaultPath, const QString& filter,
                                   const QString& defaultExtension, bool confirmOverwrite) = 0;
    // The chosen existing folder, opened first at startFolder, or a null text when the user
    // cancelled.
    virtual QString ChooseFolder(QWidget* owner, const QString& startFolder) = 0;

    // The installed chooser: the one last set, else Qt's.
    static FileChooserIF& Current();
    // nullptr goes back to Qt's.
    static void SetCurrent(FileChooserIF* chooser);

protected:
    ~FileChooserIF() = default;
};
