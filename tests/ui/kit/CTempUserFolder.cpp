#include "ui/kit/CTempUserFolder.h"

#include <cstdlib>

#include "platform/UserDataFolder.h"

CTempUserFolder::CTempUserFolder()
    : m_bHadValue(qEnvironmentVariableIsSet("XDG_DATA_HOME")), m_previous(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
}

CTempUserFolder::~CTempUserFolder() {
    if (m_bHadValue)
        qputenv("XDG_DATA_HOME", m_previous);
    else
        qunsetenv("XDG_DATA_HOME");
}

std::string CTempUserFolder::DataHome() const { return m_dir.path().toStdString(); }

std::string CTempUserFolder::UserFolder() const { return platform::UserDataFolder(); }
