/*
 * Tests the device window CDeviceDlg by doing to it what a device scan, the registration page and
 * a user do. The fixture wires a hidden window to a station and two plain owner dialogs; Scan puts
 * an IODD on the window's port and rebuilds the pages, and Show makes the result visible. A scan
 * hides the window again, so checks of visibility or pixels need a Show after it. Tabs and menu
 * pages are then compared with what the IODD on that port offers.
 */
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "DerivedIodd.h"
#include "IolinkStation.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/device/DeviceCommon.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/texts/CLanguage.h"
#include "ui/units/UnitCatalogue.h"

namespace {

constexpr int kProgramIcon = 128;

// The spaces around each word are part of the expected text. The first two tabs are there even
// without an IODD; the other four stand for menu pages 0 to 3, so with all of them present menu
// page 1 is tab 3.
const QStringList kAllTabs{" Common ", " ProcessData ", " Identification ", " Parameter ", " Observation ",
                           " Diagnosis "};

class DeviceWindowTest : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        MakeWindow(IolinkStation::kUnitWord, 1, 0);
    }
    void TearDown() override {
        window.reset();
        GuiTest::TearDown();
    }
    // As the sub-window makes it at its binding.
    void MakeWindow(uint32_t unitWord, uint8_t position, uint8_t port) {
        // The new window is constructed before the assignment destroys the old one. Pointers to
        // pages or controls of the earlier window are invalid afterwards, so a test that calls
        // this again must fetch them anew.
        window = std::make_unique<CDeviceDlg>(nullptr);
        ASSERT_TRUE(window->CreateWindow(nullptr));
        window->SetDataInterface(&station.hub);
        window->SetUnitPort(unitWord, position, port);
        window->SetOwners(&subWindow, &mainWindow);
        window->SetIoddDocuments(station.Documents());
        window->Window()->hide();
    }
    // What a device scan does with the window, through the registration page's interface.
    void Scan(const std::string& path) {
        if (!path.empty()) {
            ASSERT_TRUE(station.LoadDevice(window->Port(), path));
        }
        DeviceWindowIF& device = *window;
        ASSERT_TRUE(device.IsWindowCreated());
        // The old pages go before the new ones are built, and the state comes last so that it
        // reaches the new pages. The window stays hidden at the end; the caller decides when to
        // show it.
        device.HideWindow();
        device.DestroyPages();
        device.BuildPages();
        device.NotifyState(0, 1);
    }
    void Show() {
        window->Window()->show();
        QApplication::processEvents();
    }
    QStringList Tabs() const {
        QStringList tabs;
        for (int i = 0; i < window->TabCtrl()->GetItemCount(); ++i) tabs << window->TabCtrl()->TabBar()->tabText(i);
        return tabs;
    }
    QString Title() const { return static_cast<QLabel*>(window->GetDlgItem(CDeviceDlg::kTitleStatic))->text(); }
    QString ButtonText(int id) const { return static_cast<QPushButton*>(window->GetDlgItem(id))->text(); }

    // The window gets the addresses of this hub and of the two dialogs, so all three are declared
    // before it and are destroyed after it.
    IolinkStation station;
    CPlainDialog subWindow;
    CPlainDialog mainWindow;
    std::unique_ptr<CDeviceDlg> window;
    DerivedIodd derived;
};

