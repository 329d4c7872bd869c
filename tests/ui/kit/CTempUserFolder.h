#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

// A temporary per-user data folder and runtime folder for a test: $XDG_DATA_HOME points into a
// fresh folder and $XDG_RUNTIME_DIR to a folder "run" in it (where the single-instance lock is
// taken), removed with everything in them (and the variables restored) when the scope ends.
class CTempUserFolder {
public:
    CTempUserFolder();
    ~CTempUserFolder();
    CTempUserFolder(const CTempUserFolder&) = delete;
    CTempUserFolder& operator=(const CTempUserFolder&) = delete;

    // The data folder ($XDG_DATA_HOME).
    std::string DataHome() const;
    // The program's own folder in it, as the program finds it (ends with '/').
    std::string UserFolder() const;
    // The runtime folder ($XDG_RUNTIME_DIR).
    std::string RuntimeFolder() const;

private:
    void Set(const char* name, const QString& value);

    QTemporaryDir m_dir;
    // Each variable set, with its earlier value if it had one.
    std::vector<std::pair<const char*, std::pair<bool, QByteArray>>> m_previous;
};
