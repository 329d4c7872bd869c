#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IolinkStationFixture.h"
#include "iodd/IoddDocument.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/device/DeviceProcessDataDlg.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/kit/ProgressScript.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/units/UnitCatalogue.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kMasterWord = 0xD3000D05;
constexpr int kParameterRole = 1;
constexpr int kName = 0;
constexpr int kRights = 1;
constexpr int kCurrent = 2;
constexpr int kSet = 3;
constexpr int kStatus = 4;

// Example 09 registered and found on port 0 by a scan; the port's device window built by it.
class IolinkDeviceEndToEnd : public IolinkStationFixture {
protected:
    void SetUp() override {
        IolinkStationFixture::SetUp();
        const fs::path store = user.UserFolder() + "iodd_ksvtools";
        fs::create_directories(store);
        const std::string example09 = "IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml";
        fs::copy_file(std::string(KSV_SHARED_DIR) + "/iodd/community-examples/" + example09, store / example09);
        ASSERT_TRUE(standard10.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.0.1.xml"));
        ASSERT_TRUE(standard11.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.1.xml"));
        Connect("iolink-device.json");
        std::array<IoddDocument*, 8> pointers{};
        std::array<DeviceWindowIF*, 8> windowPointers{};
        for (size_t port = 0; port < 8; ++port) {
            pointers[port] = &documents[port];
            windows[port] = std::make_unique<CDeviceDlg>(nullptr);
            windows[port]->CreateWindow(nullptr);
            windows[port]->SetDataInterface(&m_hub);
            windows[port]->SetUnitPort(kMasterWord, kMaster, static_cast<uint8_t>(port));
            windows[port]->SetIoddDocuments(pointers.data());
            windows[port]->Window()->hide();
            windowPointers[port] = windows[port].get();
        }
        page.SetIoddDocuments(pointers.data(), 8);
        page.SetStandardDefinitions({{"1.0", &standard10}, {"1.1", &standard11}});
        page.SetDeviceWindows(windowPointers.data(), 8);
        Show(page, kMasterWord);
        Scan();
        // Its own refresh would read the ports' names meanwhile; what it queued goes out first.
        page.Window()->hide();
        ASSERT_TRUE(RunUntilQuiet());
        NewLines();
        device().Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(device().Window()));
    }
    void TearDown() override {
        for (auto& window : windows) window.reset();
        Hide(page);
        IolinkStationFixture::TearDown();
    }
    void Scan() {
        ProgressScript progress(page.Progress(), CProgDlg::kPollTimer);
        CMsgBoxAnswerer answerer;
        answerer.Answer(6);
        progress.Then([this] {
            EXPECT_TRUE(RunUntilQuiet());
            page.Progress().Timers().Fire(CProgDlg::kPollTimer);
        });
        progress.Then([this] {
            EXPECT_TRUE(RunUntilQuiet());
            for (int port = 0; port < 8; ++port) page.Timers().Fire(IolinkDeviceSubDlg::kStepTimer);
            page.Progress().Timers().Fire(CProgDlg::kPollTimer);
        });
        progress.Then([this] {
            EXPECT_TRUE(RunUntilQuiet());
            page.Progress().Timers().Fire(CProgDlg::kPollTimer);
        });
        QTest::mouseClick(page.GetDlgItem(IolinkDeviceSubDlg::kScanButton), Qt::LeftButton);
    }
    CDeviceDlg& device() { return *windows[0]; }
    CIoddDeviceList& parameters() { return device().MenuPage(kParameterRole); }
    IoddDeviceCnfListClass& list() { return *parameters().List(); }
    int RowNamed(const QString& name) {
        for (int row = 0; row < list().GetItemCount(); ++row)
            if (list().GetCellText(row, kName) == name) return row;
        return -1;
    }
    QString Cell(const QString& name, int column) { return list().GetCellText(RowNamed(name), column); }
    // The station answers what is queued; the page's fast refresh then shows it.
    void Answer() {
        ASSERT_TRUE(RunUntilQuiet());
        parameters().Timers().Fire(CIoddDeviceList::kFastTimer);
    }
    std::vector<std::string> MailsSent() {
        std::vector<std::string> mails;
        for (const std::string& line : NewLines())
            if (Member(line, "CMD") == "E210") mails.push_back(Member(line, "DATA"));
        return mails;
    }
    void OpenParameters() {
        device().TabCtrl()->SetCurSel(3);
        device().ShowSelectedPage();
        parameters().UpdateView();
    }

    CTempUserFolder user;
    IoddDocument standard10;
    IoddDocument standard11;
    std::array<IoddDocument, 8> documents;
    std::array<std::unique_ptr<CDeviceDlg>, 8> windows;
    IolinkDeviceSubDlg page{nullptr};
};

TEST_F(IolinkDeviceEndToEnd, ReadAllShowsTheStationsValuesDecodedByTheIodd) {
    QStringList tabs;
    for (int i = 0; i < device().TabCtrl()->GetItemCount(); ++i) tabs << device().TabCtrl()->TabBar()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{" Common ", " ProcessData ", " Identification ", " Parameter ", " Observation ",
                                 " Diagnosis "}));
    EXPECT_EQ(device().TabCtrl()->GetCurSel(), 0);
    EXPECT_EQ(static_cast<QLabel*>(device().GetDlgItem(CDeviceDlg::kTitleStatic))->text(),
              QStringLiteral("NO.01 ") + MakeUnitTitle(kMasterWord) + QStringLiteral("  Port 0"));
    OpenParameters();
    const QString enumeration = QStringLiteral("Enumeration Param");
    ASSERT_GE(RowNamed(enumeration), 0);
    EXPECT_EQ(Cell(enumeration, kStatus), QStringLiteral("-"));
    NewLines();
    parameters().ReadAll();
    EXPECT_EQ(Cell(enumeration, kStatus), QStringLiteral("Sending"));
    Answer();
    const std::vector<std::string> mails = MailsSent();
    ASSERT_EQ(mails.size(), 9u) << testing::PrintToString(mails);
    EXPECT_EQ(mails.back().substr(0, 16), "4953000040000000");
    EXPECT_EQ(Cell(enumeration, kCurrent), QStringLiteral("Fast"));
    EXPECT_EQ(Cell(QStringLiteral("UInteger Param"), kCurrent), QStringLiteral("5.00"));
    EXPECT_EQ(Cell(QStringLiteral("Integer Param"), kCurrent), QStringLiteral("50.0000"));
    for (const QString& name : {enumeration, QStringLiteral("UInteger Param"), QStringLiteral("Integer Param")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Cell(name, kRights), QStringLiteral("rw"));
        EXPECT_EQ(Cell(name, kStatus), QStringLiteral("OK"));
        EXPECT_EQ(Cell(name, kSet), Cell(name, kCurrent));
        EXPECT_TRUE(list().IsCellUnchanged(RowNamed(name), kSet));
    }
    EXPECT_EQ(Cell(QStringLiteral("Time Span Param"), kStatus), QStringLiteral("Error"));
}

