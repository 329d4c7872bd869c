#pragma once

#include <QObject>
#include <functional>

class QWidget;

// The keyboard and cursor rules of every dialog, on its window and all its descendants
// (children added later included): Enter presses a focused button and otherwise reaches the
// focused control but never the dialog, so it never closes one; Escape and Space are swallowed
// everywhere; the cursor over a control is the hand exactly when isOwnControl answers true.
class CDialogInputFilter : public QObject {
public:
    CDialogInputFilter(QWidget* window, std::function<bool(QWidget*)> isOwnControl);

    // Watches every descendant of the window and sets each one's cursor.
    void WatchAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr const char* kDialogWindowProperty = "ksvDialogWindow";

    bool InNestedDialog(const QWidget* widget) const;
    void Watch(QWidget* widget);
    void UpdateCursor(QWidget* widget);
    bool HandleKey(QWidget* widget, int key);

    QWidget* m_pWindow;
    std::function<bool(QWidget*)> m_isOwnControl;
};
