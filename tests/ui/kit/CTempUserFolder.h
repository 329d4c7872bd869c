#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <string>

// A temporary per-user data folder for a test: $XDG_DATA_HOME points into a fresh folder,
// removed with everything in it (and the variable restored) when the scope ends.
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

private:
    QTemporaryDir m_dir;
    bool m_bHadValue;
    QByteArray m_previous;
};
