#include "ui/framework/runs/CQtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include "comm/serial/trace/DebugTrace.h"
#include "ui/framework/runs/COpenRuns.h"

QString CQtFileChooser::ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) {
    auto* dialog = new QFileDialog(owner, QString(), StartFolder(), filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setDefaultSuffix(defaultExtension);
    return Run(dialog);
}

QString CQtFileChooser::ChooseSaveFile(QWidget* owner, const QString& defaultPath, const QString& filter,
                                       const QString& defaultExtension, bool confirmOverwrite) {
    // A bare name is offered in the start folder.
    const QString path =
        QFileInfo(defaultPath).isRelative() ? QDir(StartFolder()).filePath(defaultPath) : defaultPath;
    auto* dialog = new QFileDialog(owner, QString(), path, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(defaultExtension);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    return Run(dialog);
}

QString CQtFileChooser::ChooseFolder(QWidget* owner, const QString& startFolder) {
    auto* dialog = new QFileDialog(owner, QString(), startFolder.isEmpty() ? StartFolder() : startFolder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return Run(dialog);
}

QString CQtFileChooser::StartFolder() const {
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir()) return m_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// On the heap and registered as a run over its owner, as a box is: a window that goes while the
// dialog is open closes it as Cancel, and the dialog goes with that window.
QString CQtFileChooser::Run(QFileDialog* created) {
    const QPointer<QFileDialog> dialog = created;
    dialog->setWindowModality(Qt::ApplicationModal);
    int result = QDialog::Rejected;
    {
        const COpenRuns::Scope run(dialog, dialog->parentWidget());
        result = dialog->exec();
    }
    if (dialog.isNull()) {
        DebugTrace("CQtFileChooser::Run(%d) the chooser's owner window went while it was open; cancelled\r\n",
                   __LINE__);
        return QString();
    }
    // A run closed because its owner went ends as Cancel.
    const QStringList files = dialog->selectedFiles();
    const bool folders = dialog->fileMode() == QFileDialog::Directory;
    delete dialog.data();
    if (result != QDialog::Accepted || files.isEmpty()) return QString();
    const QString chosen = files.constFirst();
    const QFileInfo info(chosen);
    m_lastFolder = folders ? info.absoluteFilePath() : info.absolutePath();
    return chosen;
}