TEST_F(DeviceWindowTest, TabsFollowTheRoleMenusOfThePortsIodd) {
    const std::string identAndDiag = derived.Make(
        Example09(), "ident-diag.xml",
        {{"<SpecialistRoleMenuSet>\n          <IdentificationMenu menuId=\"M_MSR_Ident\"/>\n"
          "          <ParameterMenu menuId=\"M_MSR_Param\"/>\n          <ObservationMenu menuId=\"M_OMSR_Observe\"/>",
          "<SpecialistRoleMenuSet>\n          <IdentificationMenu menuId=\"M_MSR_Ident\"/>"}});
    // Scan takes an empty path to mean no IODD, so an empty result must stop the test here rather
    // than pass as another case.
    ASSERT_FALSE(identAndDiag.empty());
    struct Case {
        const char* name;
        uint8_t port;
        std::string path;
        QStringList tabs;
    };
    const std::vector<Case> cases{
        {"example 09", 0, Example09(), kAllTabs},
        {"identification and diagnosis only", 0, identAndDiag,
         {" Common ", " ProcessData ", " Identification ", " Diagnosis "}},
        {"a port without IODD", 5, std::string(), {" Common ", " ProcessData "}},
    };
    // Each case gets a new window but shares the station. Nothing is loaded on port 5, so it stays
    // without IODD whatever port 0 holds.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MakeWindow(IolinkStation::kUnitWord, 1, test.port);
        Scan(test.path);
        Show();
        EXPECT_EQ(Tabs(), test.tabs);
        EXPECT_EQ(window->TabCtrl()->GetCurSel(), 0);
        EXPECT_TRUE(window->Page(0)->Window()->isVisible());
        EXPECT_EQ(window->Page(0), static_cast<CDlgTmpTab*>(&window->CommonPage()));
        window->Window()->hide();
    }
    // The window is still that of the last case, on port 5 with two pages, so index 2 is the first
    // one past the end.
    EXPECT_EQ(window->Page(2), nullptr);
    MakeWindow(IolinkStation::kUnitWord, 1, 0);
    Scan(identAndDiag);
    // A tab index and a menu page index are different numbers. With parameter and observation left
    // out, tab 2 is menu page 0 and tab 3 is menu page 3, because a menu page keeps its number
    // when others are absent.
    EXPECT_EQ(window->Page(2), static_cast<CDlgTmpTab*>(&window->MenuPage(0)));
    EXPECT_EQ(window->Page(3), static_cast<CDlgTmpTab*>(&window->MenuPage(3)));
    EXPECT_EQ(window->MenuPage(3).MenuId(), "M_MSR_Diag");
}

TEST_F(DeviceWindowTest, AClickOnATabShowsItsPageAlone) {
    Scan(Example09());
    Show();
    QTabBar* bar = window->TabCtrl()->TabBar();
    // Goes through the tab bar's mouse handling rather than SetCurSel, so the page change has to
    // follow from the click itself.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    EXPECT_EQ(window->TabCtrl()->GetCurSel(), 3);
    for (int i = 0; i < window->PageCount(); ++i) EXPECT_EQ(window->Page(i)->Window()->isVisible(), i == 3) << i;
    // Being a control of the window is not enough for IsOwnControl: both buttons come from the
    // same GetDlgItem, yet the sub-window button is not counted.
    EXPECT_TRUE(window->IsOwnControl(window->TabCtrl()));
    EXPECT_TRUE(window->IsOwnControl(window->GetDlgItem(CDeviceDlg::kMainWindowButton)));
    EXPECT_FALSE(window->IsOwnControl(window->GetDlgItem(CDeviceDlg::kSubWindowButton)));
    window->Window()->hide();
}

