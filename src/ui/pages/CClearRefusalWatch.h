#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/UnitMailKind.h"
#include "ui/framework/CTimerTable.h"

class CTmplDlg;
class CUItoDataIF;

// The clear (ON counts, port data storage) a unit's status page sent last, watched by its own
// mails' outcomes for the station's refusal while the link lasts, whether the unit's window is shown or closed: the page
// refreshes only while shown, so it cannot be the one that waits. A refusal is told once, in a
// box that names the unit, over the unit's window while it is shown and over the main window
// otherwise; the tick that finds it only records it, and the box comes after.
class CClearRefusalWatch {
public:
    static constexpr int kCheckTimer = 200;

    // unitWindow: the window a box goes over while it is shown; it outlives this watch.
    explicit CClearRefusalWatch(CTmplDlg& unitWindow);
    CClearRefusalWatch(const CClearRefusalWatch&) = delete;
    CClearRefusalWatch& operator=(const CClearRefusalWatch&) = delete;

    void SetMainWindow(CTmplDlg* mainWindow) { m_pMainWindow = mainWindow; }
    void SetDataIF(CUItoDataIF* hub) { m_pHub = hub; }
    // Another unit, or none: a clear awaited for the former one is forgotten.
    void SetUnit(uint32_t unitIdWord, uint8_t unitNumber);
    // Watches the mails of a clear of this kind just sent for a refusal, in place of any earlier
    // clear.
    void Await(UnitMailKind kind, std::vector<uint32_t> requests);
    // The link ended: a clear it took along is neither refused nor known done.
    void Forget();
    bool IsAwaiting() const { return m_awaited.has_value(); }
    CTimerTable& Timers() { return m_timers; }

private:
    // A clear sent: its mails' kind and their requests.
    struct AwaitedClear {
        UnitMailKind kind;
        std::vector<uint32_t> requests;
    };

    void Check();
    // Whether the hub says one of the clear's mails was refused; whether all have ended.
    bool AnyRefused(const AwaitedClear& clear) const;
    bool AllEnded(const AwaitedClear& clear) const;
    // The unit's window when it is shown, else the main window.
    CTmplDlg& TellingWindow() const;
    QString RefusalText(UnitMailKind kind) const;

    CTmplDlg& m_unitWindow;
    CTmplDlg* m_pMainWindow = nullptr;
    CUItoDataIF* m_pHub = nullptr;
    uint32_t m_dwUnitIdWord = 0;
    uint8_t m_byUnitNumber = 0;
    std::optional<AwaitedClear> m_awaited;
    CTimerTable m_timers;
};
