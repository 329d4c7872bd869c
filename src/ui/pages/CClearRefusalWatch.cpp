#include "ui/pages/CClearRefusalWatch.h"

#include <QWidget>
#include <algorithm>
#include <utility>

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

void CClearRefusalWatch::Await(UnitMailKind kind, std::vector<uint32_t> requests) {
    Forget();
    std::erase(requests, 0u);
    if (m_pHub == nullptr || requests.empty()) {
        LogManager::GetInstance().WriteLog(WARN, "送られなかったクリアの拒否は見張れない");
        return;
    }
    m_awaited = AwaitedClear{kind, std::move(requests)};
    m_timers.Set(kCheckTimer);
}

void CClearRefusalWatch::Forget() {
    m_awaited.reset();
    m_timers.Kill(kCheckTimer);
}

void CClearRefusalWatch::Check() {
    if (!m_awaited || m_pHub == nullptr) return;
    const AwaitedClear clear = *m_awaited;
    const bool refused = AnyRefused(clear);
    if (!refused && !AllEnded(clear)) return;
    Forget();
    if (!refused) return;
    LogManager::GetInstance().WriteLog(WARN, "KSがクリアを拒否した");
    PostMsgBox(TellingWindow(), RefusalText(clear.kind), kWarningBox);
}

bool CClearRefusalWatch::AnyRefused(const AwaitedClear& clear) const {
    return std::any_of(clear.requests.begin(), clear.requests.end(), [this](uint32_t request) {
        return m_pHub->GetRequestOutcome(request).state == RequestOutcome::State::Refused;
    });
}

bool CClearRefusalWatch::AllEnded(const AwaitedClear& clear) const {
    return std::none_of(clear.requests.begin(), clear.requests.end(), [this](uint32_t request) {
        return m_pHub->GetRequestOutcome(request).state == RequestOutcome::State::Waiting;
    });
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
