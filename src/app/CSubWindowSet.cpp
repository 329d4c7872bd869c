/*
 * Makes the sub-windows hidden, owns them and lends out a table of plain pointers to them.
 */
#include "app/CSubWindowSet.h"

#include <QWidget>

#include "app/CSubDlg.h"

CSubWindowSet::CSubWindowSet() = default;

CSubWindowSet::~CSubWindowSet() = default;

void CSubWindowSet::Create() {
    for (size_t i = 0; i < m_windows.size(); ++i) {
        m_windows[i] = std::make_unique<CSubDlg>(nullptr);
        m_windows[i]->CreateWindow(nullptr);
        m_windows[i]->Window()->hide();
        m_table[i] = m_windows[i].get();
    }
}

void CSubWindowSet::Destroy() {
    // Emptied first, so no entry points to a window while it is being deleted.
    m_table = {};
    for (auto& window : m_windows) window.reset();
}
