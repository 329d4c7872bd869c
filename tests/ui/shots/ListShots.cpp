#include <QWidget>

#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CShotRegistry.h"
#include "ui/lists/pages/CTestSettingsPage.h"
#include "ui/lists/pages/SettingsStation.h"

namespace {

// A settings page of the settings station's unit, its first group opened.
void ShowSettingsPage(int pageKind, uint8_t unit, const ShotSample::Capture& capture) {
    CFakeHub hub;
    if (!SettingsStation::Load(hub)) return;
    CTestSettingsPage page(pageKind);
    page.SetDataIF(&hub);
    page.CreateWindow();
    page.NotifyState(0, 1);
    page.SetUnit(SettingsStation::WordOf(unit), unit);
    page.UpdateView();
    // The unit page shows its last rows, the passwords among them; the others their first group.
    if (pageKind == 0) page.List()->EnsureVisible(page.List()->GetItemCount() - 1, false);
    if (pageKind != 0) page.ShowRowOf(18, 0);
    page.Window()->show();
    capture(*page.Window());
    page.Window()->hide();
}

const ShotRegistration kTerminalSettings("settings_list_opcua_unit",
                                         [](CFakeHub&, const ShotSample::Capture& capture) {
                                             ShowSettingsPage(0, SettingsStation::kOpcUa, capture);
                                         });
const ShotRegistration kChannelSettings("settings_list_analog_channels",
                                        [](CFakeHub&, const ShotSample::Capture& capture) {
                                            ShowSettingsPage(2, SettingsStation::kAnalog4, capture);
                                        });

}  // namespace
