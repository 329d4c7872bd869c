#include "ui/kit/UserTyping.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/kit/UserClick.h"

void TypeInto(QWidget* editor, const QString& text) {
    ASSERT_TRUE(editor->isVisible()) << "typing into a hidden editor";
    if (!editor->hasFocus()) UserClick(editor);
    ASSERT_TRUE(editor->hasFocus()) << "a click did not give the editor the focus";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
}

void CommitWithEnter(QWidget* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

void CommitByClickOn(QWidget* elsewhere) {
    UserClick(elsewhere);
    QApplication::processEvents();
}
