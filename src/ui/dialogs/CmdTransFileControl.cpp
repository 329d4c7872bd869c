/*
 * Passes the trace window's calls on to the single CmdTransFile instance, so every caller acts on
 * the same file and switch; a failed open also shows a box.
 */
#include "ui/dialogs/CmdTransFileControl.h"

#include <QFile>

#include "comm/serial/trace/CmdTransFile.h"
#include "ui/dialogs/FileNotCreatedBox.h"

bool OpenTraceFile(const QString& fileName) {
    if (CmdTransFile::GetInstance().OpenFile(QFile::encodeName(fileName).toStdString())) return true;
    ShowFileNotCreatedBox();
    return false;
}

void CloseTraceFile() {
    CmdTransFile::GetInstance().CloseFile();
}

bool IsTraceFileOpen() {
    return CmdTransFile::GetInstance().IsOpen();
}

void SetTraceEnabled(uint8_t enabled) {
    CmdTransFile::GetInstance().SetEnabled(enabled != 0);
}
