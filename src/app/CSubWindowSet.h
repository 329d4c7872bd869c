#pragma once

#include <array>
#include <memory>

#include "app/CUIModShowDlg.h"

class CSubDlg;

// The sub-windows the main window binds the station's units to, and the table of them the main
// window takes. Each is made with its window created and hidden; the main window shows one when
// its unit is chosen.
class CSubWindowSet {
public:
    CSubWindowSet();
    ~CSubWindowSet();
    CSubWindowSet(const CSubWindowSet&) = delete;
    CSubWindowSet& operator=(const CSubWindowSet&) = delete;

    void Create();
    // Every sub-window goes; the table is empty afterwards.
    void Destroy();
    const CUIModShowDlg::SubWindows& Table() const { return m_table; }
    CSubDlg& At(int index) const { return *m_table[static_cast<size_t>(index)]; }

private:
    std::array<std::unique_ptr<CSubDlg>, CUIModShowDlg::kSubWindowCount> m_windows;
    CUIModShowDlg::SubWindows m_table{};
};
