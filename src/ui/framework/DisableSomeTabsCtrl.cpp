#include "ui/framework/DisableSomeTabsCtrl.h"

#include <QAccessible>
#include <QTabBar>

#include "ui/framework/reader/TellReader.h"

DisableSomeTabsCtrl::DisableSomeTabsCtrl(QWidget* parent) : QWidget(parent), m_pBar(new QTabBar(this)) {
    m_pBar->setDrawBase(true);
    m_pBar->setExpanding(false);
    QObject::connect(m_pBar, &QTabBar::currentChanged, this, [this] {
        TellNameChanged();
        if (m_onSelChange) m_onSelChange();
    });
}

int DisableSomeTabsCtrl::InsertItem(int index, const QString& text) {
    const int inserted = m_pBar->insertTab(index, text);
    m_pBar->setGeometry(0, 0, width(), TabRowHeight());
    return inserted;
}

// A list shown before its selected tab had a text was read with no name; a change of language
// tells every shown name itself, so only a first name is told here.
void DisableSomeTabsCtrl::SetItemText(int index, const QString& text) {
    const bool firstName = index == m_pBar->currentIndex() && m_pBar->tabText(index).isEmpty() && !text.isEmpty();
    m_pBar->setTabText(index, text);
    if (firstName) TellNameChanged();
}

// Qt names the tab list after its selected tab but tells no reader when that name changes, and a
// reader keeps the name it read first, through the times the list is hidden too: it would go on
// announcing the list as that tab. A change of language tells every shown name anew.
void DisableSomeTabsCtrl::TellNameChanged() {
    QAccessibleEvent named(m_pBar, QAccessible::NameChanged);
    TellReader(named);
}

void DisableSomeTabsCtrl::DeleteAllItems() {
    const QSignalBlocker blocker(m_pBar);
    while (m_pBar->count() > 0) m_pBar->removeTab(0);
    m_pages.clear();
}

void DisableSomeTabsCtrl::BindPage(int index, QWidget* page) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= m_pages.size()) m_pages.resize(static_cast<size_t>(index) + 1);
    m_pages[static_cast<size_t>(index)] = page;
}

int DisableSomeTabsCtrl::TabOfPage(const QWidget* page) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page) return static_cast<int>(i);
    return -1;
}

int DisableSomeTabsCtrl::GetItemCount() const { return m_pBar->count(); }

int DisableSomeTabsCtrl::GetCurSel() const { return m_pBar->currentIndex(); }

void DisableSomeTabsCtrl::SetCurSel(int index) { m_pBar->setCurrentIndex(index); }

bool DisableSomeTabsCtrl::IsTabEnabled(int index) const { return ((m_dwEnabledMask >> (static_cast<unsigned>(index) % 32)) & 1u) != 0; }

int DisableSomeTabsCtrl::TabRowHeight() const { return m_pBar->sizeHint().height(); }

QRect DisableSomeTabsCtrl::DisplayArea() const {
    const int top = TabRowHeight();
    return QRect(0, top, width(), std::max(0, height() - top));
}

void DisableSomeTabsCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_pBar->setGeometry(0, 0, width(), TabRowHeight());
    if (m_onResized) m_onResized();
}
