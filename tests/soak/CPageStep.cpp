/*
 * Ties a series of user actions to the window the page had at construction. Each action looks its
 * control up through Control, which gives null once Here fails, then acts and asks Here again.
 */
#include "CPageStep.h"

#include <QComboBox>
#include <QWidget>
#include <utility>

#include "ui/framework/CTmplDlg.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"

CPageStep::CPageStep(std::function<CTmplDlg*()> page) : m_page(std::move(page)) {
    const CTmplDlg* now = m_page();
    if (now != nullptr && now->HasWindow()) m_window = now->Window();
}

bool CPageStep::Here() const {
    const CTmplDlg* now = m_page();
    // A destroyed window empties the QPointer, so the null test must come before isVisible is
    // called through it.
    return !m_window.isNull() && now != nullptr && now->Window() == m_window.data() && m_window->isVisible();
}

QWidget* CPageStep::Control(int id) const {
    return Here() ? m_page()->GetDlgItem(id) : nullptr;
}

bool CPageStep::Click(int id) {
    QWidget* control = Control(id);
    if (control == nullptr) return false;
    UserClick(control);
    // False here can follow a click that was made: the page went while its events ran.
    return Here();
}

bool CPageStep::Type(int id, const QString& text) {
    QWidget* editor = Control(id);
    if (editor == nullptr) return false;
    TypeInto(editor, text);
    return Here();
}

bool CPageStep::Choose(int id, int row) {
    auto* box = qobject_cast<QComboBox*>(Control(id));
    if (box == nullptr) return false;
    ChooseItemByClickAt(box, row);
    return Here();
}
