#pragma once

#include <QMessageBox>
#include <vector>

// What a message box's flags ask for: the buttons (low 4 bits: 0 OK, 1 OK/Cancel, 4 Yes/No,
// 5 Retry/Cancel), the icon (0x10 critical, 0x20 question, 0x30 exclamation, 0x40 information)
// and the default button (0x100 the second). Also maps the buttons to their result numbers.
class CMsgBoxStyle {
public:
    explicit CMsgBoxStyle(unsigned flags);

    const std::vector<QMessageBox::StandardButton>& Buttons() const { return m_buttons; }
    QMessageBox::Icon Icon() const { return m_icon; }
    QMessageBox::StandardButton DefaultButton() const { return m_default; }
    // The answer of a box closed without a click: Cancel, or No for a box without Cancel.
    int ClosedResult() const;

    static int ResultOf(QMessageBox::StandardButton button);
    static QMessageBox::StandardButton ButtonOf(int result);

private:
    std::vector<QMessageBox::StandardButton> m_buttons;
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton m_default = QMessageBox::NoButton;
};
