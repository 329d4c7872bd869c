/*
 * Captures the current status page for six units of one station and the forcing pages for digital,
 * analog and IO-Link units. Each sample loads or delivers the station lines into a hub of its own
 * and then lets one template build, fill and capture the page. The unit word and the unit's
 * position are passed separately and have to describe the same unit of that station. Forced values
 * reach the hub as lines before the page is built.
 */
#include <QWidget>
#include <functional>
#include <string>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CShotRegistry.h"
#include "ui/kit/OpeningPageSizes.h"
#include "ui/kit/StationLines.h"
#include "ui/kit/WaitUntil.h"
#include "ui/pages/CForceDlg.h"
#include "ui/pages/CForceIOLDlg.h"
#include "ui/pages/CForceList.h"
#include "ui/pages/CNowUnit.h"
#include "ui/pages/PageStations.h"

namespace {

// Builds the page on the station, bound to the unit, lets prepare act on it, shows it and
// hands it to capture.
template <typename Page>
void ShowPage(CFakeHub& hub, uint32_t word, uint8_t unit, const ShotSample::Capture& capture,
              const std::function<void(Page&)>& prepare = {}) {
    Page page;
    page.SetDataIF(&hub);
    page.CreateWindow();
    page.NotifyState(0, 1);
    page.SetUnit(word, unit);
    page.Window()->resize(kSubWindowPageSize);
    page.Window()->show();
    // The page is refreshed and captured only once its window is really on screen; if that does
    // not happen, the sample ends without a picture.
    if (!WaitUntilExposed(page.Window())) return;
    page.UpdateView();
    if (prepare) prepare(page);
    capture(*page.Window());
    page.Window()->hide();
}

void StatusShot(const char* name, uint8_t unit, uint32_t word) {
    // The registration object is a temporary that is gone after this statement, so the sample has
    // to live on in the registry. Unit and word are captured by value because the lambda runs long
    // after this function has returned.
    ShotRegistration(name, [unit, word](CFakeHub&, const ShotSample::Capture& capture) {
        CFakeHub hub;
        if (hub.LoadStation("current_status")) ShowPage<CNowUnit>(hub, word, unit, capture);
    });
}

// Plain calls cannot stand at namespace scope, so they run inside the initialiser of a constant;
// the returned true only gives it a value.
const bool kStatusShots = [] {
    StatusShot("current_status_ethernetip_terminal", 0, 0x07010000);
    StatusShot("current_status_input16", 1, 0x2C080200);
    StatusShot("current_status_inout8", 2, 0x2B180101);
    StatusShot("current_status_analog_input", 3, 0x51080400);
    StatusShot("current_status_iolink_master", 4, 0xD3000C04);
    StatusShot("current_status_end_unit", 5, 0xE0000000);
    return true;
}();

const ShotRegistration kForcedDigital("forced_io_inout8", [](CFakeHub&, const ShotSample::Capture& capture) {
    CFakeHub hub;
    // The first list sets bits only where the second has them too: 0x05 is bits 0 and 2, within
    // bits 0 to 3 of 0x0F.
    if (!hub.LoadStation("forcing") || !hub.Deliver(ForceLine(2, true, {0x05}, {0x0F}))) return;
    ShowPage<CForceDlg>(hub, 0x2B180101, 2, capture);
});

const ShotRegistration kForcedAnalog("forced_io_analog_editor", [](CFakeHub&,
                                                                   const ShotSample::Capture& capture) {
    CFakeHub hub;
    // Only bytes 2 and 3 are filled. At two bytes to an analog channel they belong to channel 1,
    // with the value 0x12 0x34.
    if (!hub.LoadStation("forcing") ||
        !hub.Deliver(ForceLine(3, true, {0, 0, 0x12, 0x34, 0, 0, 0, 0}, {0, 0, 0xFF, 0xFF, 0, 0, 0, 0})))
        return;
    ShowPage<CForceDlg>(hub, 0x52080800, 3, capture, [](CForceDlg& page) {
        // repaint draws at once, where update would only queue the drawing, so the cell areas read
        // next are those of the current list.
        page.EditList()->viewport()->repaint();
        // Clicks the middle of the cell with index 0, found through its drawn area, so the sample
        // does not depend on fixed pixel positions.
        for (const ForceCellArea& area : page.EditList()->GetCellAreas())
            if (area.index == 0) page.OnForceListClick(area.rect.center().x(), area.rect.center().y());
    });
});

void ShowIolinkPage(int area, const ShotSample::Capture& capture) {
    using namespace PageStations;
    CFakeHub hub;
    const uint32_t word = Iolink(16, 4);
    // The unit order comes first, because the settings and force lines refer to position 1, which
    // it gives to the IO-Link word. Each force list has 16 bytes, matching the 16 in that word.
    // The first line that the hub refuses ends the sample.
    for (const std::string& line :
         {UnitOrderLine({kEtherCat, word}), SettingsLine(1, IolinkSettings({{0, 1, 4, 2}, {1, 1, 2, 0}})),
          ForceLine(1, true, {0, 0x21, 0, 0, 0, 0, 0x11, 0x22, 0, 0, 0, 0, 0, 0, 0, 0},
                    {0, 0x23, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0})})
        if (!hub.Deliver(line)) return;
    ShowPage<CForceIOLDlg>(hub, word, 1, capture, [area](CForceIOLDlg& page) {
        page.SignalCombo()->setCurrentIndex(1);
        page.SignalCombo()->hidePopup();
        page.AreaCombo()->setCurrentIndex(area);
        page.AreaCombo()->hidePopup();
        // ShowPage refreshes the page before this lambda runs, so the chosen signal and area need
        // a refresh of their own.
        page.UpdateView();
    });
}

const ShotRegistration kIolinkFixed("forced_io_iolink_fixed_part",
                                    [](CFakeHub&, const ShotSample::Capture& capture) {
                                        ShowIolinkPage(0, capture);
                                    });
const ShotRegistration kIolinkPort("forced_io_iolink_port",
                                   [](CFakeHub&, const ShotSample::Capture& capture) {
                                       ShowIolinkPage(1, capture);
                                   });

}  // namespace
