#include "ui/kit/UserTyping.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"

namespace {

// As QTest's wait for an active window judges it, on the window's handle.
bool IsActive(QWidget* window) { return window->windowHandle() != nullptr && window->windowHandle()->isActive(); }

}  // namespace

void TypeInto(QWidget* editor, const QString& text) {
    ASSERT_TRUE(editor->isVisible()) << "typing into a hidden editor";
    // Each wait runs the program's events, which may take the editor's window away: the typing
    // then ends there, touching nothing of it.
    const QPointer<QWidget> typedInto(editor);
    // A click into a window that is not the active one (a message box was over it) makes it
    // active; the offscreen platform has no window manager to do that.
    if (!editor->window()->isActiveWindow()) {
        editor->window()->activateWindow();
        ASSERT_TRUE(WaitUntil([&typedInto] { return typedInto.isNull() || IsActive(typedInto->window()); }))
            << "the editor's window cannot be made active";
        if (typedInto.isNull()) return;
    }
    if (!editor->hasFocus()) UserClick(editor);
    // On a real display the window's activation comes back from the window manager after a
    // pop-up closes, and the focus with it.
    ASSERT_TRUE(WaitUntil([&typedInto] { return typedInto.isNull() || typedInto->hasFocus(); }))
        << "a click did not give the editor the focus";
    if (typedInto.isNull()) return;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
}

void TabTo(QWidget* control) {
    QWidget* window = control->window();
    const auto stops = window->findChildren<QWidget*>().size() + 1;
    for (qsizetype i = 0; i < stops && !control->hasFocus(); ++i) {
        QWidget* from = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
        QTest::keyClick(from, Qt::Key_Tab);
    }
    ASSERT_TRUE(control->hasFocus()) << "Tab does not reach the control";
}

void CommitWithEnter(QWidget* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

void CommitByClickOn(QWidget* elsewhere) {
    UserClick(elsewhere);
    QApplication::processEvents();
}
