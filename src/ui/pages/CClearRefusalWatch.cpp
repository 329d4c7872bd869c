#include "ui/pages/CClearRefusalWatch.h"

#include <QWidget>

#include "comm/serial/trace/LogManager.h"
#include "data/CUItoDataIF.h"
#include "ui/framework/CTmplDlg.h"
#include "ui/framework/runs/PostMsgBox.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr unsigned kTextOnCountClearRefused = 2004;
constexpr unsigned kTextPortStorageClearRefused = 2005;
constexpr unsigned kWarningBox = 0x30;

}  // namespace

CClearRefusalWatch::CClearRefusalWatch(CTmplDlg& unitWindow)
    : m_unitWindow(unitWindow), m_timers([this](int id) {
          if (id == kCheckTimer) Check();
      }) {}

void CClearRefusalWatch::SetUnit(uint32_t unitIdWord, uint8_t unitNumber) {
    if (unitIdWord != m_dwUnitIdWord || unitNumber != m_byUnitNumber) Forget();
    m_dwUnitIdWord = unitIdWord;
    m_byUnitNumber = unitNumber;
}

void CClearRefusalWatch::Await(UnitMailKind kind) {
    if (m_pHub == nullptr) {
        LogManager::GetInstance().WriteLog(WARN, "ハブがないのでクリアの拒否を見張れない");
        return;
    }
    m_awaited = AwaitedClear{kind, m_pHub->GetReplyCounts(m_byUnitNumber).mailRefusals};
    m_timers.Set(kCheckTimer);
}

void CClearRefusalWatch::Forget() {
    m_awaited.reset();
    m_timers.Kill(kCheckTimer);
}

// The refusal is found among the unit's refusals kept since the clear was sent.
void CClearRefusalWatch::Check() {
    if (!m_awaited || m_pHub == nullptr) return;
    const AwaitedClear clear = *m_awaited;
    if (!m_pHub->GetReplyCounts(m_byUnitNumber).RefusedKindSince(clear.refusalsBefore, clear.kind)) return;
    Forget();
    LogManager::GetInstance().WriteLog(WARN, "KSがクリアを拒否した");
    PostMsgBox(TellingWindow(), RefusalText(clear.kind), kWarningBox);
}

CTmplDlg& CClearRefusalWatch::TellingWindow() const {
    const bool unitWindowShown = m_unitWindow.HasWindow() && m_unitWindow.Window()->isVisible();
    if (unitWindowShown || m_pMainWindow == nullptr || !m_pMainWindow->HasWindow()) return m_unitWindow;
    return *m_pMainWindow;
}

// The unit as its window's title names it, then what was refused.
QString CClearRefusalWatch::RefusalText(UnitMailKind kind) const {
    const unsigned textId = kind == kMailOnCountClear ? kTextOnCountClearRefused : kTextPortStorageClearRefused;
    return QString::asprintf("NO.%02d ", m_byUnitNumber) + MakeUnitTitle(m_dwUnitIdWord) + QLatin1Char('\n') +
           UnitTextRef::Text(textId);
}
