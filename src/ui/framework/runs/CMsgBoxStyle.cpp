/*
 * Splits the flags once, in the constructor, into buttons, icon and default button, which the
 * getters then hand out. The static functions translate between Qt's buttons and the result
 * numbers. The order of the button list matters, since the default is chosen by its index in it.
 */
#include "ui/framework/runs/CMsgBoxStyle.h"

#include <algorithm>

#include "ui/framework/runs/MsgBoxResult.h"

CMsgBoxStyle::CMsgBoxStyle(unsigned flags) {
    // Values without a case, 0 among them, give OK alone, so the list is never empty, which the
    // index arithmetic below relies on.
    switch (flags & 0x0F) {
        case 1:
            m_buttons = {QMessageBox::Ok, QMessageBox::Cancel};
            break;
        case 3:
            m_buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
            break;
        case 4:
            m_buttons = {QMessageBox::Yes, QMessageBox::No};
            break;
        case 5:
            m_buttons = {QMessageBox::Retry, QMessageBox::Cancel};
            break;
        default:
            m_buttons = {QMessageBox::Ok};
            break;
    }
    switch (flags & 0xF0) {
        case 0x10:
            m_icon = QMessageBox::Critical;
            break;
        case 0x20:
            m_icon = QMessageBox::Question;
            break;
        case 0x30:
            m_icon = QMessageBox::Warning;
            break;
        case 0x40:
            m_icon = QMessageBox::Information;
            break;
        default:
            break;
    }
    // The index is held to the last button. 0x124 gives Yes/No, the question icon and index 1, so
    // No; 0x304 asks for index 3 of two buttons and also gets No.
    const size_t defaultIndex = (flags >> 8) & 0x0F;
    m_default = m_buttons[std::min(defaultIndex, m_buttons.size() - 1)];
}

// Yes/No gives IDNO and Yes/No/Cancel gives IDCANCEL; OK alone gives IDCANCEL as well, though it
// has no such button.
int CMsgBoxStyle::ClosedResult() const {
    const bool hasCancel = std::find(m_buttons.begin(), m_buttons.end(), QMessageBox::Cancel) != m_buttons.end();
    const bool hasNo = std::find(m_buttons.begin(), m_buttons.end(), QMessageBox::No) != m_buttons.end();
    return hasNo && !hasCancel ? IDNO : IDCANCEL;
}

int CMsgBoxStyle::ResultOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Retry:
            return IDRETRY;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return 0;
    }
}

// The reverse of ResultOf for the five buttons used here; any other number gives NoButton.
QMessageBox::StandardButton CMsgBoxStyle::ButtonOf(int result) {
    switch (result) {
        case IDOK:
            return QMessageBox::Ok;
        case IDCANCEL:
            return QMessageBox::Cancel;
        case IDRETRY:
            return QMessageBox::Retry;
        case IDYES:
            return QMessageBox::Yes;
        case IDNO:
            return QMessageBox::No;
        default:
            return QMessageBox::NoButton;
    }
}
