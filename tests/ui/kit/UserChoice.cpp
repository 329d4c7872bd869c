#include "ui/kit/UserChoice.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWindow>

#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"

namespace {

QWidget* PopupViewport(QComboBox* combo) {
    return combo->view()->viewport();
}

// The pop-up is a window of its own: its keys go to the list inside it.
QWidget* PopupKeyTarget(QComboBox* combo) {
    return combo->view();
}

// Waits until the list is gone (or the box with it), then lets the queued close-up report and its
// handlers run.
void WaitForPopupClosed(const QPointer<QComboBox>& closing) {
    EXPECT_TRUE(WaitUntil([&closing] { return closing.isNull() || !closing->view()->isVisible(); }))
        << "the drop-down's list did not close";
    QApplication::processEvents();
    QApplication::processEvents();
}

// Whether the box is still there, its list open.
bool EnsureOpen(const QPointer<QComboBox>& combo) {
    if (!combo->view()->isVisible()) OpenPopup(combo);
    return !combo.isNull();
}

// An editable box opens its list from the arrow; a click on its text only places the cursor.
QPoint OpeningSpot(QComboBox* combo) {
    if (!combo->isEditable()) return combo->rect().center();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return combo->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo)
        .center();
}

}  // namespace

void OpenPopup(QComboBox* combo) {
    const QPointer<QComboBox> opened(combo);
    UserClickAt(combo, OpeningSpot(combo));
    ASSERT_TRUE(WaitUntil([&opened] { return opened.isNull() || opened->view()->isVisible(); }))
        << "a click on the drop-down did not open its list";
    ASSERT_TRUE(WaitUntil([&opened] {
        if (opened.isNull()) return true;
        const QWindow* popup = opened->view()->window()->windowHandle();
        return popup != nullptr && popup->isExposed();
    })) << "the drop-down's list was not drawn";
}

void ChooseItemByClick(QComboBox* combo, const QString& itemText) {
    const int row = combo->findText(itemText);
    ASSERT_GE(row, 0) << "no item " << itemText.toStdString() << " in the drop-down";
    ChooseItemByClickAt(combo, row);
}

void ChooseItemByClickAt(QComboBox* combo, int row) {
    ASSERT_TRUE(row >= 0 && row < combo->count()) << "no item at row " << row;
    const QPointer<QComboBox> chosen(combo);
    if (!EnsureOpen(chosen)) return;
    QAbstractItemView* view = combo->view();
    const QModelIndex index = view->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
    // A long list shows the item after a turn of the wheel; the test kit scrolls it into view.
    view->scrollTo(index);
    const QRect item = view->visualRect(index);
    ASSERT_TRUE(view->viewport()->rect().contains(item.center())) << "item " << row << " is not in the list";
    // The pointer comes from outside the item, as a hand does: Qt ignores a release at the spot
    // where the list opened under the pointer. A move runs the events, as the kit's waits do.
    QTest::mouseMove(PopupViewport(combo), item.center() + QPoint(0, item.height() * 3));
    if (chosen.isNull()) return;
    QTest::mouseMove(PopupViewport(combo), item.center());
    if (chosen.isNull()) return;
    QTest::mouseClick(PopupViewport(combo), Qt::LeftButton, Qt::NoModifier, item.center());
    WaitForPopupClosed(chosen);
}

void ChooseItemByKeys(QComboBox* combo, int steps) {
    const QPointer<QComboBox> chosen(combo);
    if (!EnsureOpen(chosen)) return;
    const Qt::Key key = steps > 0 ? Qt::Key_Down : Qt::Key_Up;
    for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(PopupKeyTarget(combo), key);
    QTest::keyClick(PopupKeyTarget(combo), Qt::Key_Return);
    WaitForPopupClosed(chosen);
}

void ChooseItemByTyping(QComboBox* combo, const QString& typed) {
    const QPointer<QComboBox> chosen(combo);
    if (!EnsureOpen(chosen)) return;
    QTest::keyClicks(PopupKeyTarget(combo), typed);
    QTest::keyClick(PopupKeyTarget(combo), Qt::Key_Return);
    WaitForPopupClosed(chosen);
}

void DismissByEscape(QComboBox* combo) {
    const QPointer<QComboBox> chosen(combo);
    if (!EnsureOpen(chosen)) return;
    QTest::keyClick(PopupKeyTarget(combo), Qt::Key_Escape);
    WaitForPopupClosed(chosen);
}

void DismissByClickOutside(QComboBox* combo) {
    const QPointer<QComboBox> chosen(combo);
    if (!EnsureOpen(chosen)) return;
    QWidget* popup = combo->view()->window();
    // A press outside the pop-up reaches the pop-up itself, which closes it.
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    WaitForPopupClosed(chosen);
}
