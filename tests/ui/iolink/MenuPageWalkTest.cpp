#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "MenuPageFixture.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"

namespace {

namespace fs = std::filesystem;

// What the test reads of a file itself, apart from the program's reader: a simple datatype.
struct FileType {
    std::string type;
    int bitLength = 0;
    int fixedLength = 0;
};

// A writable value of a file with its default: a whole variable (subindex 0) or a record item.
struct FileValue {
    std::string variableId;
    std::string subindex;  // empty: the whole variable
    uint16_t index = 0;
    uint8_t requestSubindex = 0;
    FileType type;
    std::string defaultValue;
    // The item lies in a record read and written whole: the mail carries the record.
    int wholeRecordBytes = 0;
};

// The display attributes of the menu references to a value.
struct FileDisplay {
    std::string gradient;
    std::string offset;
    std::string displayFormat;
};

std::string Attribute(const pugi::xml_node& node, const char* name) { return node.attribute(name).as_string(); }

class FileReader {
public:
    bool Load(const std::string& devicePath, const std::string& standardPath) {
        return m_device.load_file(devicePath.c_str()) && m_standard.load_file(standardPath.c_str());
    }
    bool HasIdentity() const {
        return m_device.child("IODevice").child("ProfileBody").child("DeviceIdentity") != nullptr;
    }
    // Every ISDU index a variable of the file or of its standard definitions has.
    std::set<uint16_t> Indexes() const {
        std::set<uint16_t> indexes;
        for (const pugi::xml_node& variable : Variables(m_device)) indexes.insert(IndexOf(variable));
        for (const pugi::xml_node& variable : Variables(m_standard)) indexes.insert(IndexOf(variable));
        return indexes;
    }
    std::vector<FileValue> WritableValues() const {
        std::vector<FileValue> values;
        for (const pugi::xml_node& own : VariableCollection(m_device).children()) {
            const std::string id = Attribute(own, "id");
            const pugi::xml_node variable = std::string(own.name()) == "StdVariableRef" ? StandardVariable(id) : own;
            if (variable == nullptr) continue;
            const std::string rights = Attribute(variable, "accessRights");
            if (rights != "rw" && rights != "wo") continue;
            const pugi::xml_node datatype = DatatypeOf(variable);
            const std::string type = Attribute(datatype, "xsi:type");
            const std::string defaultValue = Attribute(own, "defaultValue");
            if (type == "RecordT") {
                AppendItems(own, variable, datatype, values);
            } else if (!defaultValue.empty() && type != "ArrayT") {
                values.push_back({id, "", IndexOf(variable), 0, TypeOf(datatype), defaultValue, 0});
            }
        }
        return values;
    }
    std::optional<FileDisplay> DisplayOf(const FileValue& value) const {
        std::optional<FileDisplay> display;
        for (const pugi::xpath_node& found : m_device.select_nodes("//MenuCollection/Menu/*")) {
            const pugi::xml_node reference = found.node();
            if (Attribute(reference, "variableId") != value.variableId ||
                Attribute(reference, "subindex") != value.subindex)
                continue;
            display = FileDisplay{Attribute(reference, "gradient"), Attribute(reference, "offset"),
                                  Attribute(reference, "displayFormat")};
        }
        return display;
    }

private:
    static pugi::xml_node VariableCollection(const pugi::xml_document& document) {
        const pugi::xml_node root = document.first_child();
        const pugi::xml_node function = root.child("ProfileBody").child("DeviceFunction");
        return function != nullptr ? function.child("VariableCollection") : root.child("VariableCollection");
    }
    static pugi::xml_node DatatypeCollection(const pugi::xml_document& document) {
        const pugi::xml_node root = document.first_child();
        const pugi::xml_node function = root.child("ProfileBody").child("DeviceFunction");
        return function != nullptr ? function.child("DatatypeCollection") : root.child("DatatypeCollection");
    }
    static std::vector<pugi::xml_node> Variables(const pugi::xml_document& document) {
        std::vector<pugi::xml_node> variables;
        for (const pugi::xml_node& variable : VariableCollection(document).children("Variable"))
            variables.push_back(variable);
        return variables;
    }
    static uint16_t IndexOf(const pugi::xml_node& variable) {
        return static_cast<uint16_t>(variable.attribute("index").as_uint());
    }
    pugi::xml_node StandardVariable(const std::string& id) const {
        return VariableCollection(m_standard).find_child_by_attribute("Variable", "id", id.c_str());
    }
    // The datatype of a variable, record item or array: inline or by reference.
    pugi::xml_node DatatypeOf(const pugi::xml_node& owner) const {
        for (const char* inline_ : {"Datatype", "SimpleDatatype"})
            if (const pugi::xml_node datatype = owner.child(inline_)) return datatype;
        const std::string ref = Attribute(owner.child("DatatypeRef"), "datatypeId");
        for (const pugi::xml_document* document : {&m_device, &m_standard}) {
            const pugi::xml_node found =
                DatatypeCollection(*document).find_child_by_attribute("Datatype", "id", ref.c_str());
            if (found != nullptr) return found;
        }
        return {};
    }
    static FileType TypeOf(const pugi::xml_node& datatype) {
        return {Attribute(datatype, "xsi:type"), datatype.attribute("bitLength").as_int(),
                datatype.attribute("fixedLength").as_int()};
    }
    void AppendItems(const pugi::xml_node& own, const pugi::xml_node& variable, const pugi::xml_node& record,
                     std::vector<FileValue>& values) const {
        const bool subindexAccess = Attribute(record, "subindexAccessSupported") != "false";
        for (const pugi::xml_node& info : own.children("RecordItemInfo")) {
            const std::string subindex = Attribute(info, "subindex");
            const pugi::xml_node item = record.find_child_by_attribute("RecordItem", "subindex", subindex.c_str());
            if (item == nullptr || Attribute(info, "defaultValue").empty()) continue;
            const std::string itemRights = Attribute(item, "accessRightRestriction");
            if (itemRights == "ro") continue;
            values.push_back({Attribute(own, "id"), subindex, IndexOf(variable),
                              static_cast<uint8_t>(subindexAccess ? std::stoi(subindex) : 0),
                              TypeOf(DatatypeOf(item)), Attribute(info, "defaultValue"),
                              subindexAccess ? 0 : (record.attribute("bitLength").as_int() + 7) / 8});
        }
    }

