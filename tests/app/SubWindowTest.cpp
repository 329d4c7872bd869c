#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "app/MainWindowFixture.h"
#include "app/SubWindowCascade.h"
#include "iodd/IoddDocument.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/CUiScript.h"
#include "ui/kit/CutTabTitles.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/pages/CForceIOLDlg.h"
#include "ui/pages/CTabPosi.h"
#include "ui/pages/CUnitPosList.h"
#include "ui/pages/CForceList.h"
#include "ui/pages/CListForceBinary.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/CUIDataCnv.h"
#include "ui/units/UnitCatalogue.h"

namespace {

using Main = CUIModShowDlg;

constexpr int kIolinkMaster = 5;

std::vector<QString> TabTexts(const CSubDlg& sub) {
    std::vector<QString> texts;
    for (int i = 0; i < sub.TabCtrl()->GetItemCount(); ++i) texts.push_back(sub.TabCtrl()->TabBar()->tabText(i));
    return texts;
}

class SubWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        OpenConnected();
        RunStartUp(6);
    }
    // As a user: the connection dialog from the main window's Connect button, the language
    // clicked in its list, the dialog closed with its close box.
    void ChooseLanguage(const QString& language) {
        CSoftSet& dialog = m_main->SoftSet();
        CUiScript script;
        script.When(
            "connection dialog", [&dialog] { return dialog.HasWindow() && dialog.Window()->isVisible(); },
            [&dialog, language] {
                ChooseItemByClick(dialog.LanguageList(), language);
                dialog.Window()->close();
            });
        UserClick(m_main->GetDlgItem(Main::kConnectButtonId));
        ASSERT_TRUE(script.Done()) << script.Waiting();
    }
    // The IO-Link master's sub-window, shown at its opening size.
    CSubDlg& OpenIolinkMaster() {
        m_main->ShowSubWindow(kIolinkMaster);
        CSubDlg& sub = m_subs.At(kIolinkMaster);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sub.Window()));
        return sub;
    }
};

const QString kLanguages[] = {QStringLiteral("日本語"), QStringLiteral("中文"), QStringLiteral("English")};

TEST_F(SubWindow, EveryUnitIsBoundWithItsTitleAndTheTabsOfItsDisplay) {
    CUIDataCnv displays;
    for (int unit = 0; unit < 6; ++unit) {
        SCOPED_TRACE(unit);
        const CSubDlg& sub = m_subs.At(unit);
        const uint32_t word = sub.UnitIdWord();
        ASSERT_NE(word, 0u);
        EXPECT_EQ(sub.UnitNumber(), unit);
        EXPECT_EQ(sub.TitleLabel()->text(), QString::asprintf("NO.%02d ", unit) + MakeUnitTitle(word));
        std::vector<int> ids;
        displays.GetSubPageIds(word, ids);
        std::vector<QString> expected;
        for (int id : ids) expected.push_back(CSubDlg::SubPageTitle(id));
        EXPECT_EQ(TabTexts(sub), expected);
        EXPECT_EQ(sub.PageCount(), static_cast<int>(ids.size()));
        EXPECT_EQ(sub.DataIF(), &m_hub);
        EXPECT_EQ(sub.StdDefinitionMap().size(), 2u);
        EXPECT_FALSE(sub.Window()->isVisible());
        EXPECT_EQ(sub.DeviceWindow(0) != nullptr, unit == kIolinkMaster);
    }
    EXPECT_EQ(m_subs.At(0).TitleLabel()->text().left(6), QStringLiteral("NO.00 "));
}

