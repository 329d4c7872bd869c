/*
 * Passes the absolute path of the file's folder to the desktop as a local URL.
 */
#include "ui/framework/CDesktopFolderOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void CDesktopFolderOpener::OpenFolderOf(const QString& filePath) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}
