/*
 * Gives a dialog object a window that can be made, lost and made again while the object lives on.
 * CreateWindow makes it and calls OnInitDialog; it ends either through DestroyWindow or by Qt
 * deleting it, which the destroyed signal reports to WindowGone, and both ways stop the timers,
 * forget the controls and set m_bWindowWent. RunModal strings these together around a nested event
 * loop: checks, message-box owner, window, exec, teardown. Since either object may be deleted
 * while that loop runs, weak pointers to m_pLifetime decide whether the teardown and the owner
 * reset still happen.
 */
#include "ui/framework/CTmplDlg.h"

#include <QDialog>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "comm/serial/trace/DebugTrace.h"
#include "ui/framework/CDialogInputFilter.h"
#include "ui/framework/CDialogWindow.h"
#include "ui/framework/CFontHelper.h"
#include "ui/framework/runs/COpenRuns.h"
#include "ui/framework/runs/CMsgBox.h"
#include "ui/framework/runs/CTickScope.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/texts/LoadStringById.h"


// Expiries go through FireTimer, not straight to OnTimer, so that one arriving after the window
// went is stopped. As its own message-box owner the dialog shows boxes over itself until RunModal
// names another.
CTmplDlg::CTmplDlg(int templateId, CTmplDlg* parent)
    : m_nTemplateId(templateId),
      m_pParent(parent),
      m_pMsgOwner(this),
      m_timers([this](int id) { FireTimer(id); }),
      m_messages([this](int number) { OnAppMessage(number); }) {}

CTmplDlg::~CTmplDlg() { DestroyWindow(); }

void CTmplDlg::NotifyState(int, int) {}

bool CTmplDlg::OnInitDialog() { return true; }

void CTmplDlg::OnTimer(int) {}

void CTmplDlg::OnAppMessage(int) {}

void CTmplDlg::OnShowWindow(bool) {}

void CTmplDlg::OnSize(int, int) {}

QWidget* CTmplDlg::MakeWindow(QWidget* parentWindow) { return new CDialogWindow(parentWindow, this); }

bool CTmplDlg::CreateWindow(QWidget* parentWindow) {
    if (HasWindow()) return false;
    QWidget* window = MakeWindow(parentWindow);
    m_pWindow = window;
    m_bWindowWent = false;
    // The connection is kept so that DestroyWindow can cut it before deleting the window itself;
    // WindowGone then runs only for a window that went some other way.
    m_windowGone = QObject::connect(window, &QObject::destroyed, [this] { WindowGone(); });
    window->setFont(CFontHelper::DialogFont());
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    auto* filter = new CDialogInputFilter(window, [this](QWidget* control) { return IsOwnControl(control); });
    const bool initialised = OnInitDialog();
    // Follows OnInitDialog because the controls to watch are built there.
    filter->WatchAll();
    return initialised;
}

void CTmplDlg::DetachWindow() {
    if (auto* dialog = dynamic_cast<CDialogWindow*>(m_pWindow.data())) dialog->Detach();
    if (auto* page = dynamic_cast<CPageWindow*>(m_pWindow.data())) page->Detach();
}

void CTmplDlg::WindowGone() {
    if (m_timers.Count() != 0)
        DebugTrace("CTmplDlg::WindowGone(%d) dialog %d: its window went with %d timers running; all ended\r\n",
                   __LINE__, m_nTemplateId, m_timers.Count());
    m_timers.KillAll();
    m_controls.clear();
    m_bWindowWent = true;
}

// A handler that ran while its window went may have set a timer again.
void CTmplDlg::FireTimer(int id) {
    // False until a first window has gone, so a timer set before any window was made still reaches
    // OnTimer.
    if (m_bWindowWent) {
        DebugTrace("CTmplDlg::FireTimer(%d) dialog %d has no window; timer %d ended\r\n", __LINE__, m_nTemplateId, id);
        m_timers.Kill(id);
        return;
    }
    OnTimer(id);
}

void CTmplDlg::DestroyWindow() {
    m_timers.KillAll();
    m_controls.clear();
    if (!HasWindow()) return;
    DetachWindow();
    QObject::disconnect(m_windowGone);
    m_bWindowWent = true;
    QWidget* const window = m_pWindow.data();
    // Emptied before the delete, so HasWindow already answers false to code that runs during the
    // teardown.
    m_pWindow.clear();
    if (COpenRuns::IsOver(window)) COpenRuns::Retire(window);
    // A window being torn down reports nothing more: a combo box closing its pop-up as it goes
    // would call back into an owner that may be half destroyed.
    for (QObject* child : window->findChildren<QObject*>()) child->blockSignals(true);
    if (!COpenRuns::IsRetired(window)) delete window;
}

