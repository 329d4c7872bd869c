#include "ui/framework/CTmplDlg.h"

#include <QDialog>
#include <QPalette>
#include <QWidget>

#include "comm/serial/trace/DebugTrace.h"
#include "ui/framework/CDialogInputFilter.h"
#include "ui/framework/CDialogWindow.h"
#include "ui/framework/CFontHelper.h"
#include "ui/framework/CMsgBox.h"
#include "ui/framework/CTickScope.h"
#include "ui/texts/LoadStringById.h"

CTmplDlg::CTmplDlg(int templateId, CTmplDlg* parent)
    : m_nTemplateId(templateId),
      m_pParent(parent),
      m_pMsgOwner(this),
      m_timers([this](int id) { OnTimer(id); }),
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
    window->setFont(CFontHelper::DialogFont());
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    auto* filter = new CDialogInputFilter(window, [this](QWidget* control) { return IsOwnControl(control); });
    const bool initialised = OnInitDialog();
    filter->WatchAll();
    return initialised;
}

void CTmplDlg::DetachWindow() {
    if (auto* dialog = dynamic_cast<CDialogWindow*>(m_pWindow.data())) dialog->Detach();
    if (auto* page = dynamic_cast<CPageWindow*>(m_pWindow.data())) page->Detach();
}

void CTmplDlg::DestroyWindow() {
    m_timers.KillAll();
    m_controls.clear();
    if (!HasWindow()) return;
    DetachWindow();
    // A window being torn down reports nothing more: a combo box closing its pop-up as it goes
    // would call back into an owner that may be half destroyed.
    for (QObject* child : m_pWindow->findChildren<QObject*>()) child->blockSignals(true);
    delete m_pWindow.data();
    m_pWindow.clear();
}

void CTmplDlg::RegisterControl(int controlId, QWidget* control) {
    m_controls[controlId] = control;
    control->setProperty("ksvControlId", controlId);
}

QWidget* CTmplDlg::GetDlgItem(int controlId) const {
    const auto found = m_controls.find(controlId);
    return found == m_controls.end() ? nullptr : found->second.data();
}

int CTmplDlg::ShowMsgBox(const QString& text, unsigned flags) {
    if (text.isNull()) return 0;
    if (m_pMsgOwner != nullptr && m_pMsgOwner != this) return m_pMsgOwner->ShowMsgBox(text, flags);
    if (!HasWindow()) return 0;
    return CMsgBox::Run(m_pWindow, QString::fromLatin1(CMsgBox::kSharedCaption), text, flags);
}

int CTmplDlg::ShowPlainMsgBox(const QString& text, unsigned flags) {
    if (text.isNull() || !HasWindow()) return 0;
    return CMsgBox::Run(m_pWindow, QString::fromLatin1(CMsgBox::kPlainCaption), text, flags);
}

int CTmplDlg::RunModal(CTmplDlg& dialog) {
    // A run inside a tick would hold the tick until it ended.
    if (CTickScope::IsInside()) {
        DebugTrace("CTmplDlg::RunModal(%d) asked inside a tick for dialog %d; not run\r\n", __LINE__,
                   dialog.TemplateId());
        return -1;
    }
    SetMsgOwner(&dialog);
    dialog.CreateWindow(m_pWindow);
    int result = -1;
    if (auto* window = qobject_cast<QDialog*>(dialog.Window())) {
        window->setWindowModality(dialog.m_bBlocksOnlyOwners ? Qt::WindowModal : Qt::ApplicationModal);
        result = window->exec();
    }
    dialog.DestroyWindow();
    SetMsgOwner(this);
    return result;
}

void CTmplDlg::EndDialog(int code) {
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
