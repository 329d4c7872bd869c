#pragma once

#include <memory>

#include "ui/kit/shell/CClickAtTick.h"

class CUIModShowDlg;
class QMessageBox;

// The user's Retry on the box that tells of a link lost while connecting: clicked at once, or
// held until the ended start-up's tick that prepares its binding (see CClickAtTick).
class CRetryClick {
public:
    enum class When { AtOnce, WithTheEndedStartUpsTick };

    explicit CRetryClick(When when) : m_when(when) {}

    void Click(QMessageBox& box, CUIModShowDlg& main);
    // Whether the click was made: at once, or as the tick it was held for came.
    bool Made() const;

private:
    When m_when;
    bool m_clickedAtOnce = false;
    std::unique_ptr<CClickAtTick> m_held;
};
