#include "ui/kit/shell/CRetryClick.h"

#include "app/CUIModShowDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"

void CRetryClick::Click(QMessageBox& box, CUIModShowDlg& main) {
    if (m_when == When::AtOnce) {
        CMsgBoxAnswerer::Click(box, IDRETRY);
        m_clickedAtOnce = true;
        return;
    }
    // In state 2 every answer of the ended start-up is in; its next tick prepares the binding.
    m_held = std::make_unique<CClickAtTick>(box, IDRETRY, CUIModShowDlg::kStartupTimer,
                                            [&main] { return main.StartupState() == 2; });
}

bool CRetryClick::Made() const { return m_clickedAtOnce || (m_held && m_held->Clicked()); }