TEST_F(DeviceWindowTest, BeforeTheFirstScanTheWindowHasTitleAndButtonsButNoTabs) {
    // The shell draws the program's icon; here a plain picture stands in for it.
    CPictureProvider::Instance().Register(kProgramIcon, [] {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        return image;
    });
    // SetUp made its window before the picture was registered, so the test makes another that has
    // it from the start. Scan is not called, so no pages are built and there are no tabs.
    MakeWindow(IolinkStation::kUnitWord, 1, 0);
    Show();
    EXPECT_EQ(window->TabCtrl()->GetItemCount(), 0);
    EXPECT_TRUE(Title().startsWith(QStringLiteral("NO.01 ")));
    EXPECT_TRUE(window->GetDlgItem(CDeviceDlg::kMainWindowButton)->isVisible());
    EXPECT_TRUE(window->GetDlgItem(CDeviceDlg::kSubWindowButton)->isVisible());
    EXPECT_EQ(ButtonText(CDeviceDlg::kMainWindowButton), QStringLiteral("View Main window"));
    EXPECT_EQ(ButtonText(CDeviceDlg::kSubWindowButton), QStringLiteral("View Sub window"));
    EXPECT_EQ(window->Window()->windowTitle(), QStringLiteral("KSVTools Device SubWindow"));
    EXPECT_EQ(window->Window()->parentWidget(), nullptr);
    // The program's icon, as the main window and the sub-windows have it.
    const QImage programIcon = CPictureProvider::Instance().Picture(kProgramIcon);
    ASSERT_FALSE(programIcon.isNull());
    const QIcon icon = window->Window()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    // QImage comparison also looks at the format, so both sides are converted to the same one and
    // only the pixels can differ.
    EXPECT_EQ(icon.pixmap(programIcon.size()).toImage().convertToFormat(QImage::Format_ARGB32),
              programIcon.convertToFormat(QImage::Format_ARGB32));
    window->Window()->hide();
}

TEST_F(DeviceWindowTest, TitleNamesPositionUnitAndPort) {
    MakeWindow(IolinkStation::kUnitWord, 3, 2);
    Scan(std::string());
    Show();
    // Position 3 is written with two digits as 03, while port 2 appears as its plain number,
    // counted from 0. The scan had no path, so the title does not depend on an IODD.
    EXPECT_EQ(Title(), QStringLiteral("NO.03 ") + MakeUnitTitle(IolinkStation::kUnitWord) + QStringLiteral("  Port 2"));
    const QFont font = window->GetDlgItem(CDeviceDlg::kTitleStatic)->font();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pixelSize(), 18);
    window->Window()->hide();
}

// A reader keeps the tab list's name through the time its window is hidden: the scan rebuilds the
// tabs of a hidden window on the first page, and the reader is told so before the window shows.
TEST_F(DeviceWindowTest, AReaderIsToldTheTabListsNameAsTheScanRebuildsItsTabs) {
    Scan(Example09());
    Show();
    QTabBar* bar = window->TabCtrl()->TabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    ASSERT_EQ(CScreenReader::Node(bar)->text(QAccessible::Name), kAllTabs[3]);
    // Made after the click, so what it hears comes from the second scan. That scan loads the same
    // IODD: the tab texts stay equal and just the selected tab differs.
    CScreenReader reader;
    Scan(Example09());
    ASSERT_FALSE(window->Window()->isVisible());
    const auto toldNames = [&reader, bar] {
        QStringList names;
        for (const CScreenReader::Heard& heard : reader.HeardSoFar())
            if (heard.type == QAccessible::NameChanged && heard.object == bar) names << heard.text;
        return names;
    };
    ASSERT_FALSE(toldNames().isEmpty());
    // Rebuilding may announce several names on the way; the one told last is what the reader
    // keeps.
    EXPECT_EQ(toldNames().last(), kAllTabs[0]);
    Show();
    EXPECT_EQ(CScreenReader::Node(bar)->text(QAccessible::Name), kAllTabs[0]);
    window->Window()->hide();
}

TEST_F(DeviceWindowTest, ASecondScanFindingAnotherDeviceRebuildsTheTabs) {
    Scan(Example09());
    Show();
    window->TabCtrl()->SetCurSel(3);
    ASSERT_EQ(window->TabCtrl()->GetCurSel(), 3);
    Scan(SharedIodd("community-examples/IO-Link-01-BasicDevice-20211215-IODD1.1.xml"));
    Show();
    EXPECT_EQ(window->TabCtrl()->GetCurSel(), 0);
    // Both devices give the same six tab texts, so those cannot tell them apart. The menu id is
    // compared with the document the station now holds, where entry 1 of the role menus belongs to
    // menu page 1.
    EXPECT_EQ(window->MenuPage(1).MenuId(), station.documents[0]->GetRoleMenus("SpecialistRoleMenuSet")[1].menuId);
    EXPECT_EQ(Tabs(), kAllTabs);
    window->Window()->hide();
}

