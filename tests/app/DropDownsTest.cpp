#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataBlock.h"
#include "platform/FakeSysfsTree.h"
#include "ui/dialogs/CConnectionOwnerIF.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/IolinkStation.h"
#include "ui/iolink/errorlog/CReadDeviceError.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/SettingsPagesStation.h"
#include "ui/kit/StationLines.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/pages/CForceIOLDlg.h"
#include "ui/pages/CForceList.h"
#include "ui/pages/CIOList.h"
#include "ui/pages/CListForceBinary.h"
#include "ui/pages/CTabIOMntr.h"
#include "ui/pages/PageStations.h"
#include "ui/pages/SetConnectorDlg.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/LanguageIds.h"
#include "ui/units/widgets/AForceTransDlg.h"

namespace {

// One drop-down of the program as a user meets it, its window shown over the kit's hub.
class DropDown {
public:
    virtual ~DropDown() = default;
    // Shows the window; the box is ready for the user's click (an editor over a list cell comes
    // up open, as the click on its cell leaves it).
    virtual QComboBox* Show() = 0;
    // What the box's close-up left, as the window shows it or as the user's next step finds it.
    virtual std::string Effect() = 0;
    // That effect when the item at the row is the one chosen.
    virtual std::string EffectOf(int row) = 0;
    // The hub the window works on.
    virtual CFakeHub& Hub() = 0;
    // The value the choice stored or sent through the hub, for a window whose choices do that.
    virtual std::vector<std::string> Stored() { return {}; }
    // That when the item at the row is the one chosen.
    virtual std::vector<std::string> StoredFor(int) { return {}; }
};

// The calls that change what the hub holds or send something to the station.
std::vector<std::string> Changes(const CFakeHub& hub) {
    std::vector<std::string> changes;
    for (const std::string& call : hub.Calls())
        for (const char* prefix : {"Set", "ComSendData", "SendIsduRequest", "ResetUnitSettings", "Connect",
                                   "Disconnect", "RequestSequence"})
            if (call.rfind(prefix, 0) == 0) changes.push_back(call);
    return changes;
}

std::string Row(int row) {
    return "item " + std::to_string(row);
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Makes the page's window over the hub, bound to the unit, and shows it.
bool ShowTabPage(CDlgTmpTab& page, CUItoDataIF& hub, uint32_t unitIdWord, uint8_t unit) {
    page.SetDataIF(&hub);
    if (!page.CreateWindow()) return false;
    page.NotifyState(0, 1);
    page.SetUnit(unitIdWord, unit);
    page.Window()->show();
    return QTest::qWaitForWindowExposed(page.Window());
}

// A dialog or page whose window the table shows; hidden and destroyed at the end.
template <typename Dialog>
class Shown {
public:
    template <typename... Args>
    explicit Shown(Args&&... args) : dialog(std::forward<Args>(args)...) {}
    ~Shown() {
        if (dialog.HasWindow()) dialog.Window()->hide();
        dialog.DestroyWindow();
    }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    Dialog dialog;
};

// ---- The connection dialog

// The main window as the connection dialog tells it of a language.
class LanguageOwner : public CConnectionOwnerIF {
public:
    void NotifyState(int kind, int value) override {
        if (kind == 1) languages.push_back(value);
    }
    void Disconnect() override {}
    void TellUnansweredWrites() override {}
    std::vector<int> languages;
};

// The dialog shown over an English per-user folder and one station port.
class ConnectionDialog : public DropDown {
public:
    explicit ConnectionDialog(int listId) : m_listId(listId) {
        std::filesystem::create_directories(m_folder.UserFolder());
        std::ofstream(m_folder.UserFolder() + "language.cnf", std::ios::binary) << "0\r\n";
        m_tree.AddUsbTty("ttyACM0", "3a7f", "0001", "0000", "KS-EC");
        m_dialog.SetHub(&m_hub);
        m_dialog.SetOwner(&m_owner);
        m_dialog.SetPortListSource({m_sysfsDir.path().toStdString(), "/dev"});
    }
    ~ConnectionDialog() override {
        GetLanguageHolder().SetUiLanguage(static_cast<int32_t>(LanguageIdFromIndex(0)));
    }
    CFakeHub& Hub() override { return m_hub; }
    QComboBox* Show() override {
        m_dialog.CreateWindow();
        m_dialog.Window()->show();
        if (!QTest::qWaitForWindowExposed(m_dialog.Window())) return nullptr;
        m_owner.languages.clear();
        return qobject_cast<QComboBox*>(m_dialog.GetDlgItem(m_listId));
    }

protected:
    CTempUserFolder m_folder;
    QTemporaryDir m_sysfsDir;
    FakeSysfsTree m_tree{m_sysfsDir.path().toStdString()};
    CFakeHub m_hub;
    LanguageOwner m_owner;
    Shown<CSoftSet> m_shown{nullptr};
    CSoftSet& m_dialog = m_shown.dialog;

private:
    int m_listId;
};

// The language list: the language file, the windows' language and the dialog's own texts.
class LanguageList : public ConnectionDialog {
public:
    LanguageList() : ConnectionDialog(CSoftSet::kLanguageListId) {}
    std::string Effect() override {
        std::string languages;
        for (int id : m_owner.languages) languages.append(" ").append(std::to_string(id));
        return "file " + ReadFile(m_folder.UserFolder() + "language.cnf") + " told" + languages + " shows " +
               m_dialog.ConnectButton()->text().toStdString();
    }
    std::string EffectOf(int row) override {
        static const char* const kConnect[] = {"Connect", "接続", "连接"};
        return "file " + std::to_string(row) + "\r\n told " + std::to_string(LanguageIdFromIndex(row)) +
               " shows " + kConnect[row];
    }
};

// The kind list: the port list for a USB port, the address box for the network.
class KindList : public ConnectionDialog {
public:
    KindList() : ConnectionDialog(CSoftSet::kKindListId) {}
    std::string Effect() override {
        return m_dialog.PortList()->isVisible() == m_dialog.AddressBox()->isVisible() ? "both or none"
               : m_dialog.PortList()->isVisible()                                     ? "port list"
                                                                                      : "address box";
    }
    std::string EffectOf(int row) override { return row == CSoftSet::kKindUsb ? "port list" : "address box"; }
};

// ---- Station pages over the kit's hub

// The I/O monitor's display mode: the list's mode.
class IoMonitorMode : public DropDown {
public:
    CFakeHub& Hub() override { return m_hub; }
    QComboBox* Show() override {
        if (!m_hub.Deliver(UnitOrderLine({PageStations::kEtherCat, PageStations::kInput8}))) return nullptr;
        return ShowTabPage(m_page.dialog, m_hub, 0, 0) ? m_page.dialog.ModeBox() : nullptr;
    }
    std::string Effect() override { return Row(m_page.dialog.List()->DisplayMode()); }
    std::string EffectOf(int row) override { return Row(row); }

private:
    CFakeHub m_hub;
    Shown<CTabIOMntr> m_page{nullptr};
};

// The IO-Link master's forced I/O page: an IO-Link master of 16 input and 4 output bytes, port 0
// with 4 input bytes, port 1 with 2.
class IolinkForcedIo : public DropDown {
public:
    explicit IolinkForcedIo(bool areaBox) : m_bAreaBox(areaBox) {}
    CFakeHub& Hub() override { return m_hub; }
    QComboBox* Show() override {
        using namespace PageStations;
        const uint32_t master = Iolink(16, 4);
        const SettingsBytes ports = IolinkSettings({{0, 1, 4, 2}, {1, 1, 2, 0}});
        if (!m_hub.Deliver(UnitOrderLine({kEtherCat, master})) || !m_hub.Deliver(SettingsLine(1, ports)))
            return nullptr;
        if (!ShowTabPage(m_page.dialog, m_hub, master, 1)) return nullptr;
        m_page.dialog.UpdateView();
        m_hub.ClearCalls();
        return m_bAreaBox ? m_page.dialog.AreaCombo() : m_page.dialog.SignalCombo();
    }
    // The area: the fixed part's bit list or a port's byte range. The signal: the byte that
    // "Forced ON" forces.
    std::string Effect() override {
        CForceIOLDlg& page = m_page.dialog;
        if (m_bAreaBox) {
            if (page.EditList()->isVisible()) return "fixed part";
            return "port bytes " + std::to_string(page.ForceByteList()->PortOffset()) + "+" +
                   std::to_string(page.ForceByteList()->PortLength());
        }
        UserClick(page.GetDlgItem(CForceIOLDlg::kForcedOnButton));
        DataBlock block(nullptr, 3000, kUnitInputForce, DataBlock::kModePlain, 0, DataBlock::kSelectorEdit);
        m_hub.Model().GetUnitData(1, &block);
        std::string forced;
        for (int byte = 0; block.pData != nullptr && byte < 6; ++byte)
            if (block.pData[byte] == 0xFF) forced += Row(byte);
        return forced;
    }
    std::string EffectOf(int row) override {
        if (!m_bAreaBox) return Row(row);
        static const char* const kAreas[] = {"fixed part", "port bytes 6+4", "port bytes 10+2"};
        return kAreas[row];
    }

private:
    bool m_bAreaBox;
    CFakeHub m_hub;
    Shown<CForceIOLDlg> m_page;
};

// The analog force-value dialog's mode box: the unit label of a 4 to 20 mA channel.
class ForceValueMode : public DropDown {
public:
    CFakeHub& Hub() override { return m_hub; }
    QComboBox* Show() override {
        SettingsBytes bytes{};
        bytes[40 + 3] = 11;  // channel 0's range: 4 to 20 mA
        if (!m_hub.Deliver(UnitOrderLine({PageStations::kEtherCat, PageStations::kAnalogIn4})) ||
            !m_hub.Deliver(SettingsLine(1, bytes)))
            return nullptr;
        DataBlock device(nullptr, 3000, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
        m_hub.GetUnitData(1, &device);
        if (device.pData == nullptr) return nullptr;
        m_dialog.SetUnitSettings(device.pData, device.wLength, &m_hub, 1, 0, 4);
        m_dialog.CreateWindow();
        m_dialog.Window()->show();
        return QTest::qWaitForWindowExposed(m_dialog.Window()) ? m_dialog.ModeCombo() : nullptr;
    }
    std::string Effect() override { return "unit " + m_dialog.UnitLabel()->text().toStdString(); }
    std::string EffectOf(int row) override {
        static const char* const kUnits[] = {"unit mA", "unit %", "unit "};
        return kUnits[row];
    }

private:
    CFakeHub m_hub;
    CPlainDialog m_owner;
    Shown<AForceTransDlg> m_shown{&m_owner};
    AForceTransDlg& m_dialog = m_shown.dialog;
};

// A choice editor a page opens over a list cell: the cell shows the value chosen.
class CellChoice : public DropDown {
public:
    std::string Effect() override {
        m_pPage->UpdateView();
        return m_pList->GetCellText(m_row, m_column).toStdString();
    }
    std::string EffectOf(int row) override { return m_items[static_cast<size_t>(row)]; }

protected:
    // Clicks the cell, as the user does to open its editor, which comes up open.
    QComboBox* OpenEditor(CDlgTmpTab& page, CSetList& list, int row, int column, QComboBox* editor) {
        m_pPage = &page;
        m_pList = &list;
        m_row = row;
        m_column = column;
        UserClickAt(list.viewport(), list.GetCellRect(row, column).center());
        for (int item = 0; item < editor->count(); ++item)
            m_items.push_back(editor->itemText(item).toStdString());
        return editor;
    }

private:
    CDlgTmpTab* m_pPage = nullptr;
    CSetList* m_pList = nullptr;
    int m_row = -1;
    int m_column = -1;
    std::vector<std::string> m_items;
};

// The settings list's choice editor, opened on a choice value of the connector page.
class SettingsChoice : public CellChoice {
public:
    CFakeHub& Hub() override { return m_hub; }
    QComboBox* Show() override {
        using namespace SettingsPagesStation;
        if (!m_hub.LoadStation(kName) ||
            !ShowTabPage(m_page, m_hub, kWords[kDigitalIn16Block], kDigitalIn16Block))
            return nullptr;
        m_page.UpdateView();
        return OpenEditor(m_page, *m_page.List(), 3, 4, m_page.ChoiceEditor());
    }
    std::vector<std::string> Stored() override { return m_hub.CallsStartingWith("SetUnitData"); }
    // One write of the whole item into the unit's edit copy, whose value the list shows.
    std::vector<std::string> StoredFor(int) override { return {"SetUnitData(2,k2,s3)"}; }

private:
    CFakeHub m_hub;
    Shown<SetConnectorDlg> m_shown;
    SetConnectorDlg& m_page = m_shown.dialog;
};

// ---- IO-Link pages over the kit's IO-Link master

// A page of the master shown at its template size.
template <typename Page>
class IolinkPage : public DropDown {
public:
    CFakeHub& Hub() override { return m_station.hub; }

protected:
    bool ShowPage() {
        return ShowTabPage(m_page, m_station.hub, IolinkStation::kUnitWord, IolinkStation::kUnit);
    }
    QComboBox* Box(int id) const { return qobject_cast<QComboBox*>(m_page.GetDlgItem(id)); }
    // The port of the unit's stored request mail.
    std::string MailPort() {
        DataBlock block(nullptr, 256, kUnitMail, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
        m_station.hub.Model().GetUnitData(IolinkStation::kUnit, &block);
        return block.pData == nullptr || block.wLength < 3 ? "no mail" : Row(block.pData[2] & 0x7F);
    }

    IolinkStation m_station;
    Shown<Page> m_shown{nullptr};
    Page& m_page = m_shown.dialog;
};

// The ISDU page's port box, on port 2: the notice of a port whose setting waits for a restart
// (port 3).
class IsduPort : public IolinkPage<CIOLnkMstrISDU> {
public:
    QComboBox* Show() override {
        if (!ShowPage()) return nullptr;
        ChooseItemByClickAt(Box(CIOLnkMstrISDU::kPortBox), 2);
        return Box(CIOLnkMstrISDU::kPortBox);
    }
    std::string Effect() override {
        return m_page.GetDlgItem(CIOLnkMstrISDU::kModeNotice)->isVisible() ? "setting pending" : "no notice";
    }
    std::string EffectOf(int row) override { return row == 3 ? "setting pending" : "no notice"; }
};

// The ISDU page's format box: the first byte the device answered, "IO-Link Community".
class IsduFormat : public IolinkPage<CIOLnkMstrISDU> {
public:
    QComboBox* Show() override {
        if (!ShowPage()) return nullptr;
        TypeInto(m_page.GetDlgItem(CIOLnkMstrISDU::kIndexEdit), QStringLiteral("16"));
        UserClick(m_page.GetDlgItem(CIOLnkMstrISDU::kStartButton));
        const std::string vendor = "IO-Link Community";
        if (!DeliverIsduReply(
                m_station.hub, IolinkStation::kUnit,
                IsduReplyMail(0x00, 2, 0, 0, std::vector<uint8_t>(vendor.begin(), vendor.end())), 16, 0))
            return nullptr;
        m_page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        m_station.hub.ClearCalls();
        return Box(CIOLnkMstrISDU::kFormatBox);
    }
    std::string Effect() override { return m_page.ReadList()->GetCellText(1, 1).toStdString(); }
    std::string EffectOf(int row) override {
        static const char* const kFirstByte[] = {"49", "73", "I"};
        return kFirstByte[row];
    }
};

// The port error-log page's port box: the port whose log "Read" asks for.
class ErrorLogPort : public IolinkPage<CReadDeviceError> {
public:
    QComboBox* Show() override { return ShowPage() ? Box(CReadDeviceError::kPortBox) : nullptr; }
    std::string Effect() override {
        CMsgBoxAnswerer answerer;
        answerer.Answer(6);
        UserClick(m_page.GetDlgItem(CReadDeviceError::kReadButton));
        return MailPort();
    }
    std::string EffectOf(int row) override { return Row(row); }
};

// The IODD menu page's value list, opened by a click on the "Set value" of the enumeration of
// the community's example 9, read as "Fast": the value shown and the write sent at once.
class IoddValue : public CellChoice {
public:
    CFakeHub& Hub() override { return m_station.hub; }
    QComboBox* Show() override {
        if (!m_station.LoadDevice(0, Example09())) return nullptr;
        std::string menu;
        for (const RoleMenuEntry& entry : m_station.documents[0]->GetRoleMenus("SpecialistRoleMenuSet"))
            if (entry.kind == 1) menu = entry.menuId;
        // As the device window builds its menu pages: the port and the menu before the window.
        m_page.SetIoddDocuments(m_station.Documents(), 8);
        m_page.SetDataIF(&m_station.hub);
        m_page.SetUnit(IolinkStation::kUnitWord, IolinkStation::kUnit);
        m_page.SetPort(0);
        m_page.RegisterMenu(menu);
        if (!m_page.CreateWindow()) return nullptr;
        m_page.ShowMenu(menu);
        m_page.Window()->show();
        if (!QTest::qWaitForWindowExposed(m_page.Window())) return nullptr;
        m_page.NotifyState(0, 1);
        IsduItemInfo info;
        m_station.documents[0]->GetVariableSize(kEnum, std::string(), info);
        if (!m_station.ReplyRead(0, info.index, {0x02})) return nullptr;
        m_page.UpdateView();
        IoddDeviceCnfListClass& list = *m_page.List();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetCellText(row, 0) != QStringLiteral("Enumeration Param")) continue;
            m_mailsBefore = m_station.hub.Mails().size();
            return OpenEditor(m_page, list, row, 3, m_page.ValueCombo());
        }
        return nullptr;
    }
    // The write mails: port 0, index 0x42, subindex 0, one byte, the item's value.
    std::vector<std::string> Stored() override {
        std::vector<std::string> writes;
        const std::vector<std::string>& mails = m_station.hub.Mails();
        for (size_t i = m_mailsBefore; i < mails.size(); ++i)
            if (mails[i].rfind("495380", 0) == 0) writes.push_back(mails[i].substr(0, 18));
        return writes;
    }
    std::vector<std::string> StoredFor(int row) override {
        char value[3];
        std::snprintf(value, sizeof value, "%02X", row);
        return {std::string("4953800042000100") + value};
    }

private:
    static constexpr const char* kEnum = "V_X_ParamU8asEnum";

    IolinkStation m_station;
    Shown<CIoddDeviceList> m_shown{nullptr};
    CIoddDeviceList& m_page = m_shown.dialog;
    size_t m_mailsBefore = 0;
};

// ---- The table

struct Kind {
    const char* name;
    std::function<std::unique_ptr<DropDown>()> make;
    // The handler stores the value shown on every close-up, changed or not, as the settings
    // list's choice commit does: a list closed without a choice stores the value it had once more.
    bool storesWhenDismissed = false;
};

const Kind kKinds[] = {
    {"ConnectionLanguage", [] { return std::make_unique<LanguageList>(); }},
    {"ConnectionKind", [] { return std::make_unique<KindList>(); }},
    {"IoMonitorMode", [] { return std::make_unique<IoMonitorMode>(); }},
    {"IolinkForcedArea", [] { return std::make_unique<IolinkForcedIo>(true); }},
    {"IolinkForcedSignal", [] { return std::make_unique<IolinkForcedIo>(false); }},
    {"ForceValueMode", [] { return std::make_unique<ForceValueMode>(); }},
    {"SettingsChoice", [] { return std::make_unique<SettingsChoice>(); }, true},
    {"IsduPort", [] { return std::make_unique<IsduPort>(); }},
    {"IsduFormat", [] { return std::make_unique<IsduFormat>(); }},
    {"ErrorLogPort", [] { return std::make_unique<ErrorLogPort>(); }},
    {"IoddValue", [] { return std::make_unique<IoddValue>(); }},
};

enum class Way { Click, DownEnter, Escape, ClickOutside };

struct Case {
    Kind kind;
    Way way;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    static const char* const kWays[] = {"Click", "DownEnter", "Escape", "ClickOutside"};
    return std::string(info.param.kind.name) + kWays[static_cast<int>(info.param.way)];
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << CaseName(testing::TestParamInfo<Case>(c, 0));
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Kind& kind : kKinds)
        for (Way way : {Way::Click, Way::DownEnter, Way::Escape, Way::ClickOutside})
            cases.push_back({kind, way});
    return cases;
}

class DropDownsTest : public GuiTest, public testing::WithParamInterface<Case> {};

// Whichever way the user ends the list, its handler acts on what the user chose: the item
// clicked or keyed, or, closed without a choice, the item it had.
TEST_P(DropDownsTest, TheHandlerActsOnWhatTheUserChose) {
    const Case& c = GetParam();
    std::unique_ptr<DropDown> dropDown = c.kind.make();
    QComboBox* box = dropDown->Show();
    ASSERT_NE(box, nullptr) << "the window did not come up";
    ASSERT_GE(box->count(), 2);
    const int current = box->currentIndex();
    ASSERT_GE(current, 0);
    dropDown->Hub().ClearCalls();
    const int other = current + 1 < box->count() ? current + 1 : current - 1;
    int chosen = other;
    switch (c.way) {
        case Way::Click:
            ChooseItemByClickAt(box, other);
            break;
        case Way::DownEnter:
            ChooseItemByKeys(box, other - current);
            break;
        case Way::Escape:
            DismissByEscape(box);
            chosen = current;
            break;
        case Way::ClickOutside:
            DismissByClickOutside(box);
            chosen = current;
            break;
    }
    EXPECT_FALSE(box->view()->isVisible());
    if (chosen != current) {
        EXPECT_EQ(dropDown->Stored(), dropDown->StoredFor(chosen));
    } else if (!c.kind.storesWhenDismissed) {
        EXPECT_EQ(Changes(dropDown->Hub()), std::vector<std::string>{});
    }
    EXPECT_EQ(dropDown->Effect(), dropDown->EffectOf(chosen));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DropDownsTest, testing::ValuesIn(Cases()), CaseName);

}  // namespace
