#pragma once

#include <QPointer>
#include <QWidget>
#include <QString>
#include <map>
#include <memory>

#include "ui/framework/CAppMessageQueue.h"
#include "ui/framework/CTimerTable.h"
#include "ui/framework/CWindowEvents.h"
#include "ui/units/CUIDataCnv.h"


// The base of every dialog. The object outlives its window: CreateWindow makes the window and
// runs OnInitDialog, which builds the controls and registers them by their numeric ids;
// DestroyWindow ends it (and its timers) while the object stays. A window Qt deletes on its own
// (as a child of a window that goes) ends the timers just the same: no tick reaches an object
// whose window is gone. Every dialog has the dialog
// font, a white background, tooltips (shown on disabled controls too), the hand cursor over the
// controls IsOwnControl names, Enter that never closes it, Escape and Space swallowed, its own
// timer table and window messages, and one message-box routine.
class CTmplDlg : protected CWindowEvents {
public:
    CTmplDlg(int templateId, CTmplDlg* parent);
    virtual ~CTmplDlg();
    CTmplDlg(const CTmplDlg&) = delete;
    CTmplDlg& operator=(const CTmplDlg&) = delete;

    // Notification from the owner: kind 0 connection state, kind 1 language changed.
    virtual void NotifyState(int kind, int value);
    // Whether the control is one of this dialog's clickable controls (hand cursor).
    virtual bool IsOwnControl(QWidget* control) = 0;

    bool HasWindow() const { return !m_pWindow.isNull(); }
    // Creates the window as a child of parentWindow (a dialog's window is a top-level window
    // owned by it) and initialises it; false when it already exists.
    bool CreateWindow(QWidget* parentWindow = nullptr);
    void DestroyWindow();
    QWidget* Window() const { return m_pWindow; }
    int TemplateId() const { return m_nTemplateId; }
    CTmplDlg* Parent() const { return m_pParent; }

    void RegisterControl(int controlId, QWidget* control);
    // The control registered under the id, null when the dialog has none.
    QWidget* GetDlgItem(int controlId) const;
    const std::map<int, QPointer<QWidget>>& Controls() const { return m_controls; }

    // The dialog's own registry of the unit displays, for every look-up by unit code.
    const CUIDataCnv& DataCnv() const { return m_displays; }

    void SetMsgOwner(CTmplDlg* owner) { m_pMsgOwner = owner; }
    CTmplDlg* MsgOwner() const { return m_pMsgOwner; }
    // A box captioned "KSVTools " over the message-box owner; at most one such box is open.
    // A null text, or no window, shows nothing and answers 0.
    int ShowMsgBox(const QString& text, unsigned flags);
    int ShowMsgBoxOk(const QString& text) { return ShowMsgBox(text, 0); }
    // A box of this dialog's own, captioned "KSVTools", that closes no other box.
    int ShowPlainMsgBox(const QString& text, unsigned flags);
    // Runs the dialog modally (its window made for the run, as a child of this one's, or of the
    // nearest owner's that has a window) with every other window blocked, or only this one's and
    // those above it for a dialog that blocks only its owners; the dialog opens raised and active
    // over the window it blocks, and its message boxes go over it meanwhile. Answers its end
    // code, or 2 (Cancel) when its window went during the run with the window it blocks or this
    // object; nothing of a gone object is touched after the run. A dialog already in its run is
    // not run again: the call answers -1 and the run under way goes on.
    int RunModal(CTmplDlg& dialog);
    // Its modal runs leave windows of other owners usable: a dialog of the connection must not
    // stop the command-trace window from tracing the connect from its first command.
    void BlockOnlyOwnersWhenRun() { m_bBlocksOnlyOwners = true; }
    void EndDialog(int code);
    // Enables the control and removes its tooltip, or disables it with the text of stringId as
    // its tooltip. Nothing happens while the dialog has no window.
    void EnableWithTip(int controlId, bool enable, unsigned stringId);

    void SetTimer(int id) { m_timers.Set(id); }
    void KillTimer(int id) { m_timers.Kill(id); }
    CTimerTable& Timers() { return m_timers; }
    // Any thread.
    void PostAppMessage(int number) { m_messages.Post(number); }

protected:
    // Builds the controls; the window exists.
    virtual bool OnInitDialog();
    virtual void OnTimer(int id);
    virtual void OnAppMessage(int number);
    // Makes the bare window; tab pages make a child widget instead of a dialog.
    virtual QWidget* MakeWindow(QWidget* parentWindow);
    virtual void OnShowWindow(bool shown);
    virtual void OnSize(int width, int height);

    void WindowShown(bool shown) override { OnShowWindow(shown); }
    void WindowResized(int width, int height) override { OnSize(width, height); }

private:
    void DetachWindow();
    // The window itself is deleted and signals nothing more; its timers end.
    void WindowGone();
    void FireTimer(int id);
    // The window a modal run or a box of this dialog goes over.
    QWidget* BlockedWindow() const;

    int m_nTemplateId;
    CTmplDlg* m_pParent;
    CTmplDlg* m_pMsgOwner;
    QPointer<QWidget> m_pWindow;
    QMetaObject::Connection m_windowGone;
    // It had a window, and that window has gone: its timers fire no more.
    bool m_bWindowWent = false;
    std::map<int, QPointer<QWidget>> m_controls;
    CTimerTable m_timers;
    CAppMessageQueue m_messages;
    CUIDataCnv m_displays;
    bool m_bBlocksOnlyOwners = false;
    bool m_bInRun = false;
    // Expires with the object: a modal run tells by it whether its owner and its dialog outlived
    // the run.
    std::shared_ptr<int> m_pLifetime = std::make_shared<int>(0);
};