TEST_F(DeviceWindowTest, SizeStaysAtLeast700AndPagesFollowTheTabArea) {
    Scan(Example09());
    Show();
    window->Window()->resize(500, 400);
    QApplication::processEvents();
    EXPECT_GE(window->Window()->width(), 700);
    EXPECT_GE(window->Window()->height(), 700);
    window->Window()->resize(900, 820);
    QApplication::processEvents();
    for (int i = 0; i < window->PageCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window->Page(i)->Window()->geometry(), window->TabCtrl()->DisplayArea());
    }
    // At a window width of 900 this leaves less than 50 pixels for the margins, so the tab control
    // must have grown with the window.
    EXPECT_GT(window->TabCtrl()->width(), 850);
    window->Window()->hide();
}

TEST_F(DeviceWindowTest, TwoBandsInTheBandColour) {
    Show();
    window->Window()->resize(760, 760);
    QApplication::processEvents();
    const QImage image = window->Window()->grab().toImage();
    const int w = image.width();
    const int h = image.height();
    const QRgb band = CDlgHaveTab::kBandColor.rgb();
    struct Probe {
        int x;
        int y;
        bool inBand;
    };
    // The probes sit on both sides of each edge. In an image of 760 by 760 the upper band covers
    // rows 22 to 43 and the lower one rows 716 to 737, each 22 pixels high, and the bands run from
    // column 4 to column 755.
    const std::vector<Probe> probes{{4, 22, true},      {w - 5, 43, true},      {3, 30, false},     {w - 4, 30, false},
                                    {100, 21, false},   {100, 44, false},       {4, h - 44, true},  {w - 5, h - 23, true},
                                    {100, h - 45, false}, {100, h - 22, false}};
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
        EXPECT_EQ(image.pixel(probe.x, probe.y) == band, probe.inBand);
    }
    window->Window()->hide();
}

TEST_F(DeviceWindowTest, ViewButtonsBringTheOwnersToTheFrontWhereTheyAre) {
    // SetUp passed these dialogs on before they had windows of their own, so the view buttons must
    // work with windows created later.
    for (CPlainDialog* owner : {&subWindow, &mainWindow}) {
        owner->CreateWindow(nullptr);
        owner->Window()->setGeometry(120, 140, 300, 200);
        owner->Window()->hide();
    }
    Show();
    window->Window()->move(30, 40);
    window->HideWindow();
    static_cast<DeviceWindowIF&>(*window).ShowOnTop();
    EXPECT_TRUE(window->Window()->isVisible());
    EXPECT_EQ(window->Window()->pos(), QPoint(30, 40));
    const QRect subPlace = subWindow.Window()->geometry();
    QTest::mouseClick(static_cast<QPushButton*>(window->GetDlgItem(CDeviceDlg::kSubWindowButton)), Qt::LeftButton);
    EXPECT_TRUE(subWindow.Window()->isVisible());
    EXPECT_FALSE(mainWindow.Window()->isVisible());
    EXPECT_EQ(subWindow.Window()->geometry(), subPlace);
    QTest::mouseClick(static_cast<QPushButton*>(window->GetDlgItem(CDeviceDlg::kMainWindowButton)), Qt::LeftButton);
    EXPECT_TRUE(mainWindow.Window()->isVisible());
    EXPECT_EQ(mainWindow.Window()->geometry().size(), QSize(300, 200));
    for (CPlainDialog* owner : {&subWindow, &mainWindow}) owner->DestroyWindow();
    window->Window()->hide();
}