TEST_F(SubWindow, IolinkMasterHasItsSixTabsEightDocumentsAndEightHiddenDeviceWindows) {
    const CSubDlg& sub = m_subs.At(kIolinkMaster);
    EXPECT_EQ(TabTexts(sub), (std::vector<QString>{QStringLiteral(" Unit current status "), QStringLiteral(" Port-each SETS "),
                                                    QStringLiteral(" Forced I/O SETS "), QStringLiteral(" Device SETS "),
                                                    QStringLiteral("Get error log"), QStringLiteral("  ISDU  ")}));
    for (int port = 0; port < CSubDlg::kPortCount; ++port) {
        SCOPED_TRACE(port);
        ASSERT_NE(sub.Document(port), nullptr);
        EXPECT_FALSE(sub.Document(port)->IsLoaded());
        const CDeviceDlg* device = sub.DeviceWindow(port);
        ASSERT_NE(device, nullptr);
        EXPECT_TRUE(device->HasWindow());
        EXPECT_FALSE(device->Window()->isVisible());
        EXPECT_EQ(device->DataInterface(), &m_hub);
        EXPECT_EQ(device->UnitIdWord(), sub.UnitIdWord());
        EXPECT_EQ(device->UnitNumber(), kIolinkMaster);
        EXPECT_EQ(device->Port(), port);
        EXPECT_EQ(device->SubWindow(), &sub);
        EXPECT_EQ(device->MainWindow(), m_main.get());
        for (int other = 0; other < CSubDlg::kPortCount; ++other) EXPECT_EQ(device->Document(other), sub.Document(other));
    }
}

TEST_F(SubWindow, BindingTheIolinkMasterAgainReplacesEveryDocumentAndDeviceWindow) {
    CSubDlg& sub = m_subs.At(kIolinkMaster);
    std::vector<QPointer<QWidget>> oldWindows;
    for (int port = 0; port < CSubDlg::kPortCount; ++port) oldWindows.emplace_back(sub.DeviceWindow(port)->Window());
    sub.SetUnit(sub.UnitIdWord(), kIolinkMaster);
    for (int port = 0; port < CSubDlg::kPortCount; ++port) {
        EXPECT_TRUE(oldWindows[static_cast<size_t>(port)].isNull()) << port;
        ASSERT_NE(sub.DeviceWindow(port), nullptr);
        EXPECT_EQ(sub.DeviceWindow(port)->Document(port), sub.Document(port));
    }
    EXPECT_EQ(TabTexts(sub).size(), 6u);
}

TEST_F(SubWindow, LanguageChangeRetitlesTheTabs) {
    const auto changeTo = [this](int index) {
        const auto id = static_cast<int>(LanguageIdFromIndex(index));
        GetLanguageHolder().SetUiLanguage(id);
        m_main->NotifyState(1, id);
    };
    changeTo(1);
    EXPECT_EQ(TabTexts(m_subs.At(kIolinkMaster)).front(), QStringLiteral(" ユニット現在状態 "));
    EXPECT_EQ(TabTexts(m_subs.At(kIolinkMaster)).back(), QStringLiteral("  ISDU  "));
    changeTo(0);
    EXPECT_EQ(TabTexts(m_subs.At(kIolinkMaster)).front(), QStringLiteral(" Unit current status "));
}

TEST_F(SubWindow, AfterEachLanguageChangeEveryTabOfTheOpenIolinkMasterIsReadableAtItsLeastWidth) {
    // Bound in the language of the shortest tab titles, so that the others need a wider window.
    ChooseLanguage(QStringLiteral("中文"));
    m_main->Disconnect();
    m_main->NotifyState(0, 1);
    RunStartUp(6);
    CSubDlg& sub = OpenIolinkMaster();
    for (const QString& language :
         {QStringLiteral("English"), QStringLiteral("日本語"), QStringLiteral("中文")}) {
        ChooseLanguage(language);
        const QTabBar& bar = *sub.TabCtrl()->TabBar();
        EXPECT_EQ(CutTabTitles(bar), std::vector<QString>{}) << language.toStdString();
        EXPECT_GE(sub.Window()->minimumWidth(), bar.sizeHint().width()) << language.toStdString();
    }
}

