#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "data/UnitMailKind.h"
#include "ui/framework/CTimerTable.h"

class CTmplDlg;
class CUItoDataIF;

// The clears (ON counts, port data storage) a unit's status page sent, each watched by its own
// mails' outcomes until it has one, whether the unit's window is shown or closed: the page
// refreshes only while shown, so it cannot be the one that waits. A clear the station refused or
// failed on, or answered with a reply that could not be read, is told once, in a box that names the unit; the
// tick that finds it only records it, and the box comes after, over the unit's window if it is
// shown as the box opens and over the main window otherwise.
class CClearRefusalWatch {
public:
    static constexpr int kCheckTimer = 200;

    // unitWindow: the window a box goes over while it is shown; it outlives this watch.
    explicit CClearRefusalWatch(CTmplDlg& unitWindow);
    CClearRefusalWatch(const CClearRefusalWatch&) = delete;
    CClearRefusalWatch& operator=(const CClearRefusalWatch&) = delete;

    void SetMainWindow(CTmplDlg* mainWindow) { m_pMainWindow = mainWindow; }
    void SetDataIF(CUItoDataIF* hub) { m_pHub = hub; }
    // The unit the clears sent from now on go to; a clear sent before keeps naming its own unit.
    void SetUnit(uint32_t unitIdWord, uint8_t unitNumber);
    // Watches the mails of a clear of this kind just sent, beside the clears still awaited.
    void Await(UnitMailKind kind, std::vector<uint32_t> requests);
    // The link ended, or the unit's window lost its unit: the outcomes the hub filed as the link
    // ended are read once more, then a clear still without one is dropped, neither refused nor
    // known done.
    void EndWatching();
    bool IsAwaiting() const { return !m_awaited.empty(); }
    CTimerTable& Timers() { return m_timers; }

private:
    // A clear sent: its mails' kind, the unit it went to and its mails' requests.
    struct AwaitedClear {
        UnitMailKind kind;
        uint32_t unitIdWord;
        uint8_t unitNumber;
        std::vector<uint32_t> requests;
    };
    // What a clear's mails came to, as far as the user is told: StationError is a refusal with an
    // HTTP 5xx status, after which the clear may have been partly made.
    enum class Verdict { Waiting, Done, Refused, StationError, Unreadable };

    void Check();
    Verdict VerdictOf(const AwaitedClear& clear) const;
    // The reply that gave a refused or unreadable clear its verdict (RequestOutcome::answeredWith).
    uint32_t DecidingReply(const AwaitedClear& clear, Verdict verdict) const;
    // The box comes once the tick has returned, over the window that is shown as it opens.
    void Tell(const QString& text);
    // The unit's window when it is shown, else the main window.
    CTmplDlg& TellingWindow() const;
    static QString TextOf(const AwaitedClear& clear, Verdict verdict);

    CTmplDlg& m_unitWindow;
    CTmplDlg* m_pMainWindow = nullptr;
    CUItoDataIF* m_pHub = nullptr;
    uint32_t m_dwUnitIdWord = 0;
    uint8_t m_byUnitNumber = 0;
    // In the order sent.
    std::vector<AwaitedClear> m_awaited;
    // A box still due when the watch goes is dropped with it.
    QObject m_boxContext;
    CTimerTable m_timers;
};
