#pragma once

#include <QString>
#include <functional>

class CTmplDlg;

// What a timer tick or a window message has to tell: the box, as the dialog's ShowMsgBox opens
// it, comes once the handler has returned (see CDeferredCalls), and answered gets its answer.
// Dropped when the dialog's window is gone by then.
void PostMsgBox(CTmplDlg& dialog, const QString& text, unsigned flags, std::function<void(int)> answered = {});
// The same, with the text made as the box opens: what it tells may change while the box waits
// behind another run.
void PostMsgBox(CTmplDlg& dialog, std::function<QString()> makeText, unsigned flags,
                std::function<void(int)> answered = {});

// Runs the call once the tick or window message under way has returned, without waiting for the
// boxes PostMsgBox holds back.
void RunAfterTick(CTmplDlg& dialog, std::function<void()> call);
