/*
 * Follows the clears that were sent until each has an outcome, and tells the user of those that
 * failed. Await files a clear and starts the timer; each tick runs Check, which asks the hub about
 * the clear's requests, keeps what still waits and posts a box for what was refused or could not
 * be read. The hub has to be set before Await, and SetUnit has to come before the clear that is to
 * name that unit.
 */
#include "ui/pages/CClearRefusalWatch.h"

#include <QWidget>
#include <algorithm>
#include <set>
#include <utility>

#include "comm/serial/trace/LogManager.h"
#include "data/CUItoDataIF.h"
#include "ui/framework/CTmplDlg.h"
#include "ui/framework/WriteTexts.h"
#include "ui/framework/runs/CDeferredCalls.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr unsigned kTextOnCountClearRefused = 2004;
constexpr unsigned kTextPortStorageClearRefused = 2005;
constexpr unsigned kTextOnCountClearUnreadable = 2007;
constexpr unsigned kTextPortStorageClearUnreadable = 2008;
constexpr unsigned kTextOnCountClearStationError = 1264;
constexpr unsigned kTextPortStorageClearStationError = 1265;
constexpr unsigned kWarningBox = 0x30;

bool Is(const RequestOutcome& outcome, RequestOutcome::State state) { return outcome.state == state; }

}  // namespace

CClearRefusalWatch::CClearRefusalWatch(CTmplDlg& unitWindow)
    : m_unitWindow(unitWindow), m_timers([this](int id) {
          if (id == kCheckTimer) Check();
      }) {}

void CClearRefusalWatch::SetUnit(uint32_t unitIdWord, uint8_t unitNumber) {
    m_dwUnitIdWord = unitIdWord;
    m_byUnitNumber = unitNumber;
}

void CClearRefusalWatch::Await(UnitMailKind kind, std::vector<uint32_t> requests) {
    // A request of 0 stands for a mail that was not sent and so has no outcome to wait for. A
    // clear left with no request is logged and not watched.
    std::erase(requests, 0u);
    if (m_pHub == nullptr || requests.empty()) {
        LogManager::GetInstance().WriteLog(WARN, "送られなかったクリアの拒否は見張れない");
        return;
    }
    m_awaited.push_back(AwaitedClear{kind, m_dwUnitIdWord, m_byUnitNumber, std::move(requests)});
    // Not set again while it runs: clears sent faster than it ticks would hold it off.
    if (!m_timers.IsRunning(kCheckTimer)) m_timers.Set(kCheckTimer);
}

void CClearRefusalWatch::EndWatching() {
    Check();
    if (!m_awaited.empty()) LogManager::GetInstance().WriteLog(WARN, "接続が切れたのでクリアの結果は分からない");
    m_awaited.clear();
    m_timers.Kill(kCheckTimer);
}

void CClearRefusalWatch::Check() {
    if (m_pHub == nullptr) return;
    // The clears still waiting move to a new list in the order sent, so nothing is erased from
    // m_awaited while the loop walks it.
    std::vector<AwaitedClear> waiting;
    // Two clears alike sent close together leave as one mail, answered by one reply: its
    // refusal is one, and told once. Both have their outcome filed at once, so one pass sees both.
    std::set<uint32_t> toldReplies;
    for (AwaitedClear& clear : m_awaited) {
        const Verdict verdict = VerdictOf(clear);
        if (verdict == Verdict::Waiting) {
            waiting.push_back(std::move(clear));
            continue;
        }
        if (verdict == Verdict::Done) continue;
        const uint32_t reply = DecidingReply(clear, verdict);
        // A reply of 0 identifies none and is not taken for a repeat: two refused clears that both
        // give 0 are both told, two that both give 41 once.
        if (reply != 0 && !toldReplies.insert(reply).second) continue;
        LogManager::GetInstance().WriteLog(WARN, verdict == Verdict::Unreadable ? "クリアの応答を読めなかった"
                                                                                : "KSがクリアを拒否した");
        Tell(TextOf(clear, verdict));
    }
    m_awaited = std::move(waiting);
    // Await starts the timer again with the next clear.
    if (m_awaited.empty()) m_timers.Kill(kCheckTimer);
}

