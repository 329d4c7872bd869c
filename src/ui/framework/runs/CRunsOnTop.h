#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QDialog;

// Keeps the open modal runs that block every window above a window the program raises while they
// are open (the main window brought to the front as the link ends under a box): a window manager
// keeps a dialog above only the window it was transient for as it mapped, which may be gone by
// then. Watches every window's raise; once installed it stays for the application's life. UI
// thread only.
class CRunsOnTop : public QObject {
public:
    // The dialogs of the runs under way, outermost first.
    using OpenRuns = std::function<std::vector<QDialog*>()>;
    static void InstallOnce(OpenRuns openRuns);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CRunsOnTop(OpenRuns openRuns);
    void RaiseRuns();

    OpenRuns m_openRuns;
    bool m_bRaiseAsked = false;
};
