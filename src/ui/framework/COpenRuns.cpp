/*
 * Keeps two lists: the modal runs in the order they opened, and the retired windows still waiting
 * for deletion. A Scope adds its run when built and removes it when destroyed, and only that
 * removal triggers the deletion of retired windows. Retire marks and hides a window, then ends the
 * runs over it, whose Scopes complete the work as they unwind.
 */
#include "ui/framework/COpenRuns.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "comm/serial/trace/DebugTrace.h"
#include "ui/framework/CDeferredCalls.h"
#include "ui/framework/MsgBoxResult.h"

namespace {

const char* const kRetired = "ksvRetired";

// The raw pointer only identifies the entry, which still works after the dialog is deleted; alive
// tells whether the dialog may be used.
struct Run {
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

// The parent chain is followed across window borders, so an owner in a dialog owned by the window
// counts too.
bool IsWithin(const QWidget* widget, const QWidget* window) {
    for (; widget != nullptr; widget = widget->parentWidget())
        if (widget == window) return true;
    return false;
}

}  // namespace

COpenRuns::Scope::Scope(QDialog* dialog, QWidget* owner) : m_pDialog(dialog) {
    Runs().push_back({dialog, dialog, owner});
}

COpenRuns::Scope::~Scope() {
    auto& runs = Runs();
    // The entry goes first: while listed with a living dialog, it would keep its own window from
    // being deleted.
    runs.erase(std::remove_if(runs.begin(), runs.end(), [this](const Run& run) { return run.dialog == m_pDialog; }),
               runs.end());
    DeleteRetiredWithoutRuns();
    CDeferredCalls::Resume();
}

// Runs nest: the last one still open is the innermost.
bool COpenRuns::IsInsideInnermost(const QObject* object) {
    const auto& runs = Runs();
    const auto innermost =
        std::find_if(runs.rbegin(), runs.rend(), [](const Run& run) { return !run.alive.isNull(); });
    if (innermost == runs.rend()) return true;
    for (; object != nullptr; object = object->parent())
        if (object == innermost->alive) return true;
    return false;
}

bool COpenRuns::IsOver(const QWidget* window) {
    const auto& runs = Runs();
    return std::any_of(runs.begin(), runs.end(),
                       [window](const Run& run) { return !run.alive.isNull() && IsWithin(run.owner, window); });
}

void COpenRuns::Retire(QWidget* window) {
    DebugTrace("COpenRuns::Retire(%d) a window went under an open run; the run ends as closed\r\n", __LINE__);
    window->setProperty(kRetired, true);
    window->hide();
    // Hiding a window leaves the windows it owns shown.
    for (QWidget* owned : window->findChildren<QWidget*>())
        if (owned->isWindow()) owned->hide();
    // Listed before the runs are closed, so that their ending Scopes find it.
    Retired().emplace_back(window);
    // Copied: a closed run's dialog may be deleted as its loop ends.
    const std::vector<Run> runs = Runs();
    for (const Run& run : runs)
        if (!run.alive.isNull() && IsWithin(run.owner, window)) run.alive->done(IDCANCEL);
}

bool COpenRuns::IsRetired(const QObject* object) {
    for (; object != nullptr; object = object->parent())
        if (object->property(kRetired).toBool()) return true;
    return false;
}

// Deleted later: the handler that opened the last run returns into the window first.
void COpenRuns::DeleteRetiredWithoutRuns() {
    auto& windows = Retired();
    for (auto it = windows.begin(); it != windows.end();) {
        // With two nested runs over one window, the inner one's end keeps it and the outer one's
        // end releases it.
        if (!it->isNull() && IsOver(it->data())) {
            ++it;
            continue;
        }
        if (!it->isNull()) (*it)->deleteLater();
        it = windows.erase(it);
    }
}
