#include "ui/framework/CQtFileChooser.h"

#include <QFileDialog>

QString CQtFileChooser::ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) {
    QFileDialog dialog(owner, QString(), QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(defaultExtension);
    return Run(dialog);
}

QString CQtFileChooser::ChooseSaveFile(QWidget* owner, const QString& defaultPath, const QString& filter,
                                       const QString& defaultExtension, bool confirmOverwrite) {
    QFileDialog dialog(owner, QString(), defaultPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultExtension);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    return Run(dialog);
}

QString CQtFileChooser::ChooseFolder(QWidget* owner, const QString& startFolder) {
    QFileDialog dialog(owner, QString(), startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return Run(dialog);
}

QString CQtFileChooser::Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}
