#include "app/CreateDebugFile.h"

#include "comm/serial/trace/DebugFile.h"
#include "ui/dialogs/FileNotCreatedBox.h"

bool CreateDebugFile(const std::string& fileName) {
    DebugFile& file = DebugFile::GetInstance();
    if (file.Create(fileName, true)) return true;
    // Without this the trace would keep trying the failed file and report every line.
    file.SetHandle(DebugFile::kNoFile);
    ShowFileNotCreatedBox();
    return false;
}
