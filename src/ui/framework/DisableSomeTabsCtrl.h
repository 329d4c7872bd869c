#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QTabBar;

// A tab control: a row of tab buttons over a page area in which the pages, its children, lie.
// Each tab has an enabled bit; every bit is set when the control is made.
class DisableSomeTabsCtrl : public QWidget {
public:
    explicit DisableSomeTabsCtrl(QWidget* parent);

    int InsertItem(int index, const QString& text);
    void SetItemText(int index, const QString& text);
    void DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    void SetCurSel(int index);
    bool IsTabEnabled(int index) const;
    // The page area: the client area below the tab buttons, in this control's coordinates.
    QRect DisplayArea() const;
    QTabBar* TabBar() const { return m_pBar; }
    // The page window shown under the tab index; the tab a page window belongs to, or -1.
    void BindPage(int index, QWidget* page);
    int TabOfPage(const QWidget* page) const;

    void OnSelChange(std::function<void()> handler) { m_onSelChange = std::move(handler); }
    void OnResized(std::function<void()> handler) { m_onResized = std::move(handler); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int TabRowHeight() const;
    void TellNameChanged();

    QTabBar* m_pBar;
    uint32_t m_dwEnabledMask = 0xFFFFFFFFu;
    std::function<void()> m_onSelChange;
    std::function<void()> m_onResized;
    std::vector<QPointer<QWidget>> m_pages;
};
