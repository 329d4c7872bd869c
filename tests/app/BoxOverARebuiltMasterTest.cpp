#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CSubDlg.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/IolinkStation.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

namespace {

constexpr int kParameterTab = 3;
constexpr int kParameterRole = 1;
constexpr int kName = 0;
constexpr int kSet = 3;

struct RebindCase {
    const char* construct;
    // What a tick does to the master's window while a device page's box is open.
    std::function<void(CSubDlg&)> tick;
};

struct UserAction {
    const char* construct;
    std::string device;
    std::function<void()> openBox;
};

// The IO-Link master's window over the kit's station, its port 0 device window showing the
// device of a community example as a Device scan leaves it.
class BoxOverARebuiltMaster : public GuiTest {
protected:
    void TearDown() override {
        sub.reset();
        GuiTest::TearDown();
    }
    void Open(const std::string& devicePath) {
        sub.reset();
        station = std::make_unique<IolinkStation>();
        sub = std::make_unique<CSubDlg>(nullptr);
        sub->SetDataIF(&station->hub);
        sub->SetMainWindow(&mainWindow);
        ASSERT_TRUE(sub->CreateWindow(nullptr));
        sub->SetUnit(IolinkStation::kUnitWord, IolinkStation::kUnit);
        IoddDocument& document = *sub->Document(0);
        const VariableCollection* variables = nullptr;
        const DatatypeMap* datatypes = nullptr;
        station->standard11.GetVariableCollections(variables, datatypes);
        document.LinkStandardDefinitions(variables, datatypes, station->standard11.GetTextCollection());
        ASSERT_TRUE(station->hub.SetIolinkPortDevice(IolinkStation::kUnit, 0, devicePath));
        ASSERT_TRUE(document.Load(devicePath));
        DeviceWindowIF& device = *sub->DeviceWindow(0);
        device.BuildPages();
        device.NotifyState(0, 1);
        sub->DeviceWindow(0)->Window()->show();
        QApplication::processEvents();
    }
    IoddDeviceCnfListClass& List() { return *sub->DeviceWindow(0)->MenuPage(kParameterRole).List(); }
    // A click on the parameter tab, then on the set-value cell of the row of that name.
    void ClickSetValue(const QString& name) {
        QTabBar* bar = sub->DeviceWindow(0)->TabCtrl()->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kParameterTab).center());
        IoddDeviceCnfListClass& list = List();
        int row = 0;
        while (row < list.GetItemCount() && list.GetCellText(row, kName) != name) ++row;
        ASSERT_LT(row, list.GetItemCount()) << name.toStdString();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.GetCellRect(row, kSet).center());
    }
    size_t Writes() const {
        size_t writes = 0;
        for (const std::string& mail : station->hub.Mails())
            if ((std::stoul(mail.substr(4, 2), nullptr, 16) & 0x80) != 0) ++writes;
        return writes;
    }

    CPausedTimersScope pausedTimers;
    CPlainDialog mainWindow;
    std::unique_ptr<IolinkStation> station;
    std::unique_ptr<CSubDlg> sub;
};

// While a device page's box is open, a tick makes the master's device windows anew or lets them
// go. The boxes: an item of a record never read, clicked for a new value (read it first); and a
// value out of the item's range typed, then the list scrolled with the wheel, which commits it.
TEST_F(BoxOverARebuiltMaster, ADevicePagesBoxGoesAsCancelWhenTheMasterLetsItsDeviceWindowsGo) {
    const std::vector<UserAction> actions{
        {"a record's item clicked before the record was read", Example10(),
         [this] { ClickSetValue(QStringLiteral("Feature 3")); }},
        {"a value out of range typed, then the list scrolled", Example10(),
         [this] {
             ClickSetValue(QStringLiteral("Temperature Offset"));
             QLineEdit* edit = sub->DeviceWindow(0)->MenuPage(kParameterRole).ValueEdit();
             ASSERT_TRUE(edit->isVisible());
             TypeInto(edit, QStringLiteral("99999999999"));
             ASSERT_GT(List().verticalScrollBar()->maximum(), 0);
             QWidget* viewport = List().viewport();
             const QPointF at = viewport->rect().center();
             QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(viewport, &wheel);
         }},
    };
    const std::vector<RebindCase> cases{
        {"the units changed and the master is bound again",
         [](CSubDlg& master) { master.SetUnit(master.UnitIdWord(), master.UnitNumber()); }},
        {"the master left the station, or Disconnect", [](CSubDlg& master) { master.Unbind(); }},
    };
    for (const UserAction& action : actions) {
        for (const RebindCase& test : cases) {
            SCOPED_TRACE(std::string(action.construct) + ", " + test.construct);
            Open(action.device);
            const QPointer<QWidget> oldWindow = sub->DeviceWindow(0)->Window();
            CMsgBoxAnswerer boxes;
            bool boxGone = false;
            boxes.Then([&](QMessageBox& box) {
                const QPointer<QMessageBox> open(&box);
                test.tick(*sub);
                boxGone = open.isNull() || !open->isVisible();
            });
            action.openBox();

            EXPECT_EQ(boxes.Seen().size(), 1u);
            EXPECT_TRUE(boxGone);
            EXPECT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
            EXPECT_TRUE(WaitUntil([&] { return oldWindow.isNull(); }));
            EXPECT_EQ(Writes(), 0u);
        }
    }
}

}  // namespace
