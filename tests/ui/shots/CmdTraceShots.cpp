/*
 * Registers the picture of the command trace dialog, with the default file name already entered in
 * its box.
 */
#include <QLineEdit>

#include "ui/dialogs/MakeCmdTransDlg.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CShotRegistry.h"

namespace {

const ShotRegistration kCommandTrace("command_trace", [](CFakeHub&, const ShotSample::Capture& capture) {
    MakeCmdTransDlg dialog(nullptr);
    dialog.FileNameBox()->setText(MakeCmdTransDlg::DefaultFileName());
    capture(dialog);
});

}  // namespace
