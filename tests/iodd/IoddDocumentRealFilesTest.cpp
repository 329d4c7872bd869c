/*
 * Checks IoddDocument against real device description files, each linked to a set of standard
 * definitions through LinkedDocument. ExpectFileLoadsWhole compares what a loaded document answers
 * with the XML elements it came from, so it works for arbitrary files, while the later tests pin
 * exact rows, scalings and decoded values of single example devices. StandardVariableAnswers,
 * RowText, MenuRows and VariableAnswers turn answers into strings, so two documents, or a document
 * and a literal list, compare with one EXPECT_EQ and a mismatch prints readably. Several tests
 * repeat the same checks with our own and with the published standard definitions, which must not
 * change the results.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LinkedDocumentFixture.h"
#include "XmlFixture.h"
#include "iodd/IoddDocument.h"

namespace {

std::string Example(const std::string& name) {
    return SharedIoddDir() + "/community-examples/" + name;
}

// Returns void because the ASSERT macros need that. A failed ASSERT leaves only this function, so
// the calling loops go on with the next file, and the trace names the file and the standard that
// failed.
void ExpectFileLoadsWhole(const std::string& standardFile, const std::string& file) {
    SCOPED_TRACE(file + " with " + standardFile);
    LinkedDocument linked(standardFile, file);
    ASSERT_TRUE(linked.standardLoaded);
    ASSERT_TRUE(linked.loaded);
    const XmlElement* identity = linked.device.FindElement("DeviceIdentity");
    if (identity == nullptr) return;  // a text document of an external language

    IoddInfoItem item;
    // These three keys are plain attributes of DeviceIdentity, so the item must carry the literal
    // text with format kValue. VendorText further down is a reference instead and must come back
    // as kTextId.
    for (const char* key : {"vendorId", "deviceId", "vendorName"}) {
        ASSERT_TRUE(linked.device.GetInfoItem(key, item)) << key;
        EXPECT_EQ(item.value.text, identity->GetAttribute(key).second);
        EXPECT_EQ(item.value.format, TextCell::kValue);
    }
    uint16_t vendorId = 0;
    uint32_t deviceId = 0;
    ASSERT_TRUE(linked.device.ReadDeviceIds(vendorId, deviceId));
    // Comparing as decimal strings also catches truncation: an id too large for its integer type
    // would print differently from the attribute. It also means the files must write their ids
    // without leading zeros.
    EXPECT_EQ(std::to_string(vendorId), identity->GetAttribute("vendorId").second);
    EXPECT_EQ(std::to_string(deviceId), identity->GetAttribute("deviceId").second);
    ASSERT_TRUE(linked.device.GetInfoItem("VendorText", item));
    EXPECT_EQ(item.value.format, TextCell::kTextId);
    // A key the file doesn't provide is passed over, as is one holding a literal value. Only a
    // text id has to resolve, since an empty result would leave the user with a blank field.
    for (const char* key : IoddDocument::kIdentificationKeys) {
        if (linked.device.GetInfoItem(key, item) && item.value.format == TextCell::kTextId) {
            EXPECT_FALSE(linked.device.GetText(item.value.text).empty()) << key;
        }
    }

    // Every variant, and the connection of each.
    const XmlElement* variants = linked.device.FindElement("DeviceVariantCollection");
    ASSERT_NE(variants, nullptr);
    for (const XmlElement& variant : variants->children) {
        const std::string productId = variant.GetAttribute("productId").second;
        ASSERT_TRUE(linked.device.GetVariantInfoItem(productId, "productId", item)) << productId;
        EXPECT_EQ(item.value.text, productId);
        // Wires are demanded only if the file describes a Connection inside its PhysicalLayer. A
        // device without one is still valid here, and its variants are then checked for their
        // product id alone.
        const XmlElement* physicalLayer = linked.device.FindElement("PhysicalLayer");
        if (physicalLayer != nullptr && CXMLRW::FindElementIn("Connection", physicalLayer) != nullptr) {
            EXPECT_FALSE(linked.device.GetConnections(productId).wires.empty()) << productId;
        }
    }

    // The role menus as the file lists them, each flattened into rows whose variables answer.
    std::vector<RoleMenuEntry> expectedRoles;
    // Without a role menu set the expected list stays empty, and GetRoleMenus must then return
    // nothing as well.
    if (const XmlElement* roleSet = linked.device.FindElement(IoddDocument::kRoleMenuSetKey)) {
        for (const XmlElement& role : roleSet->children) {
            const std::vector<std::string> names{"IdentificationMenu", "ParameterMenu", "ObservationMenu",
                                                 "DiagnosisMenu"};
            const auto kind = std::find(names.begin(), names.end(), role.name);
            if (kind != names.end()) {
                // The position in names is the expected kind, so the order of that list matters:
                // IdentificationMenu is 0, ParameterMenu 1, ObservationMenu 2 and DiagnosisMenu 3.
                // Children with another element name are left out of the expectation.
                expectedRoles.push_back(
                    {static_cast<int32_t>(kind - names.begin()), role.GetAttribute("menuId").second});
            }
        }
    }
    const std::vector<RoleMenuEntry> roles = linked.device.GetRoleMenus(IoddDocument::kRoleMenuSetKey);
    // Fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(roles.size(), expectedRoles.size());
    for (size_t i = 0; i < roles.size(); ++i) {
        EXPECT_EQ(roles[i].kind, expectedRoles[i].kind);
        EXPECT_EQ(roles[i].menuId, expectedRoles[i].menuId);
        const std::vector<MenuVariableEntry> rows = linked.device.GetMenuEntries(roles[i].menuId);
        EXPECT_FALSE(rows.empty()) << roles[i].menuId;
        for (const MenuVariableEntry& row : rows) {
            std::string rights;
            // A row that points to an unknown variable or subindex would fail here, so this proves
            // that the references of the flattened menu resolve, including those into the linked
            // standard definitions.
            EXPECT_TRUE(linked.device.GetVariableAccessRights(row.id, row.subindex, rights))
                << roles[i].menuId << ": " << row.id << "/" << row.subindex;
        }
    }

    // Process data: every entry in the condition table, each present part decodes into rows.
    const XmlElement* processData = linked.device.FindElement("ProcessDataCollection");
    if (processData == nullptr) return;
    std::map<std::string, const IoddCondition*> table;
    ASSERT_TRUE(linked.device.GetProcessDataTable(table));
    // The table is keyed by id, so two entries sharing an id would collapse into one and make it
    // smaller than the number of children.
    EXPECT_EQ(table.size(), processData->children.size());
    // The content doesn't matter here, only that decoding succeeds and yields rows. The 32 bytes
    // match the length passed to DecodeProcessData.
    const std::vector<uint8_t> zeros(32, 0);
    for (const auto& [id, condition] : table) {
        for (const bool input : {true, false}) {
            std::string partId;
            std::vector<DatatypeValueRow> rows;
            // Must succeed for both directions, even if the entry has only one of them. Rows are
            // demanded only where GetProcessDataName reports that the part exists.
            EXPECT_TRUE(linked.device.DecodeProcessData(id, input, zeros.data(), 32, rows));
            std::string name;
            if (linked.device.GetProcessDataName(id, input, name)) {
                EXPECT_FALSE(rows.empty()) << id << (input ? " in" : " out");
                EXPECT_FALSE(name.empty()) << id;
            }
        }
    }
}

TEST(IoddDocumentRealFilesTest, EveryFileLoadsWithOurStandardDefinitionsOfItsVersion) {
    SKIP_WITHOUT_SHARED_IODD();
    const std::vector<std::string> files = DeviceFiles();
    // Guards against a missing or incomplete set of files: with an empty list the loop below would
    // check nothing and the test would still pass.
    ASSERT_GE(files.size(), 26u);
    for (const std::string& file : files) ExpectFileLoadsWhole(OwnStandard(StandardVersionOf(file)), file);
}

TEST(IoddDocumentRealFilesTest, EveryFileOfVersion11LoadsWithThePublishedStandardDefinitions) {
    SKIP_WITHOUT_SHARED_IODD();
    for (const std::string& file : DeviceFiles()) {
        if (StandardVersionOf(file) == "1.1") ExpectFileLoadsWhole(PublishedStandard("1.1"), file);
    }
}

// What a device document answers about one standard variable, for the whole variable and each of
// its subindexes: size, access rights and the values its SingleValues name.
std::vector<std::string> StandardVariableAnswers(const IoddDocument& document, const std::string& id) {
    std::vector<std::string> subindexes;
    document.GetVariableSubindexList(id, subindexes);
    // The empty subindex asks about the variable as a whole and goes first. A variable with
    // subindexes 1 and 2 thus gives three answers, starting with "id/:", "id/1:" and "id/2:", and
    // one without subindexes still gives one.
    subindexes.insert(subindexes.begin(), "");
    std::vector<std::string> answers;
    for (const std::string& subindex : subindexes) {
        std::string answer = id + "/" + subindex + ":";
        IsduItemInfo info;
        // A refused query becomes text too, so two documents agree only if they fail on the same
        // queries, not merely if their successful answers match.
        answer += document.GetVariableSize(id, subindex, info)
                      ? " index " + std::to_string(info.index) + ", subindex " +
                            std::to_string(info.subindex) + ", " + std::to_string(info.bitLength) +
                            " bits, " + std::to_string(info.byteLength) + " bytes, offset " +
                            std::to_string(info.bitOffset) + ", in record " +
                            std::to_string(info.isSubElement)
                      : " no size";
        std::string rights;
        answer += document.GetVariableAccessRights(id, subindex, rights) ? ", " + rights : ", no rights";
        int32_t kind = 0;
        SingleValueMap values;
        if (document.GetVariableSingleValues(id, subindex, kind, values)) {
            for (const auto& [value, entry] : values) {
                // The wording of a text is left out on purpose of the comparison: only the value
                // counts, and whether its text id resolves. Two sets of definitions may phrase a
                // name differently, but if just one lacks the text, " unnamed" makes the answers
                // differ.
                answer +=
                    " " + value + (entry.isTextId && document.GetText(entry.text).empty() ? " unnamed" : "");
            }
        }
        answers.push_back(answer);
    }
    return answers;
}

TEST(IoddDocumentRealFilesTest, StandardVariablesAnswerAlikeWithOurAndThePublishedStandardDefinitions) {
    SKIP_WITHOUT_SHARED_IODD();
    for (const std::string& file : DeviceFiles()) {
        const std::string version = StandardVersionOf(file);
        SCOPED_TRACE(file + " with the standard definitions " + version);
        const LinkedDocument ours(OwnStandard(version), file);
        const LinkedDocument published(PublishedStandard(version), file);
        ASSERT_TRUE(ours.loaded);
        ASSERT_TRUE(published.loaded);
        std::vector<std::string> ids;
        std::vector<std::string> publishedIds;
        ASSERT_TRUE(ours.device.GetStandardVariableIds(ids));
        ASSERT_TRUE(published.device.GetStandardVariableIds(publishedIds));
        // Compares the order as well as the ids. It isn't fatal, so the loop still reports the
        // differing answers of each published id.
        EXPECT_EQ(ids, publishedIds);
        for (const std::string& id : publishedIds) {
            EXPECT_EQ(StandardVariableAnswers(ours.device, id),
                      StandardVariableAnswers(published.device, id));
        }
    }
}

TEST(IoddDocumentRealFilesTest, TheStandardDefinitionFilesLoadAsDocuments) {
    SKIP_WITHOUT_SHARED_IODD();
    for (const std::string& file : {PublishedStandard("1.1"), OwnStandard("1.1"), OwnStandard("1.0.1")}) {
        SCOPED_TRACE(file);
        // Loaded without any linked definitions, since a standard file is itself the source of the
        // collections that device documents get linked to.
        IoddDocument standard;
        ASSERT_TRUE(standard.Load(file));
        const VariableCollection* variables = nullptr;
        const DatatypeMap* datatypes = nullptr;
        ASSERT_TRUE(standard.GetVariableCollections(variables, datatypes));
        EXPECT_GE(variables->GetVariables().size(), 16u);
        EXPECT_FALSE(datatypes->empty());
        // Either of the two text ids will do, as the files may name this text differently. The
        // check fails only if both come back empty.
        EXPECT_FALSE(standard.GetText("STD_TN_V_ProcessDataInput").empty() &&
                     standard.GetText("STD_TN_V_ProcessDataIn").empty());
    }
}

// Renders a row as id, "/subindex", button and condition, leaving out what the row doesn't have,
// as in "V_X_ParamChannel1/1 if V_X_ChannelConfig=1".
std::string RowText(const IoddDocument& document, const MenuVariableEntry& row) {
    std::string text = row.id;
    if (!row.subindex.empty()) text += "/" + row.subindex;
    if (row.hasButton) text += " button " + row.buttonValue + " " + document.GetText(row.buttonTextId);
    std::string variableId;
    // A row may have no condition object, or one that isn't present, and then gets no suffix. The
    // pointer has to be tested first.
    if (row.condition != nullptr && row.condition->IsPresent() && row.condition->GetVariableId(variableId)) {
        // The condition is probed instead of read: each of the three values that matches adds its
        // own suffix. A condition that matches only some other value would leave no trace in the
        // text, so a test with such a menu needs more values here.
        for (const char* value : {"0", "1", "2"}) {
            if (row.condition->Matches(variableId, value)) text += " if " + variableId + "=" + value;
        }
    }
    return text;
}

std::vector<std::string> MenuRows(const IoddDocument& document, const std::string& menuId) {
    std::vector<std::string> rows;
    for (const MenuVariableEntry& row : document.GetMenuEntries(menuId))
        rows.push_back(RowText(document, row));
    return rows;
}

TEST(IoddDocumentRealFilesTest, TheHierarchicalMenusFlattenIntoTheirRows) {
    SKIP_WITHOUT_SHARED_IODD();
    for (const std::string& standard : {OwnStandard("1.1"), PublishedStandard("1.1")}) {
        LinkedDocument linked(standard, Example("IO-Link-20-HierarchicalMenuDevice-20211215-IODD1.1.xml"));
        ASSERT_TRUE(linked.loaded);
        // V_SystemCommand occurs twice and must stay two rows, told apart by the button values 160
        // and 129. The button texts are looked up in the same document, so the expectation doesn't
        // depend on the wording.
        EXPECT_EQ(MenuRows(linked.device, "M_MSR_Param"),
                  (std::vector<std::string>{
                      "V_X_ParamChannel1/1", "V_X_ParamChannel1/2", "V_X_ParamChannel2/1",
                      "V_X_ParamChannel2/2", "V_X_TeachinSelect",
                      "V_SystemCommand button 160 " + linked.device.GetText("TD_X_SystemCommand_Teachin"),
                      "V_X_TeachinStatus",
                      "V_SystemCommand button 129 " +
                          linked.device.GetText("TD_STD_SystemCommand_ApplicationReset")}));
        EXPECT_EQ(MenuRows(linked.device, "M_MSR_Ident"),
                  (std::vector<std::string>{"V_VendorName", "V_VendorText", "V_ProductName", "V_ProductText",
                                            "V_ProductID", "V_SerialNumber", "V_HardwareRevision",
                                            "V_FirmwareRevision", "V_ApplicationSpecificTag",
                                            "V_CP_FunctionTag", "V_CP_LocationTag"}));
        const std::vector<MenuVariableEntry> observe = linked.device.GetMenuEntries("M_OMSR_Observe");
        ASSERT_FALSE(observe.empty());
        EXPECT_EQ(observe[0].id, "V_ProcessDataInput");
        EXPECT_EQ(observe[0].subindex, "1");
        // The display attributes belong to the reference in the menu, not to the variable, and
        // must survive the flattening onto the row.
        EXPECT_EQ(observe[0].kind, MenuVariableEntry::kRecordItemRef);
        EXPECT_EQ(observe[0].gradient, "0.01");
        EXPECT_EQ(observe[0].displayFormat, "Dec.2");
        EXPECT_EQ(observe[0].unitCode, "1010");
        // Needed because the button row above is compared with this same lookup: if the text were
        // missing, both sides would be empty and still match.
        EXPECT_FALSE(linked.device.GetText("TD_X_SystemCommand_Teachin").empty());
    }
}

TEST(IoddDocumentRealFilesTest, TheConditionalMenusFlattenIntoRowsWithTheirConditions) {
    SKIP_WITHOUT_SHARED_IODD();
    for (const std::string& standard : {OwnStandard("1.1"), PublishedStandard("1.1")}) {
        LinkedDocument linked(standard, Example("IO-Link-21-ConditionalMenuDevice-20211215-IODD1.1.xml"));
        ASSERT_TRUE(linked.loaded);
        // The selector itself carries no condition, so with V_X_ChannelConfig at 0 it is the only
        // row shown, and with 1 or 2 the two parameters of that channel join it.
        EXPECT_EQ(MenuRows(linked.device, "M_MSR_X_Param_DeviceParam"),
                  (std::vector<std::string>{"V_X_ChannelConfig", "V_X_ParamChannel1/1 if V_X_ChannelConfig=1",
                                            "V_X_ParamChannel1/2 if V_X_ChannelConfig=1",
                                            "V_X_ParamChannel2/1 if V_X_ChannelConfig=2",
                                            "V_X_ParamChannel2/2 if V_X_ChannelConfig=2"}));
        // Rows for the same variable under different conditions are neither merged nor reordered,
        // so V_X_ChannelConfig is listed three times. With the value 0, two conditional rows apply
        // besides the six unconditional ones at the end; with 1 or 2 there are four.
        EXPECT_EQ(
            MenuRows(linked.device, "M_OMSR_Observe"),
            (std::vector<std::string>{
                "V_X_ChannelConfig if V_X_ChannelConfig=0", "V_ProcessDataInput/1 if V_X_ChannelConfig=0",
                "V_X_ChannelConfig if V_X_ChannelConfig=1", "V_ProcessDataInput/1 if V_X_ChannelConfig=1",
                "V_ProcessDataInput/3 if V_X_ChannelConfig=1", "V_ProcessDataInput/4 if V_X_ChannelConfig=1",
                "V_X_ChannelConfig if V_X_ChannelConfig=2", "V_ProcessDataInput/1 if V_X_ChannelConfig=2",
                "V_ProcessDataInput/3 if V_X_ChannelConfig=2", "V_ProcessDataInput/4 if V_X_ChannelConfig=2",
                "V_ProcessDataOutput/1", "V_ProcessDataOutput/2", "V_ProcessDataOutput/3",
                "V_X_ActuatorCycles", "V_ProcessDataInput/2", "V_X_Uptime"}));
        const auto rows = linked.device.GetMenuEntries("M_OR_X_Param_DeviceParam");
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].accessRightRestriction, "ro");
        EXPECT_EQ(rows[1].accessRightRestriction, "");  // record-item references carry none
    }
}

TEST(IoddDocumentRealFilesTest, TheConditionalProcessDataPicksItsEntryByTheConditionVariable) {
    SKIP_WITHOUT_SHARED_IODD();
    for (const std::string& standard : {OwnStandard("1.1"), PublishedStandard("1.1")}) {
        LinkedDocument linked(standard,
                              Example("IO-Link-22-ConditionalProcessDataDevice-20211215-IODD1.1.xml"));
        ASSERT_TRUE(linked.loaded);
        std::map<std::string, const IoddCondition*> table;
        ASSERT_TRUE(linked.device.GetProcessDataTable(table));
        // Fatal, since the next lines dereference the first entry. Its condition supplies the
        // variable id with which all three entries are probed.
        ASSERT_EQ(table.size(), 3u);
        std::string variableId;
        ASSERT_TRUE(table.begin()->second->GetVariableId(variableId));
        EXPECT_EQ(variableId, "V_X_PDSelect");
        const std::vector<std::pair<std::string, size_t>> expected{
            {"P_ProcessData0", 2}, {"P_ProcessData1", 4}, {"P_ProcessData2", 4}};
        // The index in expected doubles as the value of the condition variable: with value 1,
        // P_ProcessData1 must match and decode into 4 rows.
        for (size_t value = 0; value < expected.size(); ++value) {
            std::vector<std::string> matching;
            for (const auto& [id, condition] : table) {
                if (condition->Matches(variableId, std::to_string(value))) matching.push_back(id);
            }
            // Exactly one entry may match. No match would leave nothing to decode, and two would
            // make the choice ambiguous.
            ASSERT_EQ(matching, std::vector<std::string>{expected[value].first});
            // The first item is the big-endian pair 03 E8, which is 1000, whichever entry is
            // chosen. Only the number of rows differs.
            const uint8_t bytes[] = {0x03, 0xE8, 0x19, 0x02};
            std::vector<DatatypeValueRow> rows;
            ASSERT_TRUE(linked.device.DecodeProcessData(matching[0], true, bytes, 4, rows));
            EXPECT_EQ(rows.size(), expected[value].second) << matching[0];
            EXPECT_EQ(rows[0].valueText, "1000");
            EXPECT_EQ(rows[0].nameTextId, "Detection Value");
        }
        std::string name;
        ASSERT_TRUE(linked.device.GetProcessDataName("P_ProcessData1", true, name));
        EXPECT_EQ(name, linked.device.GetText("TN_PI_PDin1"));
    }
}

TEST(IoddDocumentRealFilesTest, SimpleProcessDataDecodesWithItsScaling) {
    SKIP_WITHOUT_SHARED_IODD();
    LinkedDocument linked(OwnStandard("1.1"),
                          Example("IO-Link-16-SimpleProcessDataDevice-20211215-IODD1.1.xml"));
    ASSERT_TRUE(linked.loaded);
    // Read as a big-endian two's complement number, FF FF FF 9C is -100. The row keeps this raw
    // value; the gradient 0.01 and offset 0 are reported separately below, and applying them would
    // give -1.00.
    const uint8_t input[] = {0xFF, 0xFF, 0xFF, 0x9C};
    std::vector<DatatypeValueRow> rows;
    ASSERT_TRUE(linked.device.DecodeProcessData("P_ProcessData", true, input, 4, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].valueText, "-100");
    std::string gradient;
    std::string offset;
    std::string unitCode;
    std::string displayFormat;
    ASSERT_TRUE(linked.device.GetProcessDataRefInfo("P_ProcessData", "", true, gradient, offset, unitCode,
                                                    displayFormat));
    EXPECT_EQ(gradient, "0.01");
    EXPECT_EQ(offset, "0");
    EXPECT_EQ(unitCode, "1010");
    EXPECT_EQ(displayFormat, "Dec.2");
    // The same strings are passed again for the output direction, so the checks pass only if the
    // call overwrites what the input direction left, such as the gradient 0.01.
    ASSERT_TRUE(linked.device.GetProcessDataRefInfo("P_ProcessData", "", false, gradient, offset, unitCode,
                                                    displayFormat));
    EXPECT_EQ(gradient, "1");
    EXPECT_EQ(unitCode, "1342");
    EXPECT_EQ(displayFormat, "Dec.0");
    std::string name;
    ASSERT_TRUE(linked.device.GetProcessDataName("P_ProcessData", false, name));
    EXPECT_FALSE(name.empty());
}

TEST(IoddDocumentRealFilesTest, RecordProcessDataDecodesIntoOneNamedRowPerItem) {
    SKIP_WITHOUT_SHARED_IODD();
    LinkedDocument linked(OwnStandard("1.1"),
                          Example("IO-Link-17-ComplexProcessDataDevice-20211215-IODD1.1.xml"));
    ASSERT_TRUE(linked.loaded);
    // 03 E8 is 1000 and 19 is 25. The last byte, 02, has a single bit set, which makes one status
    // signal High and the other Low.
    const uint8_t input[] = {0x03, 0xE8, 0x19, 0x02};
    std::vector<DatatypeValueRow> rows;
    ASSERT_TRUE(linked.device.DecodeProcessData("P_ProcessData", true, input, 4, rows));
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::tuple<std::string, std::string, std::string>> expected{
        {"1", "Detection Value", "1000"},
        {"2", "Temperature Value", "25"},
        {"3", "Status Signal 1", "Low"},
        {"4", "Status Signal 2", "High"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows[i].subindexText, std::get<0>(expected[i]));
        EXPECT_EQ(rows[i].nameTextId, std::get<1>(expected[i]));
        EXPECT_EQ(rows[i].valueText, std::get<2>(expected[i]));
    }
    std::string gradient;
    std::string offset;
    std::string unitCode;
    std::string displayFormat;
    ASSERT_TRUE(linked.device.GetProcessDataRefInfo("P_ProcessData", "1", true, gradient, offset, unitCode,
                                                    displayFormat));
    EXPECT_EQ(gradient, "0.01");
    EXPECT_EQ(offset, "0");
    EXPECT_EQ(displayFormat, "Dec.2");
    ASSERT_TRUE(linked.device.GetProcessDataRefInfo("P_ProcessData", "2", true, gradient, offset, unitCode,
                                                    displayFormat));
    EXPECT_EQ(unitCode, "1001");
    ASSERT_TRUE(linked.device.GetProcessDataRefInfo("P_ProcessData", "3", true, gradient, offset, unitCode,
                                                    displayFormat));
    // Joining the four strings checks at once that each is empty. The call for item 2 has just
    // left the unit code 1001 in them, so a call that finds no display information must clear its
    // outputs rather than leave them alone.
    EXPECT_EQ(gradient + offset + unitCode + displayFormat, "");

    std::string text;
    ASSERT_TRUE(linked.device.GetProcessDataItemName("P_ProcessData", "4", true, text));
    EXPECT_EQ(text, "Status Signal 2");
    std::vector<std::string> subindexes;
    ASSERT_TRUE(linked.device.GetProcessDataSubindexList("P_ProcessData", true, subindexes));
    // The subindex list runs from 4 down to 1, while the decoded rows above run from 1 to 4, so
    // the two can't be paired by position.
    EXPECT_EQ(subindexes, (std::vector<std::string>{"4", "3", "2", "1"}));

    // 9C as a signed byte is 156 - 256 = -100, and 03 has the two lowest bits set, so both control
    // items show the name of their set state.
    const uint8_t output[] = {0x9C, 0x03};
    // Emptied first, so that the count of 3 can't include the four input rows.
    rows.clear();
    ASSERT_TRUE(linked.device.DecodeProcessData("P_ProcessData", false, output, 2, rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].valueText, "-100");
    EXPECT_EQ(rows[1].valueText, linked.device.GetText("TN_SV_X_PDout_Control_exec"));
    EXPECT_EQ(rows[2].valueText, linked.device.GetText("TN_SV_X_PDout_Control_enabled"));
}

// What a menu page learns about one variable: its index, size and named values.
std::string VariableAnswers(const IoddDocument& document, const std::string& id) {
    IsduItemInfo info;
    std::string answers = document.GetVariableSize(id, "", info)
                              ? std::to_string(info.index) + "/" + std::to_string(info.bitLength)
                              : "no size";
    int32_t kind = 0;
    SingleValueMap values;
    if (document.GetVariableSingleValues(id, "", kind, values)) {
        // Unlike StandardVariableAnswers, this puts the resolved text into the answer, so a port
        // that loses its access to the standard texts gives a different string.
        for (const auto& [value, entry] : values) answers += " " + value + "=" + document.GetText(entry.text);
    }
    return answers;
}

TEST(IoddDocumentRealFilesTest, TwoPortDocumentsOnOneStandardAnswerAlikeAlsoAfterOneIsDestroyed) {
    SKIP_WITHOUT_SHARED_IODD();
    // Declared before the ports, so it is destroyed after them. They are handed pointers obtained
    // from this document, which therefore has to outlive them.
    IoddDocument standard;
    ASSERT_TRUE(standard.Load(PublishedStandard("1.1")));
    const VariableCollection* variables = nullptr;
    const DatatypeMap* datatypes = nullptr;
    standard.GetVariableCollections(variables, datatypes);
    // Held by pointer so that one port can be destroyed in the middle of the test while the other
    // lives on.
    auto first = std::make_unique<IoddDocument>();
    auto second = std::make_unique<IoddDocument>();
    for (IoddDocument* port : {first.get(), second.get()}) {
        port->LinkStandardDefinitions(variables, datatypes, standard.GetTextCollection());
        ASSERT_TRUE(port->Load(Example("IO-Link-14-SysCommandDevice-20211215-IODD1.1.xml")));
    }
    std::vector<std::string> ids;
    ASSERT_TRUE(first->GetStandardVariableIds(ids));
    std::vector<std::string> before;
    for (const std::string& id : ids) {
        // The answers of the first port are kept as the reference twice over: for the second port
        // now, and for the first port itself once the second is gone.
        before.push_back(VariableAnswers(*first, id));
        EXPECT_EQ(VariableAnswers(*second, id), before.back()) << id;
    }
    const auto systemCommand = std::find(ids.begin(), ids.end(), "V_SystemCommand") - ids.begin();
    // If the id is missing, the distance equals ids.size(), and indexing before with it would run
    // past the end.
    ASSERT_LT(static_cast<size_t>(systemCommand), ids.size());
    // Two ports that both lacked the standard texts would still agree with each other. This shows
    // that a text from the linked definitions really reaches the answer.
    EXPECT_NE(before[systemCommand].find("128=" + standard.GetText("STD_TN_SystemCommand_DeviceReset")),
              std::string::npos)
        << before[systemCommand];

    // Destroying one port must not free or change anything the other uses, as both were linked to
    // the same collections. Each variable is asked again, and a difference from the answers kept
    // before points to shared state that went away with the second port.
    second.reset();
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(VariableAnswers(*first, ids[i]), before[i]) << ids[i];
}

}  // namespace