void CTmplDlg::RegisterControl(int controlId, QWidget* control) {
    m_controls[controlId] = control;
    control->setProperty("ksvControlId", controlId);
}

QWidget* CTmplDlg::GetDlgItem(int controlId) const {
    const auto found = m_controls.find(controlId);
    // A control deleted since it was registered has emptied its QPointer, so this too answers
    // null.
    return found == m_controls.end() ? nullptr : found->second.data();
}

int CTmplDlg::ShowMsgBox(const QString& text, unsigned flags) {
    if (text.isNull()) return 0;
    // The request passes from owner to owner until one owns itself or has none: while A runs B,
    // A's boxes come up over B.
    if (m_pMsgOwner != nullptr && m_pMsgOwner != this) return m_pMsgOwner->ShowMsgBox(text, flags);
    if (!HasWindow()) return 0;
    return CMsgBox::Run(m_pWindow, QString::fromLatin1(CMsgBox::kSharedCaption), text, flags);
}

int CTmplDlg::ShowPlainMsgBox(const QString& text, unsigned flags) {
    if (text.isNull() || !HasWindow()) return 0;
    return CMsgBox::Run(m_pWindow, QString::fromLatin1(CMsgBox::kPlainCaption), text, flags);
}

QWidget* CTmplDlg::BlockedWindow() const {
    for (const CTmplDlg* owner = this; owner != nullptr; owner = owner->Parent())
        if (owner->HasWindow()) return owner->Window();
    return nullptr;
}

int CTmplDlg::RunModal(CTmplDlg& dialog) {
    // A run inside a tick would hold the tick until it ended.
    if (CTickScope::IsInside()) {
        DebugTrace("CTmplDlg::RunModal(%d) asked inside a tick for dialog %d; not run\r\n", __LINE__,
                   dialog.TemplateId());
        return -1;
    }
    // Qt refuses a nested run of a dialog, and the window would go when the refused run returned,
    // under the run still open.
    if (dialog.m_bInRun) {
        DebugTrace("CTmplDlg::RunModal(%d) dialog %d is already in its run; not run again\r\n", __LINE__,
                   dialog.TemplateId());
        return -1;
    }
    const std::weak_ptr<int> ownerLives = m_pLifetime;
    const std::weak_ptr<int> dialogLives = dialog.m_pLifetime;
    // Set before the window is made, so a box this object shows while the dialog's OnInitDialog
    // runs already goes over the new window.
    SetMsgOwner(&dialog);
    dialog.CreateWindow(BlockedWindow());
    int result = -1;
    // A tab page's window is no QDialog: nothing is run, the result stays -1 and the window is
    // destroyed again below.
    if (const QPointer<QDialog> window = qobject_cast<QDialog*>(dialog.Window())) {
        window->setWindowModality(dialog.m_bBlocksOnlyOwners ? Qt::WindowModal : Qt::ApplicationModal);
        // Once shown by the run: raised and active over the window it blocks, which its run keeps
        // it transient for (see COpenRuns).
        QMetaObject::invokeMethod(
            window,
            [window] {
                window->raise();
                window->activateWindow();
            },
            Qt::QueuedConnection);
        // Closed, though its loop may end only after the runs nested in it: no tick comes any more.
        QObject::connect(window, &QDialog::finished, [dialogLives, &dialog] {
            if (!dialogLives.expired()) dialog.m_timers.KillAll();
        });
        const COpenRuns::Scope run(window, window->parentWidget());
        dialog.m_bInRun = true;
        result = window->exec();
        if (!dialogLives.expired()) dialog.m_bInRun = false;
        if (window.isNull()) {
            DebugTrace("CTmplDlg::RunModal(%d) dialog %d: its window went during the run; ends as Cancel\r\n",
                       __LINE__, dialog.TemplateId());
            result = IDCANCEL;
        }
    }
    // This holds for a window that existed before the run as well: the dialog has none afterwards.
    if (!dialogLives.expired()) dialog.DestroyWindow();
    if (!ownerLives.expired()) SetMsgOwner(this);
    return result;
}

void CTmplDlg::EndDialog(int code) {
    // Calling done makes exec in RunModal return the code; without a QDialog window nothing
    // happens.
    if (auto* window = qobject_cast<QDialog*>(m_pWindow.data())) window->done(code);
}

void CTmplDlg::EnableWithTip(int controlId, bool enable, unsigned stringId) {
    QWidget* control = GetDlgItem(controlId);
    if (!HasWindow() || control == nullptr) return;
    if (enable) {
        control->setToolTip(QString());
    } else {
        QString tip;
        control->setToolTip(LoadStringById(tip, stringId));
    }
    control->setEnabled(enable);
}
