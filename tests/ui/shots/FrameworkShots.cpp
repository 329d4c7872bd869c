/*
 * Registers pictures of message boxes with different flags and of a tabbed window on two of its
 * tabs. The registrations are made while the static objects of this file are constructed; the
 * windows are built only later, when a stored lambda is called with a capture callback. The boxes
 * all go through one helper, which captures and then closes them from a queued timer.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "ui/kit/CFakeHub.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/CSampleTabbedWindow.h"
#include "ui/kit/CShotRegistry.h"
#include "ui/texts/LoadStringById.h"

namespace {

void ShowBox(unsigned flags, unsigned textId, const ShotSample::Capture& capture) {
    CPlainDialog host;
    host.CreateWindow();
    host.Window()->resize(300, 200);
    host.Window()->show();
    // ShowMsgBox does not return while the box is open, so the capture is queued before the call
    // and runs from the box's own event loop.
    QTimer::singleShot(0, [&capture] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        capture(*box);
        // The click ends the box, which lets ShowMsgBox return and the sample finish.
        box->defaultButton()->click();
    });
    QString text;
    host.ShowMsgBox(LoadStringById(text, textId), flags);
    host.Window()->hide();
}

const ShotRegistration kOk("msgbox_ok", [](CFakeHub&, const ShotSample::Capture& capture) { ShowBox(0x00, 252, capture); });
const ShotRegistration kExclamation("msgbox_exclamation",
                                    [](CFakeHub&, const ShotSample::Capture& capture) { ShowBox(0x30, 164, capture); });
const ShotRegistration kRetryCancel("msgbox_retry_cancel",
                                    [](CFakeHub&, const ShotSample::Capture& capture) { ShowBox(0x35, 463, capture); });
const ShotRegistration kYesNoQuestion("msgbox_yes_no_question",
                                      [](CFakeHub&, const ShotSample::Capture& capture) { ShowBox(0x124, 484, capture); });
const ShotRegistration kYesNoInformation("msgbox_yes_no_information", [](CFakeHub&, const ShotSample::Capture& capture) {
    ShowBox(0x144, 113, capture);
});

const ShotRegistration kTabbedWindow("tabbed_window", [](CFakeHub& hub, const ShotSample::Capture& capture) {
    CSampleTabbedWindow window(&hub, 3);
    window.CreateWindow();
    window.Window()->show();
    capture(*window.Window());
    window.TabCtrl()->SetCurSel(1);
    capture(*window.Window());
    window.Window()->hide();
});

}  // namespace