// Keys only: "Device settings" takes the keys to the device window, also one already open, and
// each view button takes them to the window it brings up, onto the control they were on there.
TEST_F(DeviceWindowTest, ViewButtonsTakeTheKeysToTheWindowTheyBringUp) {
    struct Owner {
        CPlainDialog* dialog;
        int button;
        QLineEdit* control;
    };
    std::vector<Owner> owners{{&subWindow, CDeviceDlg::kSubWindowButton, nullptr},
                              {&mainWindow, CDeviceDlg::kMainWindowButton, nullptr}};
    for (Owner& owner : owners) {
        owner.dialog->CreateWindow(nullptr);
        owner.control = new QLineEdit(owner.dialog->Window());
        owner.dialog->Window()->show();
        owner.dialog->Window()->activateWindow();
        ASSERT_TRUE(WaitUntilActive(owner.dialog->Window()));
        // The window is active by now, so this edit becomes the one that has the keys there; the
        // last check of the test expects the keys back on it.
        owner.control->setFocus();
    }
    Show();
    // The registration page's "Device settings" for a window open behind the sub-window.
    subWindow.Window()->activateWindow();
    ASSERT_TRUE(WaitUntilActive(subWindow.Window()));
    static_cast<DeviceWindowIF&>(*window).ShowOnTop();
    ASSERT_TRUE(WaitUntilActive(window->Window()));
    for (const Owner& owner : owners) {
        SCOPED_TRACE(owner.button);
        window->Window()->activateWindow();
        ASSERT_TRUE(WaitUntilActive(window->Window()));
        QWidget* button = window->GetDlgItem(owner.button);
        TabTo(button);
        QTest::keyClick(button, Qt::Key_Return);
        ASSERT_TRUE(WaitUntilActive(owner.dialog->Window()));
        EXPECT_EQ(QApplication::focusWidget(), owner.control);
    }
    for (const Owner& owner : owners) owner.dialog->DestroyWindow();
    window->Window()->hide();
}

TEST_F(DeviceWindowTest, ALanguageChangeRetitlesTheButtonsNotTheTabs) {
    Scan(Example09());
    Show();
    // Each language change is followed by NotifyState(1, 0) before the button texts are read. The
    // two sets are compared with each other, so no translated wording is fixed here.
    GetLanguageHolder().SetUiLanguage(0x0011);
    window->NotifyState(1, 0);
    const QString japaneseMain = ButtonText(CDeviceDlg::kMainWindowButton);
    const QString japaneseSub = ButtonText(CDeviceDlg::kSubWindowButton);
    const QStringList tabs = Tabs();
    GetLanguageHolder().SetUiLanguage(0x0009);
    window->NotifyState(1, 0);
    EXPECT_NE(japaneseMain, ButtonText(CDeviceDlg::kMainWindowButton));
    EXPECT_NE(japaneseSub, ButtonText(CDeviceDlg::kSubWindowButton));
    EXPECT_EQ(tabs, kAllTabs);
    EXPECT_EQ(Tabs(), kAllTabs);
    window->Window()->hide();
}

TEST_F(DeviceWindowTest, NotifyStateBeforeTheUnitIsSetChangesNothing) {
    MakeWindow(0, 1, 0);
    Scan(Example09());
    QWidget* readAll = window->MenuPage(1).GetDlgItem(CIoddDeviceList::kReadAllButton);
    ASSERT_NE(readAll, nullptr);
    const bool enabled = readAll->isEnabled();
    // Sends the opposite of the present state: if the button is enabled the second argument is 0,
    // otherwise 1. A window that acted on it would flip the button.
    window->NotifyState(0, enabled ? 0 : 1);
    EXPECT_EQ(readAll->isEnabled(), enabled);
    // The counterpart with a unit set, where 0 does disable the button. readAll belonged to the
    // window destroyed here, so the button is fetched again.
    MakeWindow(IolinkStation::kUnitWord, 1, 0);
    Scan(Example09());
    window->NotifyState(0, 0);
    EXPECT_FALSE(window->MenuPage(1).GetDlgItem(CIoddDeviceList::kReadAllButton)->isEnabled());
}

}  // namespace