    pugi::xml_document m_device;
    pugi::xml_document m_standard;
};

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char pair[3];
    for (uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return text;
}

// The value bytes the file's datatype makes of a default, as IO-Link defines them; empty where
// the test does not compute them.
std::vector<uint8_t> ExpectedBytes(const FileValue& value) {
    const FileType& type = value.type;
    const std::string& text = value.defaultValue;
    std::vector<uint8_t> bytes;
    if (type.type == "IntegerT" || type.type == "UIntegerT") {
        const uint64_t number = type.type == "IntegerT" ? static_cast<uint64_t>(std::stoll(text, nullptr, 0))
                                                        : std::stoull(text, nullptr, 0);
        for (int i = (type.bitLength + 7) / 8 - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
    } else if (type.type == "BooleanT") {
        bytes.push_back(text == "true" || text == "1" ? 0xFF : 0x00);
    } else if (type.type == "Float32T") {
        const uint32_t raw = std::bit_cast<uint32_t>(std::stof(text));
        for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(raw >> (8 * i)));
    } else if (type.type == "StringT") {
        bytes.assign(text.begin(), text.end());
        bytes.resize(static_cast<size_t>(type.fixedLength), 0);
    } else if (type.type == "OctetStringT") {
        for (size_t at = 0; at + 4 <= text.size(); at += 5) bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(at + 2, 2), nullptr, 16)));
    }
    return bytes;
}

bool IsNumber(const FileType& type) {
    return type.type == "IntegerT" || type.type == "UIntegerT" || type.type == "Float32T";
}

// The default as its row shows values: scaled, or in hexadecimal or binary.
std::string ShownDefault(const FileValue& value, const FileDisplay& display) {
    if (!IsNumber(value.type)) return value.defaultValue;
    const double number = std::stod(value.defaultValue);
    if (!display.gradient.empty() || !display.offset.empty()) {
        const double gradient = display.gradient.empty() ? 1 : std::stod(display.gradient);
        const double offset = display.offset.empty() ? 0 : std::stod(display.offset);
        char shown[64];
        std::snprintf(shown, sizeof shown, "%.12g", number * gradient + offset);
        return shown;
    }
    if (display.displayFormat.rfind("Hex", 0) == 0) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "0x%llX", static_cast<unsigned long long>(std::stoull(value.defaultValue)));
        return shown;
    }
    return value.defaultValue;
}