TEST_F(IolinkDeviceEndToEnd, AChosenValueIsWrittenAndReadBack) {
    OpenParameters();
    parameters().ReadAll();
    Answer();
    NewLines();
    const int row = RowNamed(QStringLiteral("Enumeration Param"));
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().GetCellRect(row, kSet).center());
    CCloseUpComboBox* combo = parameters().ValueCombo();
    ASSERT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->currentText(), QStringLiteral("Fast"));
    ChooseItemByClick(combo, QStringLiteral("Slow"));
    Answer();
    const std::vector<std::string> mails = MailsSent();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].substr(0, 18), "495380004200010001");
    EXPECT_EQ(mails[1].substr(0, 16), "4953000042000000");
    EXPECT_EQ(list().GetCellText(row, kCurrent), QStringLiteral("Slow"));
    EXPECT_EQ(list().GetCellText(row, kSet), QStringLiteral("Slow"));
    EXPECT_EQ(list().GetCellText(row, kStatus), QStringLiteral("OK"));
}

TEST_F(IolinkDeviceEndToEnd, StoredEditsGoOutWithApplyAllAndButtonsAtOnce) {
    OpenParameters();
    parameters().ReadAll();
    Answer();
    auto* sequential = static_cast<QCheckBox*>(parameters().GetDlgItem(CIoddDeviceList::kSequentialCheck));
    ASSERT_TRUE(sequential->isChecked());
    UserClick(sequential);
    NewLines();
    const QString integer = QStringLiteral("Integer Param");
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().GetCellRect(RowNamed(integer), kSet).center());
    QLineEdit* edit = parameters().ValueEdit();
    ASSERT_TRUE(edit->isVisible());
    TypeInto(edit, QStringLiteral("123456"));
    CommitByClickOn(list().viewport());
    QTRY_VERIFY(!edit->isVisible());
    Answer();
    EXPECT_TRUE(MailsSent().empty());
    EXPECT_EQ(Cell(integer, kSet), QStringLiteral("12.3456"));
    EXPECT_FALSE(list().IsCellUnchanged(RowNamed(integer), kSet));
    QWidget* applyAll = parameters().GetDlgItem(CIoddDeviceList::kApplyAllButton);
    ASSERT_TRUE(applyAll->isEnabled());
    QTest::mouseClick(static_cast<QAbstractButton*>(applyAll), Qt::LeftButton);
    Answer();
    std::vector<std::string> mails = MailsSent();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].substr(0, 24), "49538000440004000001E240");
    EXPECT_EQ(mails[1].substr(0, 16), "4953000044000000");
    EXPECT_EQ(Cell(integer, kCurrent), QStringLiteral("12.3456"));
    EXPECT_TRUE(list().IsCellUnchanged(RowNamed(integer), kSet));

    const int button = RowNamed(QStringLiteral("System Command"));
    ASSERT_GE(button, 0);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().GetCellRect(button, kSet).center());
    Answer();
    mails = MailsSent();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].substr(0, 18), "495380000200010081");
}

