/*
 * Runs a modal message box with a null parent, so callers need no dialog.
 */
#include "ui/dialogs/FileNotCreatedBox.h"

#include <QString>

#include "ui/framework/runs/CMsgBox.h"

void ShowFileNotCreatedBox() {
    CMsgBox::Run(nullptr, QStringLiteral("エラー"), QStringLiteral("ファイルを作成できませんでした"), 0);
}
