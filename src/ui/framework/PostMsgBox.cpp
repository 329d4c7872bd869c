/*
 * Puts off a message box, or any other call, by posting it to the dialog's window through
 * CDeferredCalls.
 */
#include "ui/framework/PostMsgBox.h"

#include <QWidget>
#include <utility>

#include "comm/serial/trace/DebugTrace.h"
#include "ui/framework/CDeferredCalls.h"
#include "ui/framework/CTmplDlg.h"

void PostMsgBox(CTmplDlg& dialog, const QString& text, unsigned flags, std::function<void(int)> answered) {
    // The closure refers to the dialog itself but owns the text and the callback, since the
    // caller's own may be gone when it runs.
    RunAfterTick(dialog, [&dialog, text, flags, answered = std::move(answered)] {
        const int answer = dialog.ShowMsgBox(text, flags);
        if (answered) answered(answer);
    });
}

void RunAfterTick(CTmplDlg& dialog, std::function<void()> call) {
    // The call is dropped here, so a box's answered callback does not run either.
    if (!dialog.HasWindow()) {
        DebugTrace("RunAfterTick(%d) dialog %d has no window; nothing runs\r\n", __LINE__, dialog.TemplateId());
        return;
    }
    CDeferredCalls::Post(dialog.Window(), std::move(call));
}
