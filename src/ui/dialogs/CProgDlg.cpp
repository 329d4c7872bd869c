#include "ui/dialogs/CProgDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "comm/serial/trace/CommCounter.h"
#include "comm/serial/trace/LogManager.h"
#include "ui/dialogs/CTemplateLayout.h"
#include "ui/dialogs/DialogIcon.h"
#include "ui/dialogs/IsControlAmong.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/SetItemTextFromId.h"

CProgDlg::CProgDlg(CTmplDlg* parent) : CTmplDlg(kTemplateId, parent) {}

CProgDlg::~CProgDlg() { CommCounter::GetInstance().Reset(0); }

bool CProgDlg::OnInitDialog() {
    CTemplateLayout layout(*this, 247, 79, QStringLiteral("KSVTools"));
    auto* message = layout.Add<QLabel>(kMessageId, 8, 8, 193, 14);
    auto* bar = layout.Add<QProgressBar>(kProgressId, 8, 36, 231, 13);
    bar->setTextVisible(false);
    // The bar shows no text; a screen reader names it after the message above it.
    message->setBuddy(bar);
    auto* cancel = layout.Add<QPushButton>(kCancelId, 177, 59, 62, 14);
    QObject::connect(cancel, &QPushButton::clicked, [this] { End(IDCANCEL); });
    SetDialogIcon(*this);
    SetItemTextFromId(324, kMessageId, this);
    SetItemTextFromId(125, kCancelId, this);
    return true;
}

void CProgDlg::OnShowWindow(bool shown) {
    if (!shown) {
        // However the dialog ended (its close box included), the counter stops counting.
        CommCounter::GetInstance().Reset(0);
        KillTimer(kPollTimer);
        return;
    }
    m_wTotalShown = CommCounter::GetInstance().GetExpected();
    ProgressBar()->setRange(0, m_wTotalShown);
    ProgressBar()->setValue(1);
    SetTimer(kPollTimer);
    ProgressBar()->repaint();
}

void CProgDlg::OnTimer(int id) {
    if (id != kPollTimer) return;
    const CommCounter& counter = CommCounter::GetInstance();
    if (counter.GetExpected() != m_wTotalShown) {
        m_wTotalShown = counter.GetExpected();
        ProgressBar()->setRange(0, m_wTotalShown);
    }
    ProgressBar()->setValue(counter.GetReceived());
    ProgressBar()->repaint();
    int code = 0;
    // While the start-up still counts its requests the total is not known: the replies of its
    // first requests may all be in before it has asked for the units'.
    if (!counter.IsAccumulating() && counter.GetReceived() >= counter.GetExpected()) code = IDOK;
    const LogManager& status = LogManager::GetInstance();
    if (status.m_sendFailed != 0 || status.m_resendLimit != 0) code = kFailed;
    if (code != 0) End(code);
}

void CProgDlg::NotifyState(int kind, int value) {
    if (kind == 0 && value == 0 && HasWindow()) End(kFailed);
}

bool CProgDlg::IsOwnControl(QWidget* control) { return IsControlAmong(*this, control, {kCancelId}); }

QProgressBar* CProgDlg::ProgressBar() const { return qobject_cast<QProgressBar*>(GetDlgItem(kProgressId)); }

void CProgDlg::End(int code) {
    CommCounter::GetInstance().Reset(0);
    KillTimer(kPollTimer);
    EndDialog(code);
}