TEST_F(SubWindow, AfterALanguageChangeTheIolinkForcedIoBoxesFollowTheAreaShown) {
    CSubDlg& sub = OpenIolinkMaster();
    QTabBar& tabs = *sub.TabCtrl()->TabBar();
    QString forcedIoTitle;
    LoadStringById(forcedIoTitle, 272);
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.tabText(i) == forcedIoTitle) UserClickAt(&tabs, tabs.tabRect(i).center());
    auto* page = dynamic_cast<CForceIOLDlg*>(sub.Page(sub.TabCtrl()->GetCurSel()));
    ASSERT_NE(page, nullptr);
    ChooseItemByClickAt(page->AreaCombo(), 1);
    ASSERT_FALSE(page->SignalCombo()->isEnabled());
    ASSERT_TRUE(page->ForceByteList()->isVisible());

    for (const QString& language : kLanguages) {
        ChooseLanguage(language);
        QString fixedPart;
        LoadStringById(fixedPart, 368);
        // The area box is back at the fixed-size part: its signal box and bit lists with it.
        EXPECT_EQ(page->AreaCombo()->currentText(), fixedPart) << language.toStdString();
        EXPECT_TRUE(page->SignalCombo()->isEnabled()) << language.toStdString();
        EXPECT_TRUE(page->EditList()->isVisible()) << language.toStdString();
        EXPECT_FALSE(page->ForceByteList()->isVisible()) << language.toStdString();
        // A port chosen again shows its lists with the signal box greyed.
        ChooseItemByClickAt(page->AreaCombo(), 2);
        EXPECT_FALSE(page->SignalCombo()->isEnabled()) << language.toStdString();
        EXPECT_TRUE(page->ForceByteList()->isVisible()) << language.toStdString();
    }
}

TEST_F(SubWindow, CloseBoxHidesItAndOpeningAgainShowsTheLastSelectedTab) {
    CSubDlg& sub = m_subs.At(kIolinkMaster);
    m_main->ShowSubWindow(kIolinkMaster);
    ASSERT_TRUE(sub.Window()->isVisible());
    sub.TabCtrl()->SetCurSel(2);
    EXPECT_TRUE(sub.Page(2)->Window()->isVisible());
    sub.Window()->close();
    EXPECT_FALSE(sub.Window()->isVisible());
    EXPECT_NE(sub.UnitIdWord(), 0u);
    m_main->ShowSubWindow(kIolinkMaster);
    EXPECT_EQ(sub.TabCtrl()->GetCurSel(), 2);
    EXPECT_TRUE(sub.Page(2)->Window()->isVisible());
    EXPECT_FALSE(sub.Page(0)->Window()->isVisible());
    sub.Window()->hide();
}

TEST_F(SubWindow, ViewMainWindowShowsTheMainWindow) {
    CSubDlg& sub = m_subs.At(1);
    m_main->Window()->hide();
    m_main->ShowSubWindow(1);
    QTest::mouseClick(sub.ViewMainButton(), Qt::LeftButton);
    EXPECT_TRUE(m_main->Window()->isVisible());
    EXPECT_EQ(sub.ViewMainButton()->text(), QStringLiteral("View Main window"));
    sub.Window()->hide();
}

// Keys only: Return on a unit takes the keys to its window, also when that window is already open
// behind the main window, and its "View Main window" takes them back to the unit.
TEST_F(SubWindow, TheKeysFollowTheWindowReturnOrViewMainWindowBringsUp) {
    auto* posi = dynamic_cast<CTabPosi*>(m_main->PageObject(0));
    ASSERT_NE(posi, nullptr);
    m_main->Window()->activateWindow();
    ASSERT_TRUE(WaitUntilActive(m_main->Window()));
    QWidget* strip = posi->StripFocus();
    TabTo(strip);
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Right);
    CSubDlg& sub = m_subs.At(1);
    for (const char* round : {"window opened", "window open behind the main window"}) {
        SCOPED_TRACE(round);
        QTest::keyClick(strip, Qt::Key_Return);
        ASSERT_TRUE(WaitUntilActive(sub.Window()));
        QWidget* keys = QApplication::focusWidget();
        ASSERT_EQ(keys, sub.ViewMainButton());
        QTest::keyClick(keys, Qt::Key_Return);
        ASSERT_TRUE(WaitUntilActive(m_main->Window()));
        EXPECT_EQ(QApplication::focusWidget(), strip);
    }
    sub.Window()->hide();
}

