/*
 * Checks how process data definitions and their display information are read and queried. A
 * ProcessDataCollection is asked by entry id plus a flag, true for the input part and false for
 * the output part, and yields conditions, ids, names and decoded rows. A ProcessDataRefCollection
 * is looked up by part id, such as PDI_A, and subindex. Answers come through output arguments, and
 * several tests pin down whether a failed call clears these or leaves them alone.
 */
#include <gtest/gtest.h>

#include "iodd/XmlFixture.h"
#include "iodd/processdata/ProcessDataCollection.h"
#include "iodd/processdata/ProcessDataRefCollection.h"

namespace {

// The wrapper declares the xsi prefix, which the children need for xsi:type. The root name is a
// parameter so that a test can also pass a wrong one.
XmlElement Collection(const std::string& name, const std::string& children) {
    return ParseXml("<" + name + " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + children +
                    "</" + name + ">");
}

// PD_Mode0 has a condition, an input given by DatatypeRef and an inline output without a Name.
// PD_Any has no condition, an inline record, a second ProcessDataIn and no output. The tests below
// rely on these gaps.
const char* const kTwoEntries = R"(
  <ProcessData id="PD_Mode0">
    <Condition variableId="V_Mode" value="0"/>
    <ProcessDataIn id="PDI_0" bitLength="16"><DatatypeRef datatypeId="D_In"/><Name textId="TN_PDI0"/></ProcessDataIn>
    <ProcessDataOut id="PDO_0" bitLength="8"><Datatype xsi:type="UIntegerT" bitLength="8"/></ProcessDataOut>
  </ProcessData>
  <ProcessData id="PD_Any">
    <ProcessDataIn id="PDI_A" bitLength="16">
      <Datatype xsi:type="RecordT" bitLength="16">
        <RecordItem subindex="1" bitOffset="8"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_I1"/></RecordItem>
        <RecordItem subindex="2" bitOffset="0"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_I2"/></RecordItem>
      </Datatype>
    </ProcessDataIn>
    <ProcessDataIn id="PDI_Second" bitLength="8"><Datatype xsi:type="UIntegerT" bitLength="8"/></ProcessDataIn>
  </ProcessData>)";

TEST(ProcessDataCollectionTest, TheConditionTableHoldsEveryEntry) {
    ProcessDataCollection collection;
    ASSERT_TRUE(collection.ReadFromXml(Collection("ProcessDataCollection", kTwoEntries)));
    // The call adds to the map and keeps what is there: this entry plus the two of the collection
    // make three. An entry without a Condition still gets a usable pointer, whose IsPresent is
    // false.
    std::map<std::string, const IoddCondition*> conditions{{"kept", nullptr}};
    ASSERT_TRUE(collection.GetConditionTable(conditions));
    ASSERT_EQ(conditions.size(), 3u);
    EXPECT_TRUE(conditions.at("PD_Mode0")->IsPresent());
    EXPECT_TRUE(conditions.at("PD_Mode0")->Matches("V_Mode", "0"));
    EXPECT_FALSE(conditions.at("PD_Any")->IsPresent());
}

TEST(ProcessDataCollectionTest, APartOfADatatypeRefAnswersWithTheDatatypeId) {
    ProcessDataCollection collection;
    ASSERT_TRUE(collection.ReadFromXml(Collection("ProcessDataCollection", kTwoEntries)));
    const uint8_t bytes[] = {0xAB, 0xCD};
    std::vector<DatatypeValueRow> rows;
    // For a DatatypeRef the single row carries the datatype's id in place of a value and sets the
    // flag, so the caller has to look the datatype up. The row's name is empty although the part
    // has a Name.
    ASSERT_TRUE(collection.AppendRows("PD_Mode0", true, bytes, 2, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].valueText, "D_In");
    EXPECT_EQ(rows[0].valueIsDatatypeRef, 1);
    EXPECT_EQ(rows[0].nameTextId, "");

    std::string text;
    bool isRef = false;
    ASSERT_TRUE(collection.GetItemNameTextId("PD_Mode0", "1", true, text, isRef));
    EXPECT_EQ(text, "D_In");
    EXPECT_TRUE(isRef);

    // For a reference the list stays as it was, so a caller has to look at isRef before using it.
    std::vector<std::string> subindexes{"untouched"};
    std::string datatypeId;
    ASSERT_TRUE(collection.GetSubindexList("PD_Mode0", true, subindexes, datatypeId, isRef));
    EXPECT_EQ(datatypeId, "D_In");
    EXPECT_TRUE(isRef);
    EXPECT_EQ(subindexes, std::vector<std::string>{"untouched"});
}

TEST(ProcessDataCollectionTest, AnInlineRecordPartNamesItsItems) {
    ProcessDataCollection collection;
    ASSERT_TRUE(collection.ReadFromXml(Collection("ProcessDataCollection", kTwoEntries)));
    std::string text;
    bool isRef = true;
    ASSERT_TRUE(collection.GetItemNameTextId("PD_Any", "2", true, text, isRef));
    EXPECT_EQ(text, "TN_I2");
    EXPECT_FALSE(isRef);
    std::string partId;
    ASSERT_TRUE(collection.GetPartId("PD_Any", true, partId));
    EXPECT_EQ(partId, "PDI_A");  // the first "ProcessDataIn" is the input part

    // The two bytes form 0x1234. Item 1 has bitOffset 8, counted from the lowest bit, and reads
    // 0x12 = 18; item 2 at offset 0 reads 0x34 = 52.
    const uint8_t bytes[] = {0x12, 0x34};
    std::vector<DatatypeValueRow> rows;
    ASSERT_TRUE(collection.AppendRows("PD_Any", true, bytes, 2, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].subindexText, "1");
    EXPECT_EQ(rows[0].valueText, "18");
    EXPECT_EQ(rows[1].valueText, "52");
}

