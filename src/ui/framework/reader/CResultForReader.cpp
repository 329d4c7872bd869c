#include "ui/framework/reader/CResultForReader.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include "comm/serial/trace/DebugTrace.h"
#include "ui/framework/lists/CListAccessible.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/reader/TellReader.h"

CResultForReader::CResultForReader() {
    connect(qApp, &QApplication::focusChanged, this, [this] { GiveBack(); });
}

CResultForReader& CResultForReader::Instance() {
    static auto* instance = new CResultForReader;
    return *instance;
}

bool CResultForReader::Tell(QWidget* shown, const QString& result) { return Instance().TellFocused(shown, result); }

bool CResultForReader::TellFocused(QWidget* shown, const QString& result) {
    if (shown == nullptr) return false;
    QWidget* owner = shown->window();
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) focused = owner->focusWidget();
    if (focused == nullptr) {
        DebugTrace("CResultForReader::TellFocused(%d) no control holds the focus; untold: %s\r\n", __LINE__,
                   qUtf8Printable(result));
        return false;
    }
    // The keys are in another window: what its controls say is none of this result's business.
    if (WindowOf(focused) != owner) {
        DebugTrace("CResultForReader::TellFocused(%d) the keys are in another window; untold: %s\r\n", __LINE__,
                   qUtf8Printable(result));
        return false;
    }
    // A reader on the bus hears a list by the cell the keys are on, not by the list itself.
    auto* list = qobject_cast<CListCtrl_Base*>(focused);
    if (list != nullptr && CListAccessible::ResultShown(list, result)) return true;
    if (focused != m_told) {
        GiveBack();
        m_told = focused;
        m_ownDescription = focused->accessibleDescription();
    }
    // Qt tells an active bridge of a new description itself; the same result again, and a
    // listener of the program's own, are told from here.
    if (focused->accessibleDescription() != result) {
        focused->setAccessibleDescription(result);
        if (QAccessible::isActive()) return true;
    }
    QAccessibleEvent told(focused, QAccessible::DescriptionChanged);
    TellReader(told);
    return true;
}

QWidget* CResultForReader::WindowOf(QWidget* control) {
    QWidget* window = control->window();
    // An open pop-up (a drop-down's list) belongs to the window of the control that opened it.
    while (window->windowType() == Qt::Popup && window->parentWidget() != nullptr)
        window = window->parentWidget()->window();
    return window;
}

void CResultForReader::GiveBack() {
    if (m_told == nullptr || m_told->hasFocus()) return;
    m_told->setAccessibleDescription(m_ownDescription);
    m_told = nullptr;
}
