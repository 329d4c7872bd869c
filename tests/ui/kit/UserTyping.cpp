#include "ui/kit/UserTyping.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"

void TypeInto(QWidget* editor, const QString& text) {
    ASSERT_TRUE(editor->isVisible()) << "typing into a hidden editor";
    // A click into a window that is not the active one (a message box was over it) makes it
    // active; the offscreen platform has no window manager to do that.
    QWidget* window = editor->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        ASSERT_TRUE(WaitUntilActive(window)) << "the editor's window cannot be made active";
    }
    if (!editor->hasFocus()) UserClick(editor);
    // On a real display the window's activation comes back from the window manager after a
    // pop-up closes, and the focus with it.
    ASSERT_TRUE(WaitUntil([editor] { return editor->hasFocus(); })) << "a click did not give the editor the focus";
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