TEST(ProcessDataCollectionTest, AMissingPartAndAnUnknownIdAnswerFalse) {
    ProcessDataCollection collection;
    ASSERT_TRUE(collection.ReadFromXml(Collection("ProcessDataCollection", kTwoEntries)));
    std::string text = "untouched";
    // PD_Any is known but has no output part: the call fails and clears text. With an unknown
    // entry id, further down, text keeps its value.
    EXPECT_FALSE(collection.GetPartId("PD_Any", false, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(collection.GetPartNameTextId("PD_Any", false, text));
    std::vector<DatatypeValueRow> rows;
    const uint8_t bytes[] = {0};
    EXPECT_FALSE(collection.AppendRows("PD_Any", false, bytes, 1, rows));
    text = "untouched";
    EXPECT_FALSE(collection.GetPartId("PD_Unknown", true, text));
    EXPECT_FALSE(collection.GetPartNameTextId("PD_Unknown", true, text));
    bool isRef = false;
    EXPECT_FALSE(collection.GetItemNameTextId("PD_Unknown", "1", true, text, isRef));
    EXPECT_EQ(text, "untouched");
    ASSERT_TRUE(collection.GetPartNameTextId("PD_Mode0", true, text));
    EXPECT_EQ(text, "TN_PDI0");
    // PDO_0 exists but has no Name, which counts as success with an empty text.
    ASSERT_TRUE(collection.GetPartNameTextId("PD_Mode0", false, text));
    EXPECT_EQ(text, "");
}

TEST(ProcessDataCollectionTest, ReadingStopsAtAChildThatIsNoProcessDataOrHasNoId) {
    ProcessDataCollection collection;
    EXPECT_FALSE(collection.ReadFromXml(Collection("ProcessDataCollection", R"(
        <ProcessData id="PD_1"/><Other/><ProcessData id="PD_2"/>)")));
    EXPECT_EQ(collection.GetEntries().size(), 1u);
    EXPECT_FALSE(collection.ReadFromXml(Collection("ProcessDataCollection", R"(
        <ProcessData id="PD_3"/><ProcessData/><ProcessData id="PD_4"/>)")));
    // The second read starts afresh, so PD_1 is gone, and PD_3 was stored before the ProcessData
    // without an id stopped the reading.
    ASSERT_EQ(collection.GetEntries().size(), 1u);
    EXPECT_EQ(collection.GetEntries().count("PD_3"), 1u);
    EXPECT_FALSE(collection.ReadFromXml(Collection("ProcessDataRefCollection", "")));
    EXPECT_TRUE(collection.GetEntries().empty());
}

// PDI_A has information for the whole part, for item 2 and for an item without a subindex, which
// is not stored. PDI_B has information for an item alone.
const char* const kRefs = R"(
  <ProcessDataRef processDataId="PDI_A">
    <ProcessDataInfo gradient="0.5" offset="-10" unitCode="1001" displayFormat="Dec.1" accessRightRestriction="ro"/>
    <ProcessDataRecordItemInfo subindex="2" gradient="0.1"/>
    <ProcessDataRecordItemInfo gradient="9"/>
  </ProcessDataRef>
  <ProcessDataRef processDataId="PDI_B">
    <ProcessDataRecordItemInfo subindex="1" unitCode="1010"/>
  </ProcessDataRef>)";

TEST(ProcessDataRefCollectionTest, DisplayInformationOfAPartAndOfItsItems) {
    ProcessDataRefCollection refs;
    ASSERT_TRUE(refs.ReadFromXml(Collection("ProcessDataRefCollection", kRefs)));
    std::string gradient = "x";
    std::string offset = "x";
    std::string unitCode = "x";
    std::string displayFormat = "x";
    ASSERT_TRUE(refs.GetDisplayInfo("PDI_A", "", gradient, offset, unitCode, displayFormat));
    EXPECT_EQ(gradient, "0.5");
    EXPECT_EQ(offset, "-10");
    EXPECT_EQ(unitCode, "1001");
    EXPECT_EQ(displayFormat, "Dec.1");

    // Item 2 carries just a gradient; the other three outputs are cleared and do not fall back to
    // those of the part.
    ASSERT_TRUE(refs.GetDisplayInfo("PDI_A", "2", gradient, offset, unitCode, displayFormat));
    EXPECT_EQ(gradient, "0.1");
    EXPECT_EQ(offset, "");
    EXPECT_EQ(unitCode, "");
    EXPECT_EQ(displayFormat, "");
    // Subindexes are compared as text, so 02 does not find 2. The part itself is known, and the
    // failed call leaves the outputs alone.
    EXPECT_FALSE(refs.GetDisplayInfo("PDI_A", "02", gradient, offset, unitCode, displayFormat));
    EXPECT_EQ(gradient, "0.1");
    EXPECT_EQ(refs.GetRefs().at("PDI_A")->GetRecordItemInfos().size(), 1u);

    EXPECT_FALSE(refs.GetDisplayInfo("PDI_B", "", gradient, offset, unitCode, displayFormat));
    EXPECT_EQ(gradient, "0.1");

    // For an unknown part id, unlike the misses above, the four outputs are cleared; the joined
    // string is empty only if each of them is.
    EXPECT_FALSE(refs.GetDisplayInfo("PDI_None", "1", gradient, offset, unitCode, displayFormat));
    EXPECT_EQ(gradient + offset + unitCode + displayFormat, "");
}

}  // namespace
