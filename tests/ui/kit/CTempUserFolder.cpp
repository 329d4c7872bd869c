/*
 * Points two environment variables into a temporary folder for the object's lifetime, noting for
 * each whether it was set at all, so that an unset one is unset again and not left empty.
 */
#include "ui/kit/CTempUserFolder.h"

#include <QDir>
#include <QFile>

#include "platform/UserDataFolder.h"

CTempUserFolder::CTempUserFolder() {
    Set("XDG_DATA_HOME", m_dir.path());
    // Qt warns of a runtime folder that others may read.
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Set("XDG_RUNTIME_DIR", runtime);
}

CTempUserFolder::~CTempUserFolder() {
    for (const auto& [name, previous] : m_previous) {
        if (previous.first)
            qputenv(name, previous.second);
        else
            qunsetenv(name);
    }
}

void CTempUserFolder::Set(const char* name, const QString& value) {
    // Saved before the overwrite. The name is kept as a bare pointer, so it must outlive this
    // object, as string literals do.
    m_previous.push_back({name, {qEnvironmentVariableIsSet(name), qgetenv(name)}});
    qputenv(name, value.toUtf8());
}

std::string CTempUserFolder::DataHome() const {
    return m_dir.path().toStdString();
}

std::string CTempUserFolder::UserFolder() const {
    return platform::UserDataFolder();
}

std::string CTempUserFolder::RuntimeFolder() const {
    return m_dir.filePath(QStringLiteral("run")).toStdString();
}
