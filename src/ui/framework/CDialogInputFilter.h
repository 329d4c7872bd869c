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
// and never pass it on; Space everywhere but in edit controls, where it types a blank; the Menu
// key and Shift+F10 open the focused control's context menu, or its window's; the cursor over a
// control is the hand exactly when isOwnControl answers true.
class CDialogInputFilter : public QObject {
public:
    // A control with this property set to true gets Space as a key of its own (a list of
    // tick boxes ticks the current one), though it takes no typed text.
    static constexpr const char* kTakesSpaceProperty = "ksvTakesSpace";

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
    static bool TakesSpace(const QWidget* widget);
    void EnterInLineEdit(QLineEdit* edit, QKeyEvent* enter);
    bool HandleKey(QWidget* widget, QKeyEvent* event);
    static bool OpenContextMenuByKey(QWidget* widget, Qt::KeyboardModifiers modifiers);

    QWidget* m_pWindow;
    std::function<bool(QWidget*)> m_isOwnControl;
    // The line edit that is being handed an Enter this filter already looked at.
    QWidget* m_pKeyPassedTo = nullptr;
};
