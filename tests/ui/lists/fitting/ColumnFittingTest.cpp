/*
 * Opens device windows and station pages in three languages and checks that their lists show texts
 * whole. Most tests use the milder check, ExpectNoTextCutWhileRoomFree, which accepts a cut text
 * when the list has no room left; the terminal settings test accepts no cut text at all. Each test
 * sets the language before it creates a window, fills the window from a fake station and waits,
 * since the columns may settle only after the first drawing.
 */
#include <QApplication>
#include <QScrollBar>
#include <QTabBar>
#include <functional>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "CutTexts.h"
#include "IolinkStation.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/kit/CDrawnTexts.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/OpeningPageSizes.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/pages/CNowUnit.h"
#include "ui/pages/CSetCHDlg.h"
#include "ui/pages/CSetUnitDlg.h"
#include "ui/texts/ThreadUiLanguage.h"

namespace {

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct Language {
    const char* name;
    uint16_t id;
};

constexpr Language kLanguages[] = {{"English", 0x0409}, {"Japanese", 0x0411}, {"Chinese", 0x0004}};

// The windows open in the language; the language before comes back at the end.
class LanguageScope {
public:
    // The former language is read in the initialiser list, before the body replaces it. Declared
    // first in a test, the scope is destroyed last, so the windows also close in the test's
    // language.
    explicit LanguageScope(uint16_t language) : m_before(GetThreadUiLanguage()) { SetThreadUiLanguage(language); }
    ~LanguageScope() { SetThreadUiLanguage(m_before); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    uint16_t m_before;
};

// No list of the shown window keeps a text cut while it has room for more of it, once the
// window has drawn itself.
void ExpectNoTextCutWhileRoomFree(QWidget& window, const std::string& what) {
    // A list that has drawn nothing has no cut text either, so the check would pass without
    // testing anything; these two conditions rule that out first.
    ASSERT_TRUE(WaitUntilExposed(&window)) << what;
    ASSERT_TRUE(DrawsListTexts(window)) << what << ": the lists draw no text";
    const bool fitted = WaitUntil([&window] { return CutWhileRoomFree(window).empty(); });
    if (fitted) return;
    std::string problems;
    // The cut texts are collected afresh for the message. The failure is not fatal, so a caller
    // goes on to its next tab or unit.
    for (const std::string& problem : CutWhileRoomFree(window)) problems += "\n  " + problem;
    ADD_FAILURE() << what << ":" << problems;
}

class ColumnFittingTest : public GuiTest, public testing::WithParamInterface<Language> {
protected:
    CPausedTimersScope pausedTimers;
};

// ---- IO-Link device windows ----

struct DeviceFile {
    // The id goes into the test's name, the name into failure messages, and the path to
    // SharedIodd.
    const char* id;
    const char* name;
    const char* path;
};

constexpr DeviceFile kDeviceFiles[] = {
    {"Datatypes", "all simple datatypes",
     "community-examples/IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml"},
    {"Hub", "IO-Link hub", "devices/Balluff-BNI_IOL-727-S51-P012-20220211-IODD1.1.xml"},
    {"Module", "4DI/4DQ module", "devices/Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml"},
};

// The blanks belong to the titles, because ClickTab compares the whole text. The same titles are
// used in all three languages.
const char* const kDeviceTabs[] = {" Identification ", " Parameter ", " Diagnosis "};

// The device on port 0 answers every read of the variables its menus show with bytes counting up.
void AnswerEveryMenuRead(IolinkStation& station) {
    // The document must be loaded by now, as it is dereferenced at once.
    IoddDocument& document = *station.documents[0];
    for (const RoleMenuEntry& role : document.GetRoleMenus("SpecialistRoleMenuSet"))
        for (const MenuVariableEntry& entry : document.GetMenuEntries(role.menuId)) {
            IsduItemInfo info;
            // A variable without a known size, or with none, gets no reply: there is nothing to
            // fill.
            if (!document.GetVariableSize(entry.id, std::string(), info) || info.byteLength == 0) continue;
            std::vector<uint8_t> bytes(info.byteLength);
            // The bytes run from 0x31 to 0x39 and start over, so 10 bytes read as the text
            // "1234567891". No byte is zero, so a text fills its full length and puts the column
            // widths to the test. A variable shown in two menus gets the same bytes both times.
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x31 + i % 9);
            station.ReplyRead(0, info.index, bytes);
        }
}

void ClickTab(CDeviceDlg& window, const QString& title) {
    QTabBar* bar = window.TabCtrl()->TabBar();
    for (int tab = 0; tab < bar->count(); ++tab)
        if (bar->tabText(tab) == title) UserClickAt(bar, bar->tabRect(tab).center());
}

class IolinkListFittingTest : public GuiTest, public testing::WithParamInterface<std::tuple<Language, DeviceFile>> {
protected:
    CPausedTimersScope pausedTimers;
};

TEST_P(IolinkListFittingTest, DeviceListsShowTheirTextsWholeWhileTheyHaveRoom) {
    const LanguageScope language(std::get<Language>(GetParam()).id);
    const DeviceFile& file = std::get<DeviceFile>(GetParam());
    IolinkStation station;
    ASSERT_TRUE(station.LoadDevice(0, SharedIodd(file.path))) << file.path;
    // The station and the owner are declared before the window that points to them, so they
    // outlive it.
    CPlainDialog owner;
    CDeviceDlg window(nullptr);
    ASSERT_TRUE(window.CreateWindow(nullptr));
    window.SetDataInterface(&station.hub);
    window.SetUnitPort(IolinkStation::kUnitWord, IolinkStation::kUnit, 0);
    window.SetOwners(&owner, &owner);
    window.SetIoddDocuments(station.Documents());
    window.BuildPages();
    window.NotifyState(0, 1);
    // The replies are in place before the window is shown and its pages are refreshed, so the
    // reads find data waiting.
    AnswerEveryMenuRead(station);
    window.ShowOnTop();
    for (const char* tab : kDeviceTabs) {
        ClickTab(window, QString::fromLatin1(tab));
        // The tab just clicked is now the selected one; its page is refreshed by hand before its
        // lists are judged.
        window.Page(window.TabCtrl()->GetCurSel())->UpdateView();
        ExpectNoTextCutWhileRoomFree(*window.Window(), std::string(file.name) + "," + tab);
    }
    window.Window()->hide();
}

// ---- station pages at the size a unit's sub-window gives them ----

template <typename Page>
void ShowPage(Page& page, CFakeHub& hub, uint32_t word, uint8_t unit) {
    page.SetDataIF(&hub);
    page.CreateWindow();
    page.NotifyState(0, 1);
    page.SetUnit(word, unit);
    // The size is set before the page is shown and updated, so the columns are fitted to the
    // sub-window's width from the start.
    page.Window()->resize(kSubWindowPageSize);
    page.Window()->show();
    page.UpdateView();
}

// The 16-point input unit with a point's error and a bit no point reports ("Unknown error 0x0800"
// on the whole-unit row), and the analog input unit.
TEST_P(ColumnFittingTest, CurrentStatusShowsItsErrorsWhole) {
    const LanguageScope language(GetParam().id);
    CFakeHub hub;
    ASSERT_TRUE(hub.LoadStation("current_status"));
    // Delivered before a page exists, so the error is already part of the state at the first
    // update.
    ASSERT_TRUE(hub.Deliver("CMD=1010,UNIT=01,DATA=8800"));
    const struct {
        const char* name;
        uint8_t unit;
        uint32_t word;
    } units[] = {{"16-point input", 1, 0x2C080200}, {"analog input", 3, 0x51080400}};
    for (const auto& unit : units) {
        // Each unit gets a new page, so no column width carries over from the unit before; the hub
        // and its state are shared.
        CNowUnit page;
        ShowPage(page, hub, unit.word, unit.unit);
        ExpectNoTextCutWhileRoomFree(*page.Window(), std::string("current status of the ") + unit.name);
        page.Window()->hide();
    }
}

// The terminal unit's byte order ("ビッグエンディアン" in Japanese) among its settings.
TEST_P(ColumnFittingTest, UnitSettingsShowTheirValuesWhole) {
    const LanguageScope language(GetParam().id);
    CFakeHub hub;
    ASSERT_TRUE(hub.LoadStation("settings_pages"));
    CSetUnitDlg page;
    ShowPage(page, hub, 0x07080000, 0);
    ExpectNoTextCutWhileRoomFree(*page.Window(), "unit settings of the terminal");
    page.Window()->hide();
}

// A terminal's settings as a station gives them over the web API: long labels beside long values
// ("Stop at maximum number", "Digest Authentication", a login ID of 16 characters) need more than
// the sub-window's opening width, so the window widens to show every row whole, also those below.
TEST_P(ColumnFittingTest, TerminalSettingsOverTheWebShowWholeFromTheOpeningSize) {
    const LanguageScope language(GetParam().id);
    const struct {
        const char* station;
        uint32_t word;
    } terminals[] = {{"web_terminal", 0x07070000}, {"settings_pages", 0x07080000}};
    for (const auto& terminal : terminals) {
        CFakeHub hub;
        ASSERT_TRUE(hub.LoadStation(terminal.station));
        CSetUnitDlg page;
        page.SetDataIF(&hub);
        page.CreateWindow();
        // ShowPage's steps are written out here because the connection is 2, network, where
        // ShowPage passes 1, USB.
        page.NotifyState(0, 2);
        page.SetUnit(terminal.word, 0);
        page.Window()->resize(kSubWindowPageSize);
        page.Window()->show();
        ASSERT_TRUE(WaitUntilExposed(page.Window()));
        page.UpdateView();
        // Stricter than the check of the other tests: a cut text counts even when the list has no
        // room left, because here the window itself is expected to widen.
        const auto cutNowhere = [&page] { return CutTexts(*page.Window()).empty(); };
        EXPECT_TRUE(WaitUntil(cutNowhere)) << terminal.station << ": " << ::testing::PrintToString(CutTexts(*page.Window()));
        QScrollBar* rows = page.List()->verticalScrollBar();
        // Each click lands 4 pixels above the lower arrow, taken to be as high as the bar is wide:
        // on a bar 16 wide and 300 high, at y = 280. That pages down until the end. The limit of
        // 10 keeps a bar that does not move from looping forever.
        for (int page = 0; page < 10 && rows->isVisible() && rows->value() < rows->maximum(); ++page)
            UserClickAt(rows, QPoint(rows->width() / 2, rows->height() - rows->width() - 4));
        // Checked again because the rows scrolled into view were not drawn before.
        EXPECT_TRUE(WaitUntil(cutNowhere)) << terminal.station << ", the last rows: "
                                           << ::testing::PrintToString(CutTexts(*page.Window()));
        page.Window()->hide();
    }
}

TEST_P(ColumnFittingTest, AnalogChannelSettingsShowTheirTextsWhole) {
    const LanguageScope language(GetParam().id);
    CFakeHub hub;
    ASSERT_TRUE(hub.LoadStation("analog4"));
    // The two units have different words, so the word is chosen along with the index.
    for (uint8_t unit : {1, 2}) {
        CSetCHDlg page;
        ShowPage(page, hub, unit == 1 ? 0x52080800 : 0x52100008, unit);
        ExpectNoTextCutWhileRoomFree(*page.Window(), "channel settings of analog unit " + std::to_string(unit));
        page.Window()->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ColumnFittingTest, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

// Three languages by three device files give nine tests.
INSTANTIATE_TEST_SUITE_P(LanguagesAndDevices, IolinkListFittingTest,
                         testing::Combine(testing::ValuesIn(kLanguages), testing::ValuesIn(kDeviceFiles)),
                         [](const testing::TestParamInfo<std::tuple<Language, DeviceFile>>& info) {
                             // The id is used, giving "Japanese_Hub" for example, since the names
                             // hold blanks and a slash that a test name may not contain.
                             return std::string(std::get<Language>(info.param).name) + "_" +
                                    std::get<DeviceFile>(info.param).id;
                         });

}  // namespace
