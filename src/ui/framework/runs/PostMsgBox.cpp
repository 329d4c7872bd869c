#include "ui/framework/runs/PostMsgBox.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "comm/serial/trace/DebugTrace.h"
#include "ui/framework/runs/CDeferredCalls.h"
#include "ui/framework/runs/COpenRuns.h"
#include "ui/framework/CTmplDlg.h"

namespace {

bool HasWindowToRunIn(CTmplDlg& dialog) {
    if (dialog.HasWindow()) return true;
    DebugTrace("RunAfterTick(%d) dialog %d has no window; nothing runs\r\n", __LINE__, dialog.TemplateId());
    return false;
}

}  // namespace

void PostMsgBox(CTmplDlg& dialog, const QString& text, unsigned flags, std::function<void(int)> answered) {
    PostMsgBox(dialog, [text] { return text; }, flags, std::move(answered));
}

void PostMsgBox(CTmplDlg& dialog, std::function<QString()> makeText, unsigned flags,
                std::function<void(int)> answered) {
    if (!HasWindowToRunIn(dialog)) return;
    CDeferredCalls::Post(dialog.Window(), [&dialog, makeText = std::move(makeText), flags,
                                           answered = std::move(answered)] {
        const int answer = dialog.ShowMsgBox(makeText(), flags);
        if (answered) answered(answer);
    });
}

// Not queued behind the boxes: a modal run asked for while a box's answer is being acted on (a
// Retry that connects and is asked for the login) is what that answer waits for.
void RunAfterTick(CTmplDlg& dialog, std::function<void()> call) {
    if (!HasWindowToRunIn(dialog)) return;
    const QPointer<QWidget> window = dialog.Window();
    QMetaObject::invokeMethod(
        window,
        [window, call = std::move(call)] {
            if (COpenRuns::IsRetired(window)) return;
            call();
        },
        Qt::QueuedConnection);
}
