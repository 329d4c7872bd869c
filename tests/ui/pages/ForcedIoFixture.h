#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/kit/CFakeHub.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"
#include "ui/pages/CForceDlg.h"
#include "ui/pages/ShownPage.h"

// The forced-I/O page of one unit of the forcing station, shown over the fake hub.
class ForcedIoFixture : public GuiTest {
protected:
    // The station's units, by index: 32 output points on two lines of 16, 8 input points above
    // 8 output points, four analog input channels on one line, two analog input channels of which
    // the second is disabled, analog channels on both sides, an IO-Link master waiting for a
    // restart, 16 output points.
    enum Unit : uint8_t { kOutput32 = 1, kInOut8, kAnalogIn4, kAnalogIn2, kAnalogInOut, kIolinkWaiting, kOutput16 };
    static constexpr uint32_t kWords[] = {0x07000000, 0x2D700004, 0x2B180101, 0x52080800,
                                          0x51080400, 0x51180202, 0xD3000C04, 0x2C100002};
    // Room for any unit's force block (values and masks) as the hub hands it out.
    static constexpr uint16_t kLargestBlock = 3000;

    using Bytes = std::vector<uint8_t>;

    CPausedTimersScope pausedTimers;
    void SetUp() override;
    void TearDown() override;

    // Shows the page of the unit with the connection state, refreshed and painted, the hub's calls
    // so far forgotten.
    void Open(uint8_t unit, int connection = 1);
    // A refresh and a paint, which records the cells of both lists.
    void Refresh();
    CForceDlg& Page() { return page->page; }
    // The side's block of the edit copy or the device copy (values, then masks), as the hub hands
    // it out.
    Bytes Block(uint8_t unit, bool input, bool device = false);

    CFakeHub hub;
    std::unique_ptr<ShownPage<CForceDlg>> page;
};
