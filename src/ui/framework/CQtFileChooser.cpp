/*
 * Runs Qt's file dialogs modally and returns the chosen path, or a null string when the user
 * cancels. The three Choose methods only set up the dialog; Run executes it and remembers the
 * folder of an accepted choice, from which StartFolder opens the next dialog.
 */
#include "ui/framework/CQtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

QString CQtFileChooser::ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) {
    QFileDialog dialog(owner, QString(), StartFolder(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(defaultExtension);
    return Run(dialog);
}

QString CQtFileChooser::ChooseSaveFile(QWidget* owner, const QString& defaultPath, const QString& filter,
                                       const QString& defaultExtension, bool confirmOverwrite) {
    // A bare name is offered in the start folder.
    const QString path =
        QFileInfo(defaultPath).isRelative() ? QDir(StartFolder()).filePath(defaultPath) : defaultPath;
    QFileDialog dialog(owner, QString(), path, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultExtension);
    // Qt's option is the negative one, hence the inversion: confirmOverwrite true leaves Qt's own
    // question on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    return Run(dialog);
}

QString CQtFileChooser::ChooseFolder(QWidget* owner, const QString& startFolder) {
    QFileDialog dialog(owner, QString(), startFolder.isEmpty() ? StartFolder() : startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return Run(dialog);
}

QString CQtFileChooser::StartFolder() const {
    // The remembered folder may have been deleted or unplugged since, so it is checked on each use
    // before the documents folder and then the home folder are tried.
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir()) return m_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString CQtFileChooser::Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    const QFileInfo info(chosen);
    // A chosen folder is remembered itself, a file by its parent: /a/b/x.cnf leaves /a/b.
    m_lastFolder = dialog.fileMode() == QFileDialog::Directory ? info.absoluteFilePath() : info.absolutePath();
    return chosen;
}