std::vector<std::string> DeviceFiles() {
    std::vector<std::string> files;
    // Read while the tests are registered: a missing folder gives no instances, not a crash.
    std::error_code missing;
    for (const char* folder : {"community-examples", "devices"})
        for (const fs::directory_entry& entry : fs::directory_iterator(SharedIodd(folder), missing))
            if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// One device file of ../shared/iodd per instance, on a station of its own.
class MenuPageWalkTest : public MenuPageFixture, public testing::WithParamInterface<std::string> {
protected:
    std::string StandardFile(const std::string& path) {
        return std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions" +
               (path.find("IODD1.0") != std::string::npos ? "1.0.1" : "1.1") + ".xml";
    }
    // The role menus of the loaded file that have rows.
    std::vector<std::string> RoleMenus() {
        std::vector<std::string> menus;
        for (int role = 0; role < 4; ++role)
            if (!MenuOfRole(0, role).empty()) menus.push_back(MenuOfRole(0, role));
        return menus;
    }
    // The writable row of the value on one of the role pages; the page is left open on it. Items
    // of records of one datatype share their names: the values of one name take its rows in turn,
    // in file order as the menus list them.
    int OpenRowOf(const FileValue& value) {
        std::string name;
        if (!station.documents[0]->GetVariableItemName(value.variableId, value.subindex, name)) return -1;
        int skip = m_rowsTaken[name]++;
        for (const std::string& menu : RoleMenus()) {
            OpenMenu(0, menu);
            for (int row = 0; row < List().GetItemCount(); ++row) {
                const QString rights = List().GetCellText(row, kRights);
                if (List().GetCellText(row, kName) == QString::fromStdString(name) &&
                    (rights == QStringLiteral("rw") || rights == QStringLiteral("wo")) &&
                    List().RowInfo(row)->byButtonRow == 0 && skip-- == 0)
                    return row;
            }
        }
        return -1;
    }
    std::map<std::string, int> m_rowsTaken;
    // The text of the choice item whose value is the default; empty when none is.
    QString ChoiceOf(const FileValue& value) {
        int32_t kind = 0;
        SingleValueMap values;
        station.documents[0]->GetVariableSingleValues(value.variableId, value.subindex, kind, values);
        // Files write a boolean default as a number too.
        std::string wanted = value.defaultValue;
        if (value.type.type == "BooleanT" && (wanted == "1" || wanted == "0")) wanted = wanted == "1" ? "true" : "false";
        for (const auto& [key, entry] : values) {
            const bool same = IsNumber(value.type) ? std::stod(key) == std::stod(wanted) : key == wanted;
            if (same)
                return QString::fromStdString(entry.isTextId != 0 ? station.documents[0]->GetText(entry.text)
                                                                  : entry.text);
        }
        return {};
    }
    // Whether the row's set value already is the default: entering it again writes nothing.
    bool ShowsDefault(const FileValue& value, int row, const FileDisplay& display) {
        const QString set = List().GetCellText(row, kSet);
        const QString choice = ChoiceOf(value);
        return !set.isEmpty() && (set == choice || set == QString::fromStdString(ShownDefault(value, display)));
    }
    // Types the default into the row's editor, or chooses it, as a user would.
    void EnterDefault(const FileValue& value, int row, const FileDisplay& display) {
        ClickCell(row, kSet);
        CCloseUpComboBox* combo = page->ValueCombo();
        if (combo->isVisible()) {
            const QString choice = ChoiceOf(value);
            if (!choice.isEmpty()) {
                ChooseItemByClick(combo, choice);
                return;
            }
            ChooseItemByClick(combo, QStringLiteral("Other value..."));
        }
        ASSERT_TRUE(page->ValueEdit()->isVisible());
        TypeInto(page->ValueEdit(), QString::fromStdString(ShownDefault(value, display)));
        CommitWithEnter(page->ValueEdit());
    }
};

// Every readable row is read under an index the file gives; no row is left "Sending" once the
// page gives up on an unanswered read.
TEST_P(MenuPageWalkTest, EveryReadableRowIsReadUnderTheFilesIndex) {
    const std::string& path = GetParam();
    FileReader file;
    ASSERT_TRUE(file.Load(path, StandardFile(path)));
    if (!file.HasIdentity()) GTEST_SKIP() << "a language file: no device";
    ASSERT_TRUE(station.LoadDevice(0, path));
    const std::set<uint16_t> indexes = file.Indexes();
    for (const std::string& menu : RoleMenus()) {
        SCOPED_TRACE(menu);
        OpenMenu(0, menu);
        ClearRequests();
        page->ReadAll();
        for (const std::string& mail : Queue()) {
            const uint16_t index = static_cast<uint16_t>(std::stoul(mail.substr(6, 4), nullptr, 16));
            EXPECT_EQ(indexes.count(index), 1u) << mail;
        }
        for (int row = 0; row < List().GetItemCount(); ++row) {
            const QString rights = List().GetCellText(row, kRights);
            const QString status = List().GetCellText(row, kStatus);
            if (List().RowInfo(row)->byActive == 0 || status.isEmpty() ||
                (rights != QStringLiteral("ro") && rights != QStringLiteral("rw")))
                continue;
            EXPECT_EQ(status, QStringLiteral("Sending")) << List().GetCellText(row, kName).toStdString();
        }
        // Unanswered, each request in turn times out at the head of the line, the others wait.
        for (int turn = 0; turn < 1000 && page->Timers().IsRunning(CIoddDeviceList::kFastEndTimer); ++turn)
            page->Timers().Fire(CIoddDeviceList::kFastEndTimer);
        for (int row = 0; row < List().GetItemCount(); ++row)
            EXPECT_NE(List().GetCellText(row, kStatus), QStringLiteral("Sending"))
                << List().GetCellText(row, kName).toStdString();
    }
}

// Every writable value with a default, entered as its row shows values, goes out under the
// file's index and subindex with the bytes the file's datatype makes of it.
TEST_P(MenuPageWalkTest, EveryWritableDefaultIsWrittenAsTheFileDefinesIt) {
    const std::string& path = GetParam();
    FileReader file;
    ASSERT_TRUE(file.Load(path, StandardFile(path)));
    if (!file.HasIdentity()) GTEST_SKIP() << "a language file: no device";
    ASSERT_TRUE(station.LoadDevice(0, path));
    for (const FileValue& value : file.WritableValues()) {
        SCOPED_TRACE(value.variableId + " " + value.subindex + " <- " + value.defaultValue);
        const std::optional<FileDisplay> display = file.DisplayOf(value);
        // A value no menu shows cannot be reached through the pages.
        if (!display) continue;
        const int row = OpenRowOf(value);
        if (row < 0) continue;
        // An item goes into the record the device holds: the record is read first, all bits set.
        if (value.wholeRecordBytes != 0) {
            Reply(value.variableId, std::vector<uint8_t>(value.wholeRecordBytes, 0xFF));
            page->UpdateView();
        }
        if (ShowsDefault(value, row, *display)) continue;
        ClearRequests();
        CMsgBoxAnswerer boxes;
        EnterDefault(value, row, *display);
        const std::vector<std::string> queue = Queue();
        ASSERT_FALSE(queue.empty()) << List().GetCellText(row, kName).toStdString();
        const std::string& mail = queue.front();
        char head[32];
        std::snprintf(head, sizeof head, "495380%04X%02X", value.index, value.requestSubindex);
        EXPECT_EQ(mail.substr(0, 12), head) << mail;
        const std::vector<uint8_t> expected = ExpectedBytes(value);
        const size_t length = std::stoul(mail.substr(12, 2), nullptr, 16);
        if (value.wholeRecordBytes != 0) {
            EXPECT_EQ(length, static_cast<size_t>(value.wholeRecordBytes)) << mail;
        } else if (!expected.empty()) {
            EXPECT_EQ(mail.substr(16, 2 * length), Hex(expected)) << mail;
        }
    }
}

std::string FileTestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(SharedIoddFiles, MenuPageWalkTest, testing::ValuesIn(DeviceFiles()), FileTestName);

}  // namespace
