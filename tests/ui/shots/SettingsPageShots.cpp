/*
 * Captures the settings pages of several units, one sample for each combination of page class and
 * unit. A single template builds the page over a fake hub, fills it and takes the picture, while
 * an optional function scrolls the list or opens a group just before the capture. The
 * registrations differ only in the page type, the unit and that function.
 */
#include <QWidget>

#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CShotRegistry.h"
#include "ui/kit/SettingsPagesStation.h"
#include "ui/pages/CSetCHDlg.h"
#include "ui/pages/CSetUnitDlg.h"
#include "ui/pages/SetConnectorDlg.h"

namespace {

using namespace SettingsPagesStation;

// The page over the settings station's unit, at the size of a sub-window's tab page; open is
// called on it before it is captured.
template <typename Page>
void ShowSettingsPage(uint8_t unit, const ShotSample::Capture& capture, void (*open)(Page&) = nullptr) {
    CFakeHub hub;
    if (!hub.LoadStation(kName)) return;
    Page page;
    page.SetDataIF(&hub);
    page.CreateWindow();
    page.Window()->resize(720, 560);
    // The unit number is also the index into kWords, so it must be one of the station's positions;
    // word and position then belong to the same unit.
    page.SetUnit(kWords[unit], unit);
    page.NotifyState(0, 1);
    page.Window()->show();
    page.UpdateView();
    // Runs after UpdateView, because the functions passed in work on list rows that have to exist
    // by then.
    if (open != nullptr) open(page);
    capture(*page.Window());
    page.Window()->hide();
}

// Opens the group of the first element, where the settings of element 0 show.
template <typename Page>
void OpenFirstGroup(Page& page) {
    // The two locals only satisfy the signature of OnRowClick; nothing reads them afterwards.
    int element = 0;
    int item = 0;
    page.List()->OnRowClick(0, &element, &item);
}

const ShotRegistration kUnitSettings("settings_unit_opcua", [](CFakeHub&, const ShotSample::Capture& capture) {
    // A lambda without captures converts to the plain function pointer that is asked for; one with
    // captures would not compile. It scrolls to the last row: with 40 items that is row 39.
    ShowSettingsPage<CSetUnitDlg>(kOpcUa, capture, [](CSetUnitDlg& page) {
        page.List()->EnsureVisible(page.List()->GetItemCount() - 1, false);
    });
});
const ShotRegistration kPointSettings("settings_points_digital16", [](CFakeHub&, const ShotSample::Capture& capture) {
    ShowSettingsPage<CSetCHDlg>(kDigitalIn16, capture, OpenFirstGroup<CSetCHDlg>);
});
const ShotRegistration kPortSettings("settings_ports_iolink", [](CFakeHub&, const ShotSample::Capture& capture) {
    ShowSettingsPage<CSetCHDlg>(kIolinkMaster, capture, OpenFirstGroup<CSetCHDlg>);
});
const ShotRegistration kConnectorSettings("settings_connectors_digital16",
                                          [](CFakeHub&, const ShotSample::Capture& capture) {
                                              // Without a function to call, the list is captured
                                              // as UpdateView left it.
                                              ShowSettingsPage<SetConnectorDlg>(kDigitalIn16, capture);
                                          });
const ShotRegistration kConnectorGroups("settings_connectors_digital_in_out",
                                        [](CFakeHub&, const ShotSample::Capture& capture) {
                                            ShowSettingsPage<SetConnectorDlg>(kDigitalInOut, capture,
                                                                              OpenFirstGroup<SetConnectorDlg>);
                                        });

}  // namespace
