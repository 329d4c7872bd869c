#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// The keyboard and cursor rules of every dialog, on its window and all its descendants
// (children added later included): Enter presses a focused button, ends an edit control's input as
// the focus leaving it would, reaches a list, and never reaches the dialog, so it never closes one;
// Escape is swallowed everywhere but in a list and its in-place editors, which end an edit with it
// and never pass it on; Space everywhere but in edit controls, where it types a blank;
// the cursor over a control is the hand exactly when isOwnControl answers true.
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
    bool InList(const QWidget* widget) const;
    void Watch(QWidget* widget);
    void UpdateCursor(QWidget* widget);
    static bool TakesTypedText(const QWidget* widget);
    void EnterInLineEdit(QLineEdit* edit, QKeyEvent* enter);
    bool HandleKey(QWidget* widget, QKeyEvent* event);

    QWidget* m_pWindow;
    std::function<bool(QWidget*)> m_isOwnControl;
    // The line edit that is being handed an Enter this filter already looked at.
    QWidget* m_pKeyPassedTo = nullptr;
};
