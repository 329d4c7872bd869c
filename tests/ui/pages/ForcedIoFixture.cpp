/*
 * Loads the forcing station, shows one unit's page over it and reads force blocks back from the
 * hub, so that a test can compare what its input changed.
 */
#include "ForcedIoFixture.h"

#include "data/DataBlock.h"
#include "ui/pages/CForceList.h"

void ForcedIoFixture::SetUp() {
    GuiTest::SetUp();
    ASSERT_TRUE(hub.LoadStation("forcing"));
}

void ForcedIoFixture::TearDown() {
    // The page refers to the hub and must go before the base class tears down.
    page.reset();
    GuiTest::TearDown();
}

void ForcedIoFixture::Open(uint8_t unit, int connection) {
    page = std::make_unique<ShownPage<CForceDlg>>(hub, kWords[unit], unit, connection);
    ASSERT_TRUE(page->exposed);
    Refresh();
    // Tests then see only calls caused by their own actions.
    hub.ClearCalls();
}

void ForcedIoFixture::Refresh() {
    Page().UpdateView();
    Page().EditList()->viewport()->repaint();
    Page().DeviceList()->viewport()->repaint();
}

ForcedIoFixture::Bytes ForcedIoFixture::Block(uint8_t unit, bool input, bool device) {
    DataBlock block(nullptr, kLargestBlock, input ? kUnitInputForce : kUnitOutputForce, DataBlock::kModePlain, 0,
                    device ? DataBlock::kSelectorDevice : DataBlock::kSelectorEdit);
    hub.Model().GetUnitData(unit, &block);
    // Empty when the hub supplied no data.
    return block.pData == nullptr ? Bytes() : Bytes(block.pData, block.pData + block.wLength);
}
