/*
 * Checks a menu page whose rows depend on values the device has to be asked for. Each table entry
 * names a device file, real or derived by text edits, the answers a simulated device gives, and
 * the rows expected afterwards. The test opens the file on a port, answers the reads that opening
 * causes, clicks Read all and answers again. Answering goes in rounds, because one reply can
 * reveal rows that need reads of their own. Requests are taken from a shared queue, which has to
 * be cleared at each stage so that old ones are not mistaken for new.
 */
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <set>

#include "DerivedIodd.h"
#include "MenuPageFixture.h"

namespace {

constexpr int kParameterRole = 1;
constexpr int kObservationRole = 2;
constexpr int kDiagnosisRole = 3;

std::string Example21() {
    return SharedIodd("community-examples/IO-Link-21-ConditionalMenuDevice-20211215-IODD1.1.xml");
}

std::string Ifm262() { return SharedIodd("devices/ifm-000262-20160907-IODD1.1.xml"); }
std::string Ifm317() { return SharedIodd("devices/ifm-000317-20170707-IODD1.0.1.xml"); }

// Example 21 with a variable of its own before V_X_TeachinSelect, in no menu.
DerivedIodd::Edit AddedVariable(const std::string& variable) {
    // The replacement ends with the very text it replaces, so the original variable keeps its
    // opening tag and the new one lands directly before it.
    return {"<Variable index=\"80\" id=\"V_X_TeachinSelect\"", variable + "<Variable index=\"80\" id=\"V_X_TeachinSelect\""};
}

// Example 21's Observation menu holding only the channel menu, behind the Condition, after the
// rows given.
DerivedIodd::Edit ObservedChannelWhen(const std::string& condition, const std::string& rowsBefore = {}) {
    // The Condition sits inside the MenuRef, so it decides over all rows of the referenced menu at
    // once. The rows in rowsBefore stand outside it and show whatever the condition gives.
    return {"<Menu id=\"M_OMSR_Observe\">",
            "<Menu id=\"M_OMSR_Observe\">" + rowsBefore + "<MenuRef menuId=\"M_OMSR_X_Observe_Sensor12\">" +
                condition + "</MenuRef></Menu>",
            "</Menu>"};
}

// The ifm 1.0.1 sensor whose Direct Parameter page 2 carries two items of its own, shown first on
// its Parameter page.
std::vector<DerivedIodd::Edit> OwnDirectParameters() {
    // Bit offsets count from the end of the 128-bit record, so offset 112 with 16 bits is the
    // first two octets and offset 104 with 8 bits is the third. An answer starting 01 02 07
    // therefore gives 0x0102 = 258 for the first item and 7 for the second.
    return {{"<StdVariableRef id=\"V_DirectParameters_2\" />",
             "<StdDirectParameterRef id=\"V_DirectParameters_2\" accessRights=\"rw\">"
             "<Datatype xsi:type=\"RecordT\" bitLength=\"128\" subindexAccessSupported=\"false\">"
             "<RecordItem subindex=\"1\" bitOffset=\"112\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"16\"/>"
             "<Name textId=\"TI_DP2_Level\"/></RecordItem>"
             "<RecordItem subindex=\"2\" bitOffset=\"104\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>"
             "<Name textId=\"TI_DP2_Mode\"/></RecordItem>"
             "</Datatype></StdDirectParameterRef>"},
            {"<Menu id=\"M_MR_SR_Param\">",
             "<Menu id=\"M_MR_SR_Param\"><RecordItemRef variableId=\"V_DirectParameters_2\" subindex=\"1\"/>"
             "<RecordItemRef variableId=\"V_DirectParameters_2\" subindex=\"2\"/>"},
            {"<PrimaryLanguage xml:lang=\"en\">",
             "<PrimaryLanguage xml:lang=\"en\"><Text id=\"TI_DP2_Level\" value=\"Own level\"/>"
             "<Text id=\"TI_DP2_Mode\" value=\"Own mode\"/>"}};
}

// Cells are compared as displayed text, so current holds the value's name, such as "Channel 1",
// where the file names it, and not the raw number.
struct ShownRow {
    QString name;
    QString rights;
    QString current;
};

struct SelectedRowsCase {
    const char* construct;
    // The device file, made in the folder; and a file loaded on the port before it, if any.
    std::function<std::string(DerivedIodd&)> file;
    // Left null when the port starts without an earlier file; the test checks this before calling
    // it.
    std::function<std::string(DerivedIodd&)> earlierFile;
    int role;
    // The device's answer per variable id, given to each read the page sends.
    std::map<std::string, std::vector<uint8_t>> device;
    // Only the rows listed here are looked up; further rows on the page do not fail the case.
    std::vector<ShownRow> rows;
};

class MenuPageSelectedRowsTest : public MenuPageFixture {
protected:
    // The ISDU indexes of the read requests queued since the last call.
    std::set<uint16_t> NewReads() {
        // A set, so several reads of one index, such as those of single record items, count once
        // and get one reply.
        std::set<uint16_t> reads;
        // The fifth character is 8 in a write request, which is skipped. Characters 6 to 9 are the
        // index in hexadecimal: 0042 is index 66.
        for (const std::string& mail : Queue())
            if (mail[4] != '8') reads.insert(static_cast<uint16_t>(std::stoul(mail.substr(6, 4), nullptr, 16)));
        // Without this the next round would find the same reads again and answer them twice.
        ClearRequests();
        return reads;
    }
    // Answers every read the page asks for, and those of the rows its answers show, as the device.
    void AnswerReads(const std::map<std::string, std::vector<uint8_t>>& device) {
        // A reply can satisfy a Condition and so bring up rows with reads of their own, hence
        // several rounds. The limit ends the loop even if the page keeps asking.
        for (int round = 0; round < 4; ++round) {
            const std::set<uint16_t> reads = NewReads();
            if (reads.empty()) return;
            // Reads of variables missing from the map stay unanswered, so an empty map just drains
            // the queue.
            for (const auto& [variableId, bytes] : device)
                if (reads.count(IndexOf(variableId)) != 0) Reply(variableId, bytes);
            page->UpdateView();
        }
    }
    DerivedIodd derived;
};

// One Read all shows every row the device's configuration selects: the variables the page's
// Conditions test are read with it, also where no row of the page shows them, and each is tested
// as its row would show it.
TEST_F(MenuPageSelectedRowsTest, OneReadAllShowsEveryRowTheConfigurationSelects) {
    // Wraps a fixed path as a file maker that ignores its argument. The path is captured by value
    // because the lambda outlives this call.
    const auto real = [](std::string path) { return [path](DerivedIodd&) { return path; }; };
    // Item 1 is the low 20 bits and item 2 the high 12. The answer 00 A0 00 05 reads as
    // 0x00A00005, so item 1 is 5 and item 2 is 10. The nonzero neighbour shows up a wrongly masked
    // item 1.
    const std::string channelRecord =
        "<Variable index=\"68\" id=\"V_X_Levels\" accessRights=\"ro\">"
        "<Datatype xsi:type=\"RecordT\" bitLength=\"32\" subindexAccessSupported=\"false\">"
        "<RecordItem subindex=\"1\" bitOffset=\"0\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"20\"/>"
        "<Name textId=\"TN_V_X_OperatingHours\"/></RecordItem>"
        "<RecordItem subindex=\"2\" bitOffset=\"20\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"12\"/>"
        "<Name textId=\"TN_V_X_PowerCycles\"/></RecordItem>"
        "</Datatype><Name textId=\"TN_V_X_ChannelConfig\"/></Variable>";
    const std::vector<SelectedRowsCase> cases{
        {"Condition on a variable shown only on another page: example 21's Observation page",
         real(Example21()), nullptr, kObservationRole, {{"V_X_ChannelConfig", {1}}},
         {{"Channel Select", "ro", "Channel 1"}}},
        {"Condition on a variable in no menu: example 21 with V_X_Model guarding its Observation menu",
         [](DerivedIodd& files) {
             // The answer 3 meets the Condition, and only then does the channel row appear, whose
             // own answer 2 shows as "Channel 2".
             return files.Make(Example21(), "model.xml",
                               {AddedVariable("<Variable index=\"67\" id=\"V_X_Model\" accessRights=\"ro\">"
                                              "<Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/></Variable>"),
                                ObservedChannelWhen("<Condition variableId=\"V_X_Model\" value=\"3\"/>")});
         },
         nullptr, kObservationRole, {{"V_X_Model", {3}}, {"V_X_ChannelConfig", {2}}},
         {{"Channel Select", "ro", "Channel 2"}}},
        {"Condition on a 20-bit item of a record sent whole (4 octets), shown on its page: example 21 with V_X_Levels",
         [channelRecord](DerivedIodd& files) {
             return files.Make(Example21(), "levels.xml",
                               {AddedVariable(channelRecord),
                                ObservedChannelWhen("<Condition variableId=\"V_X_Levels\" subindex=\"1\" value=\"5\"/>",
                                                    "<RecordItemRef variableId=\"V_X_Levels\" subindex=\"1\"/>")});
         },
         nullptr, kObservationRole, {{"V_X_Levels", {0x00, 0xA0, 0x00, 0x05}}, {"V_X_ChannelConfig", {1}}},
         {{"Operating Hours", "ro", "5"}, {"Channel Select", "ro", "Channel 1"}}},
        {"BooleanT item named by SingleValues 0 and 1, set: ifm-000262's Diagnosis row Bit_31", real(Ifm262()),
         nullptr, kDiagnosisRole, {{"V_BitCoded_ActiveEvents", {0x80, 0, 0, 0}}}, {{"Bit_31", "ro", "0x8DFF"}}},
        {"BooleanT item named by SingleValues 0 and 1, clear: ifm-000262's Diagnosis row Bit_31", real(Ifm262()),
         nullptr, kDiagnosisRole, {{"V_BitCoded_ActiveEvents", {0x7F, 0, 0, 0}}}, {{"Bit_31", "ro", "noEv"}}},
        {"IODD 1.0.1 StdDirectParameterRef with a record of its own, read at index 1: ifm-000317 derived",
         [](DerivedIodd& files) { return files.Make(Ifm317(), "direct2.xml", OwnDirectParameters()); }, nullptr,
         kParameterRole,
         {{"V_DirectParameters_2", {0x01, 0x02, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
         {{"Own level", "rw", "258"}, {"Own mode", "rw", "7"}}},
        {"Another file on the port registers its own length: example 21, then V_X_ChannelConfig of 16 bits",
         [](DerivedIodd& files) {
             // The first edit replaces a text by itself and changes nothing; the second widens 8
             // bits to 16, so the device's answer takes two octets, 00 02.
             return files.Make(Example21(), "wide-config.xml",
                               {{"<Variable index=\"66\" id=\"V_X_ChannelConfig\"", "<Variable index=\"66\" id=\"V_X_ChannelConfig\""},
                                {"bitLength=\"8\"", "bitLength=\"16\""}});
         },
         real(Example21()), kParameterRole, {{"V_X_ChannelConfig", {0x00, 0x02}}},
         {{"Channel Select", "rw", "Channel 2"}}},
    };
    // The position in the table doubles as the port number, so eight cases use ports 0 to 7.
    ASSERT_LE(cases.size(), 8u);
    for (size_t i = 0; i < cases.size(); ++i) {
        const SelectedRowsCase& test = cases[i];
        SCOPED_TRACE(test.construct);
        const uint8_t port = static_cast<uint8_t>(i);
        if (test.earlierFile) {
            // Same port as the file under test, so that whatever the earlier file registered is in
            // place when the second one opens.
            Open(port, test.earlierFile(derived), test.role);
            AnswerReads({});
        }
        const std::string path = test.file(derived);
        ASSERT_FALSE(path.empty());
        // Drops requests left by the previous case or the earlier file, so that AnswerReads sees
        // only those of the page opened next.
        ClearRequests();
        Open(port, path, test.role);
        AnswerReads(test.device);
        QTest::mouseClick(qobject_cast<QPushButton*>(page->GetDlgItem(CIoddDeviceList::kReadAllButton)), Qt::LeftButton);
        // The click queues a fresh set of reads, so the device has to answer a second time.
        AnswerReads(test.device);
        for (const ShownRow& row : test.rows) {
            SCOPED_TRACE(row.name.toStdString());
            // A missing row ends the whole test here, before its cells are looked up by name.
            ASSERT_GE(RowNamed(row.name), 0);
            EXPECT_EQ(Cell(row.name, kRights), row.rights);
            EXPECT_EQ(Cell(row.name, kCurrent), row.current);
        }
    }
}

}  // namespace