// A reader keeps the names it has read. A language change tells it every name that may have
// changed: the main window's lists and the cells it was handed among them, in the new words.
TEST_F(SubWindow, ALanguageChangeTellsTheReaderTheNamesItHasRead) {
    auto* posi = dynamic_cast<CTabPosi*>(m_main->PageObject(0));
    ASSERT_NE(posi, nullptr);
    CScreenReader reader;
    QWidget* strip = posi->StripFocus();
    QWidget* info = posi->InfoList();
    const auto told = [&reader](QObject* object, int row, const QString& name) {
        for (const CScreenReader::Heard& heard : reader.HeardSoFar())
            if (heard.type == QAccessible::NameChanged && heard.object == object && heard.row == row &&
                heard.text == name)
                return true;
        return false;
    };
    for (const QString& language : kLanguages) {
        SCOPED_TRACE(language.toStdString());
        const QString stripBefore = CScreenReader::Node(strip)->text(QAccessible::Name);
        const QString cellBefore = CScreenReader::CellText(info, 0, 0);
        reader.Forget();
        ChooseLanguage(language);
        const QString stripNow = CScreenReader::Node(strip)->text(QAccessible::Name);
        const QString cellNow = CScreenReader::CellText(info, 0, 0);
        EXPECT_NE(stripNow, stripBefore);
        EXPECT_NE(cellNow, cellBefore);
        EXPECT_TRUE(told(strip, -1, stripNow)) << stripNow.toStdString();
        EXPECT_TRUE(told(info, 0, cellNow)) << cellNow.toStdString();
    }
    // The dialog opened again and the same language clicked: nothing changed, nothing is told.
    reader.Forget();
    ChooseLanguage(kLanguages[2]);
    EXPECT_FALSE(told(strip, -1, CScreenReader::Node(strip)->text(QAccessible::Name)));
}

// A language change is told once per object a reader can reach: the shown windows' shown controls,
// each once; a sub-window read before and hidden is told as it is shown again, in the new words.
TEST_F(SubWindow, ALanguageChangeTellsEachShownObjectOnceAndAHiddenWindowAsItShows) {
    CSubDlg& sub = OpenIolinkMaster();
    sub.Window()->hide();
    CScreenReader reader;
    ChooseLanguage(kLanguages[0]);
    // The windows told may be gone since (the connection dialog): they are compared, never read.
    const QList<QWidget*> subWidgets = sub.Window()->findChildren<QWidget*>();
    std::set<QObject*> hidden(subWidgets.begin(), subWidgets.end());
    hidden.insert(sub.Window());
    std::set<std::tuple<int, QObject*, int, int>> told;
    for (const CScreenReader::Heard& heard : reader.HeardSoFar()) {
        if (heard.object == nullptr) continue;
        EXPECT_TRUE(told.emplace(heard.type, heard.object, heard.row, heard.column).second)
            << "told twice: " << heard.row << "," << heard.column << " " << heard.text.toStdString();
        EXPECT_EQ(hidden.count(heard.object), 0u) << "hidden, yet told: " << heard.text.toStdString();
    }
    EXPECT_FALSE(told.empty());

    reader.Forget();
    m_main->ShowSubWindow(kIolinkMaster);
    const QString viewMain = CScreenReader::Node(sub.ViewMainButton())->text(QAccessible::Name);
    EXPECT_NE(viewMain, QStringLiteral("View Main window"));
    EXPECT_TRUE(std::any_of(reader.HeardSoFar().begin(), reader.HeardSoFar().end(),
                            [&](const CScreenReader::Heard& heard) {
                                return heard.type == QAccessible::NameChanged &&
                                       heard.object == sub.ViewMainButton() && heard.text == viewMain;
                            }));
    sub.Window()->hide();
    ChooseLanguage(kLanguages[2]);
}

// What a reader names the IO-Link master's forced I/O lists by, in the order of kLanguages: the
// current values, the values set, the FORCE bytes and the MASK bytes.
const std::vector<QString> kForcedIoListNames[] = {
    {QStringLiteral("強制入出力現在値"), QStringLiteral("強制入出力設定値"), QStringLiteral("強制値（FORCE）"),
     QStringLiteral("強制するビット（MASK）")},
    {QStringLiteral("强制输入输出当前值"), QStringLiteral("强制输入输出设定值"), QStringLiteral("强制值（FORCE）"),
     QStringLiteral("强制的位（MASK）")},
    {QStringLiteral("Forced I/O current value"), QStringLiteral("Forced I/O setting value"),
     QStringLiteral("Forced values (FORCE)"), QStringLiteral("Forced bits (MASK)")},
};

