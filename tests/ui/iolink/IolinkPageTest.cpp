/*
 * Brings a page up over the station, takes it down again and reads back what a test compares. Open
 * gives the page its data source, unit and documents before the window is created. It clears the
 * hub's calls last, so that Sent lists what came after opening.
 */
#include "IolinkPageTest.h"

#include <QVariant>
#include <QWidget>

#include "data/DataBlock.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/iolink/base/CIolinkDlgTmpTab.h"
#include "ui/kit/WaitUntil.h"

void IolinkPageTest::Open(CDlgTmpTab& page, int widthUnits, int heightUnits) {
    page.SetDataIF(&station.hub);
    page.SetUnit(IolinkStation::kUnitWord, IolinkStation::kUnit);
    if (auto* iolinkPage = dynamic_cast<CIolinkDlgTmpTab*>(&page))
        iolinkPage->SetIoddDocuments(station.Documents(), 8);
    page.CreateWindow();
    page.NotifyState(0, 1);
    const CDialogUnits units(page.Window()->font());
    page.Window()->resize(units.X(widthUnits), units.Y(heightUnits));
    page.Window()->show();
    ASSERT_TRUE(WaitUntilExposed(page.Window()));
    station.hub.ClearCalls();
}

void IolinkPageTest::Close(CDlgTmpTab& page) {
    if (page.HasWindow()) page.Window()->hide();
    page.DestroyWindow();
}

// Copies the mail out while the local block still exists; a block left without data gives an empty
// vector.
std::vector<uint8_t> IolinkPageTest::RequestMail() {
    DataBlock block(nullptr, 256, kUnitMail, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
    station.hub.Model().GetUnitData(IolinkStation::kUnit, &block);
    if (block.pData == nullptr) return {};
    return std::vector<uint8_t>(block.pData, block.pData + block.wLength);
}

QString IolinkPageTest::TextOf(QWidget* control) {
    return control == nullptr ? QString() : control->property("text").toString();
}
