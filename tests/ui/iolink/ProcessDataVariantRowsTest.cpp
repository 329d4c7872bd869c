/*
 * Checks that the ProcessData and Observation pages show the process-data variant picked by a
 * value read from the device. A case gives an IODD file, text edits to apply to it, the bytes the
 * device answers with and the rows both pages should then hold. For each case the test opens the
 * file in a device window, answers the reads, and compares the ProcessData rows first and the
 * Observation rows second. The same device values serve both pages, so the two must agree on the
 * variant.
 */
#include <string>
#include <vector>

#include "AnsweredDeviceWindow.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/iolink/device/DeviceProcessDataDlg.h"

namespace {

constexpr int kObservationTab = 4;
constexpr int kObservationRole = 2;

std::string Example16() {
    return SharedIodd("community-examples/IO-Link-16-SimpleProcessDataDevice-20211215-IODD1.1.xml");
}

// V_X_PDSelect becomes a record whose item 2 (the low byte) selects the process data; item 1, the
// high byte, is something else the device holds.
std::vector<DerivedIodd::Edit> SelectorInARecord(bool subindexAccess) {
    const std::string access = subindexAccess ? "true" : "false";
    // The replacement carries a complete 16-bit record: item 1 at bit offset 8 is the first byte
    // sent and item 2 at offset 0 the second, so bytes 05 01 read as 5 and 1. The items define no
    // named values, which is why the rows expect "Process Data Select = 1" as a bare number.
    std::vector<DerivedIodd::Edit> edits{
        {"<Variable index=\"66\" id=\"V_X_PDSelect\" accessRights=\"rw\" defaultValue=\"0\"",
         "<Variable index=\"66\" id=\"V_X_PDSelect\" accessRights=\"rw\"><Datatype xsi:type=\"RecordT\" "
         "bitLength=\"16\" subindexAccessSupported=\"" +
             access +
             "\"><RecordItem subindex=\"1\" bitOffset=\"8\">"
             "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_V_X_TeachinSelect\"/>"
             "</RecordItem><RecordItem subindex=\"2\" bitOffset=\"0\"><SimpleDatatype xsi:type=\"UIntegerT\" "
             "bitLength=\"8\"/><Name textId=\"TN_V_X_PDSelect\"/></RecordItem></Datatype>",
         "</Datatype>"}};
    // Each Condition has to name subindex 2 as well; without it the Condition would still refer to
    // the whole variable, which is now a record of two items.
    for (const char* value : {"0", "1", "2"})
        edits.emplace_back(
            std::string("<Condition variableId=\"V_X_PDSelect\" value=\"") + value + "\"/>",
            std::string("<Condition variableId=\"V_X_PDSelect\" subindex=\"2\" value=\"") + value + "\"/>");
    return edits;
}

struct VariantCase {
    const char* construct;
    std::string fixture;
    // Left empty when the fixture is opened as it stands.
    std::vector<DerivedIodd::Edit> edits;
    // Keyed by variable id and subindex text: an empty subindex stands for the whole variable, "1"
    // or "2" for one item of a record read by subindex.
    DeviceValues values;
    // The ProcessData page's rows as name = value; a heading row has no value.
    QStringList processData;
    // The Observation page's rows as name = current value.
    QStringList observation;
};

class ProcessDataVariantRowsTest : public AnsweredDeviceWindow {
protected:
    // A heading has nothing in its second column, so it comes out as "PD Output - Std = " with
    // nothing after the sign.
    QStringList ProcessDataRows() {
        CListCtrl_Base* list = window->ProcessDataPage().List();
        QStringList rows;
        for (int row = 0; row < list->GetItemCount(); ++row)
            rows << list->GetItemText(row, 0) + " = " + list->GetItemText(row, 1);
        return rows;
    }
};

// The user opens the ProcessData tab, whose variant a device value selects, then the Observation
// tab and reads it.
TEST_F(ProcessDataVariantRowsTest, ThePagesShowTheVariantTheDevicesValueSelects) {
    // The bytes are sent high byte first: 0, 0, 1, 0 is 1 * 256 + 0, shown as "Uptime = 256".
    const DeviceValues others{{{"V_X_ActuatorCycles", ""}, {0, 0, 0, 7}}, {{"V_X_Uptime", ""}, {0, 0, 1, 0}}};
    auto with = [&others](DeviceValues values) {
        values.insert(others.begin(), others.end());
        return values;
    };
    // The three Example22 cases expect the same numbers, so the variant shows in names and
    // headings: 48 is the Temperature Value under selector 0 or 1 and the Counter Value under 2.
    const std::vector<VariantCase> cases{
        {"a Condition on an item of a record the device sends whole (item 1 holds 5, item 2 holds 1)",
         Example22(),
         SelectorInARecord(false),
         with({{{"V_X_PDSelect", ""}, {0x05, 0x01}}}),
         {"PD Input - Set1 = ", "Detection Value = 41.28", "Temperature Value = 48", "Status Signal 1 = Low",
          "Status Signal 2 = Low", "PD Output - Set 1 = ", "Control Value = 85"},
         {"Teach In Selection = 5", "Process Data Select = 1", "Detection Value = 41.28",
          "Status Signal 1 = Low", "Status Signal 2 = Low", "Control Value = 85", "Actuator Cycles = 7",
          "Temperature Value = 48", "Uptime = 256"}},
        {"a Condition on an item of a record with subindex access (item 2 holds 2)",
         Example22(),
         SelectorInARecord(true),
         with({{{"V_X_PDSelect", "1"}, {0x05}}, {{"V_X_PDSelect", "2"}, {0x02}}}),
         {"PD Input - Set 2 = ", "Detection Value = 41.28", "Counter Value = 48", "Status Signal 1 = Low",
          "Status Signal 2 = Low", "PD Output - Set 2 = ", "Control Value = 85", "Control Function = Idle",
          "Control Signal = Enabled"},
         {"Teach In Selection = 5", "Process Data Select = 2", "Detection Value = 41.28",
          "Status Signal 1 = Low", "Status Signal 2 = Low", "Control Value = 85", "Control Function = Idle",
          "Control Signal = Enabled", "Actuator Cycles = 7", "Counter Value = 48", "Uptime = 256"}},
        {"a Condition on a whole variable (V_X_PDSelect holds 0): the items variant 0 lacks are not shown",
         Example22(),
         {},
         with({{{"V_X_PDSelect", ""}, {0x00}}}),
         {"PD Input - Std = ", "Detection Value = 41.28", "Temperature Value = 48",
          "PD Output - Std = ", "Control Value = 85"},
         {"Process Data Select = PD Standard", "Detection Value = 41.28", "Control Value = 85",
          "Actuator Cycles = 7", "Temperature Value = 48", "Uptime = 256"}},
        {"a process-data part that is one integer, referred to as a whole",
         Example16(),
         {},
         {},
         {"PD Input = ", "PD Input = 2705449.60", "PD Output = ", "PD Output = 21862"},
         {"PD Input = 2705449.60", "PD Output = 21862"}},
    };
    for (const VariantCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + test.fixture + ")");
        // Only a case with edits gets a derived file. An empty path ends the whole test, since
        // ASSERT returns from the test body and the remaining cases are not run.
        const std::string path =
            test.edits.empty() ? test.fixture : derived.Make(test.fixture, "variant.xml", test.edits);
        ASSERT_FALSE(path.empty());
        Open(path);
        ClickTab(kProcessDataTab);
        // The device answers the read of the selector the window sent while it was built: it is
        // not asked again while that answer is on its way.
        mailsSeen = 0;
        AnswerReads(test.values);
        // The refresh has to follow the answers, so that the rows read next can reflect the
        // selector's value.
        Refresh(window->ProcessDataPage());
        // Joining the rows makes a missing, extra or misplaced row fail the comparison and prints
        // both complete lists.
        EXPECT_EQ(ProcessDataRows().join(" | ").toStdString(), test.processData.join(" | ").toStdString());
        ClickTab(kObservationTab);
        ReadAll(kObservationRole, test.values);
        EXPECT_EQ(MenuRows(kObservationRole).join(" | ").toStdString(),
                  test.observation.join(" | ").toStdString());
    }
}

}  // namespace
