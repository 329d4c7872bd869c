/*
 * Keeps two lists: the open modal runs in order of opening, and the windows retired beneath them.
 * A Scope adds its run and, as it ends, removes it, deletes the retired windows no run is over any
 * more and wakes CDeferredCalls, which asks HoldsBack and IsRetired before making a call. Retire
 * only marks and hides a window and closes the runs over it, leaving the deletion to the end of a
 * Scope.
 */
#include "ui/framework/runs/COpenRuns.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "comm/serial/trace/DebugTrace.h"
#include "ui/framework/runs/CDeferredCalls.h"
#include "ui/framework/runs/CRunsOnTop.h"
#include "ui/framework/runs/CTransientKeeper.h"
#include "ui/framework/runs/MsgBoxResult.h"

namespace {

const char* const kRetired = "ksvRetired";

struct Run {
    // Counts up: a run opened later has a greater one.
    uint64_t serial;
    // Serves only to be compared in ~Scope: alive is null once the dialog is deleted, and the
    // entry must still be found.
    QDialog* dialog;
    QPointer<QDialog> alive;
    QPointer<QWidget> owner;
};

std::vector<Run>& Runs() {
    static std::vector<Run> runs;
    return runs;
}

std::vector<QPointer<QWidget>>& Retired() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

// The climb goes on through window borders, so a dialog owned by the window counts as within it. A
// null widget is within nothing, so a run without an owner is over no window.
bool IsWithin(const QWidget* widget, const QWidget* window) {
    for (; widget != nullptr; widget = widget->parentWidget())
        if (widget == window) return true;
    return false;
}

}  // namespace

COpenRuns::Scope::Scope(QDialog* dialog, QWidget* owner) : m_pDialog(dialog) {
    static uint64_t lastSerial = 0;
    // The first serial is 1, which leaves 0 free to mean no run in Innermost().
    const uint64_t serial = ++lastSerial;
    Runs().push_back({serial, dialog, dialog, owner});
    m_pKeeper = new CTransientKeeper(*dialog, [serial] { return DialogsOpenedBefore(serial); });
    // Greater than any serial in use, so this list holds every open run.
    CRunsOnTop::InstallOnce([] { return DialogsOpenedBefore(UINT64_MAX); });
}

std::vector<QDialog*> COpenRuns::DialogsOpenedBefore(uint64_t serial) {
    std::vector<QDialog*> dialogs;
    for (const Run& run : Runs())
        if (run.serial < serial && !run.alive.isNull()) dialogs.push_back(run.alive);
    return dialogs;
}

COpenRuns::Scope::~Scope() {
    // A keeper already destroyed reads as null here, and deleting null does nothing.
    delete m_pKeeper.data();
    auto& runs = Runs();
    runs.erase(std::remove_if(runs.begin(), runs.end(), [this](const Run& run) { return run.dialog == m_pDialog; }),
               runs.end());
    // Must follow the erase: with this run still listed, IsOver would keep its window from being
    // deleted.
    DeleteRetiredWithoutRuns();
    CDeferredCalls::Resume();
}

uint64_t COpenRuns::Innermost() {
    return Runs().empty() ? 0 : Runs().back().serial;
}

bool COpenRuns::HoldsBack(const QObject* object, uint64_t innermostBefore) {
    const auto& runs = Runs();
    return std::any_of(runs.begin(), runs.end(), [object, innermostBefore](const Run& run) {
        if (run.alive.isNull()) return false;
        // For a call posted while run 2 was innermost, run 3 holds it back whatever its modality,
        // but run 2 only if it blocks the whole application.
        if (run.serial <= innermostBefore && run.alive->windowModality() != Qt::ApplicationModal) return false;
        // An object inside the run's own dialog is let through; a null object is inside none, so
        // it is held back.
        for (const QObject* inside = object; inside != nullptr; inside = inside->parent())
            if (inside == run.alive) return false;
        return true;
    });
}

bool COpenRuns::IsOver(const QWidget* window) {
    const auto& runs = Runs();
    return std::any_of(runs.begin(), runs.end(),
                       [window](const Run& run) { return !run.alive.isNull() && IsWithin(run.owner, window); });
}

void COpenRuns::Retire(QWidget* window) {
    DebugTrace("COpenRuns::Retire(%d) a window went under an open run; the run ends as closed\r\n", __LINE__);
    // Marked before hiding, so whatever runs in response to the hide already finds the window
    // retired.
    window->setProperty(kRetired, true);
    window->hide();
    // Hiding a window leaves the windows it owns shown.
    for (QWidget* owned : window->findChildren<QWidget*>())
        if (owned->isWindow()) owned->hide();
    Retired().emplace_back(window);
    // Copied: a closed run's dialog may be deleted as its loop ends.
    const std::vector<Run> runs = Runs();
    // done() only asks each loop to end: the runs leave the list later, as their exec() calls
    // return and their scopes close.
    for (const Run& run : runs)
        if (!run.alive.isNull() && IsWithin(run.owner, window)) run.alive->done(IDCANCEL);
}

bool COpenRuns::IsRetired(const QObject* object) {
    // A control inside a retired window counts through its parents; null is not retired.
    for (; object != nullptr; object = object->parent())
        if (object->property(kRetired).toBool()) return true;
    return false;
}

// Deleted later: the handler that opened the last run returns into the window first.
void COpenRuns::DeleteRetiredWithoutRuns() {
    auto& windows = Retired();
    for (auto it = windows.begin(); it != windows.end();) {
        // A window still under another run stays for a later Scope to delete; an entry already
        // null is just dropped.
        if (!it->isNull() && IsOver(it->data())) {
            ++it;
            continue;
        }
        if (!it->isNull()) (*it)->deleteLater();
        it = windows.erase(it);
    }
}