// A refusal of any of its mails is told at once; a reply that could not be read once no other
// mail of the clear still waits, as one of them may yet be refused.
CClearRefusalWatch::Verdict CClearRefusalWatch::VerdictOf(const AwaitedClear& clear) const {
    // Each request is asked once, so that the tests below judge the same set of outcomes.
    std::vector<RequestOutcome> outcomes;
    for (uint32_t request : clear.requests) outcomes.push_back(m_pHub->GetRequestOutcome(request));
    const auto any = [&outcomes](RequestOutcome::State state) {
        return std::any_of(outcomes.begin(), outcomes.end(),
                           [state](const RequestOutcome& outcome) { return Is(outcome, state); });
    };
    const auto refusal = std::find_if(outcomes.begin(), outcomes.end(),
                                      [](const RequestOutcome& outcome) { return Is(outcome, RequestOutcome::State::Refused); });
    // The first refused mail in the order sent decides which of the two refusals is told, even
    // when a later one differs.
    if (refusal != outcomes.end()) return refusal->stationError ? Verdict::StationError : Verdict::Refused;
    if (any(RequestOutcome::State::Waiting)) return Verdict::Waiting;
    if (any(RequestOutcome::State::Unreadable)) return Verdict::Unreadable;
    return Verdict::Done;
}

// Looks for the first mail in the state behind the verdict; Refused and StationError both stand
// for a refused mail, the same one VerdictOf went by. 0 when there is none.
uint32_t CClearRefusalWatch::DecidingReply(const AwaitedClear& clear, Verdict verdict) const {
    const RequestOutcome::State state =
        verdict == Verdict::Unreadable ? RequestOutcome::State::Unreadable : RequestOutcome::State::Refused;
    for (uint32_t request : clear.requests) {
        const RequestOutcome outcome = m_pHub->GetRequestOutcome(request);
        if (Is(outcome, state)) return outcome.answeredWith;
    }
    return 0;
}

void CClearRefusalWatch::Tell(const QString& text) {
    // The text is captured by value, as its clear has left the list by the time the box opens.
    CDeferredCalls::Post(&m_boxContext, [this, text] { TellingWindow().ShowMsgBox(text, kWarningBox); });
}

// With no main window to fall back on, the unit's window is the answer even while it is hidden.
CTmplDlg& CClearRefusalWatch::TellingWindow() const {
    const bool unitWindowShown = m_unitWindow.HasWindow() && m_unitWindow.Window()->isVisible();
    if (unitWindowShown || m_pMainWindow == nullptr || !m_pMainWindow->HasWindow()) return m_unitWindow;
    return *m_pMainWindow;
}

// The unit as its window's title names it, then what became of the clear.
QString CClearRefusalWatch::TextOf(const AwaitedClear& clear, Verdict verdict) {
    // Any kind other than kMailOnCountClear takes the port storage texts.
    const bool onCounts = clear.kind == kMailOnCountClear;
    unsigned textId = onCounts ? kTextOnCountClearRefused : kTextPortStorageClearRefused;
    if (verdict == Verdict::StationError)
        textId = onCounts ? kTextOnCountClearStationError : kTextPortStorageClearStationError;
    if (verdict == Verdict::Unreadable) textId = onCounts ? kTextOnCountClearUnreadable : kTextPortStorageClearUnreadable;
    return QStringLiteral("NO.") + WriteTexts::JoinedUnitNumber(clear.unitNumber) + QLatin1Char(' ') +
           MakeUnitTitle(clear.unitIdWord) + QLatin1Char('\n') + UnitTextRef::Text(textId);
}