TEST_F(IolinkDeviceEndToEnd, AWriteTheStationRefusesLeavesTheSetValueChanged) {
    OpenParameters();
    parameters().ReadAll();
    Answer();
    const QString floating = QStringLiteral("Float Param");
    const QString before = Cell(floating, kCurrent);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().GetCellRect(RowNamed(floating), kSet).center());
    CCloseUpComboBox* combo = parameters().ValueCombo();
    ASSERT_TRUE(combo->isVisible());
    ChooseItemByClickAt(combo, combo->count() - 1);
    Answer();
    EXPECT_EQ(Cell(floating, kCurrent), before);
    EXPECT_NE(Cell(floating, kSet), before);
    EXPECT_FALSE(list().IsCellUnchanged(RowNamed(floating), kSet));
}

TEST_F(IolinkDeviceEndToEnd, ProcessDataAndObservationShowThePortsInput) {
    device().TabCtrl()->SetCurSel(1);
    device().ShowSelectedPage();
    ASSERT_TRUE(RunUntilQuiet());
    device().ProcessDataPage().UpdateView();
    CListCtrl_Base* data = device().ProcessDataPage().List();
    ASSERT_GE(data->GetItemCount(), 2);
    EXPECT_EQ(data->GetItemText(0, 0), QStringLiteral("PD Input"));
    bool number = false;
    data->GetItemText(1, 1).toLongLong(&number);
    EXPECT_TRUE(number) << data->GetItemText(1, 1).toStdString();
    CIoddDeviceList& observation = device().MenuPage(2);
    device().TabCtrl()->SetCurSel(4);
    device().ShowSelectedPage();
    observation.UpdateView();
    ASSERT_GE(observation.List()->GetItemCount(), 1);
    EXPECT_EQ(observation.List()->GetCellText(0, kCurrent), data->GetItemText(1, 1));
    EXPECT_EQ(observation.List()->GetCellText(0, kStatus), QString());
}

}  // namespace