// The name a reader hears for each list of every page of the window, shown or hidden.
std::map<QWidget*, QString> ListNames(const CSubDlg& sub) {
    std::map<QWidget*, QString> names;
    for (int i = 0; i < sub.PageCount(); ++i)
        for (CListCtrl_Base* list : sub.Page(i)->Window()->findChildren<CListCtrl_Base*>())
            names[list] = CScreenReader::Node(list)->text(QAccessible::Name);
    return names;
}

// Each list is named after what it holds, not after the page shown: the same name whichever tab
// is clicked; a list with no label of its own takes the title of its own page's tab.
TEST_F(SubWindow, EachListOfTheIolinkMasterKeepsItsOwnNameWhicheverPageIsShown) {
    CSubDlg& sub = OpenIolinkMaster();
    QTabBar& tabs = *sub.TabCtrl()->TabBar();
    auto* forcedIo = dynamic_cast<CForceIOLDlg*>(sub.PageOfClass("CForceIOLDlg"));
    CDlgTmpTab* portEach = sub.PageOfClass("CSetCHDlg");
    ASSERT_NE(forcedIo, nullptr);
    ASSERT_NE(portEach, nullptr);
    for (size_t language = 0; language < std::size(kLanguages); ++language) {
        SCOPED_TRACE(kLanguages[language].toStdString());
        ChooseLanguage(kLanguages[language]);
        UserClickAt(&tabs, tabs.tabRect(0).center());
        const std::map<QWidget*, QString> first = ListNames(sub);
        for (int tab = 1; tab < tabs.count(); ++tab) {
            UserClickAt(&tabs, tabs.tabRect(tab).center());
            ASSERT_EQ(sub.TabCtrl()->GetCurSel(), tab);
            EXPECT_EQ(ListNames(sub), first) << tabs.tabText(tab).toStdString();
        }
        const std::vector<QString> forcedIoNames = {
            first.at(forcedIo->GetDlgItem(CForceIOLDlg::kDeviceBitList)),
            first.at(forcedIo->GetDlgItem(CForceIOLDlg::kEditBitList)), first.at(forcedIo->ForceByteList()),
            first.at(forcedIo->MaskList())};
        EXPECT_EQ(forcedIoNames, kForcedIoListNames[language]);
        QString portEachTitle;
        LoadStringById(portEachTitle, 472);
        for (CListCtrl_Base* list : portEach->Window()->findChildren<CListCtrl_Base*>())
            EXPECT_EQ(first.at(list), portEachTitle.simplified());
    }
}

// Units opened one after another from the unit configuration page, with a double click on each
// picture: every window opens a step away from the one before, none on the spot of another; one
// closed and opened again comes back where it was.
TEST_F(SubWindow, EachNewSubWindowOpensOffsetFromTheLastOne) {
    auto* posi = dynamic_cast<CTabPosi*>(m_main->PageObject(0));
    ASSERT_NE(posi, nullptr);
    ASSERT_TRUE(WaitUntilExposed(m_main->Window()));
    posi->Window()->repaint();
    std::vector<QPoint> places;
    for (int unit : {1, 2, 3}) {
        const auto& areas = posi->PictureAreas();
        const auto area = std::find_if(areas.begin(), areas.end(),
                                       [unit](const UnitPictureArea& a) { return a.nPosition == unit; });
        ASSERT_NE(area, areas.end()) << unit;
        QTest::mouseDClick(posi->Window(), Qt::LeftButton, {},
                           QPoint((area->left + area->right) / 2, (area->top + area->bottom) / 2));
        ASSERT_TRUE(m_subs.At(unit).Window()->isVisible()) << unit;
        places.push_back(m_subs.At(unit).Window()->pos());
    }
    for (size_t i = 1; i < places.size(); ++i) {
        const QPoint step = places[i] - places[i - 1];
        EXPECT_GE(std::max(std::abs(step.x()), std::abs(step.y())), SubWindowCascade::kStep) << i;
    }
    EXPECT_NE(places[0], places[2]);
    m_subs.At(2).Window()->close();
    m_main->ShowSubWindow(2);
    EXPECT_EQ(m_subs.At(2).Window()->pos(), places[1]);
    for (int unit : {1, 2, 3}) m_subs.At(unit).Window()->hide();
}

}  // namespace
