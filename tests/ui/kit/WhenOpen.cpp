/*
 * Runs an action inside a dialog's modal run, in two queued stages: the window must first be
 * visible, then be the active modal one. Call it before running the dialog, which must outlive
 * both stages because they hold it by reference.
 */
#include "ui/kit/WhenOpen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "ui/framework/CTmplDlg.h"
#include "ui/kit/WaitUntil.h"

void WhenOpen(CTmplDlg& dialog, std::function<void()> action) {
    QTimer::singleShot(0, [&dialog, action = std::move(action)] {
        if (!WaitUntil([&dialog] { return dialog.HasWindow() && dialog.Window()->isVisible(); })) {
            ADD_FAILURE() << "the dialog never opened";
            return;
        }
        // What the dialog posted while it was shown runs first; a box it opened is answered.
        QTimer::singleShot(0, [&dialog, action] {
            if (!WaitUntil([&dialog] { return QApplication::activeModalWidget() == dialog.Window(); })) {
                ADD_FAILURE() << "the dialog never became the active modal window";
                return;
            }
            EXPECT_TRUE(WaitUntilExposed(dialog.Window()));
            action();
        });
    });
}
