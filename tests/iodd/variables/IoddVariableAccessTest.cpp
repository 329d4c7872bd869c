/*
 * Checks what a device's IoddVariableAccess answers about a variable once it is linked to a
 * standard one, with small XML fragments for both sides. For size, type, rights, name and coding
 * the standard definition goes first, and the device's own variable answers when the standard
 * doesn't know the id. Single values are merged from both sides, while the subindex list follows
 * the device's own entry where it has one. Without a link the variable queries return false. The
 * last test lets two devices share one standard and destroys one of them.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "VariableAccessFixture.h"
#include "iodd/variables/IoddVariableAccess.h"

namespace {

// V_Rec and V_Cmd reach their types through kStandardDatatypes, while V_Lost names a datatype that
// none of the collections here defines, for the case of a reference that can't be resolved.
const char* const kStandardVariables = R"(
  <Variable id="V_Plain" index="16" accessRights="ro">
    <Datatype xsi:type="UIntegerT" bitLength="8">
      <SingleValue value="0"><Name textId="TN_S0"/></SingleValue>
      <SingleValue value="1"><Name textId="TN_S1"/></SingleValue>
    </Datatype>
    <Name textId="TN_Plain"/>
  </Variable>
  <Variable id="V_Arr" index="30" accessRights="rw">
    <Datatype xsi:type="ArrayT" count="10" subindexAccessSupported="true">
      <SimpleDatatype xsi:type="UIntegerT" bitLength="8"/>
    </Datatype>
  </Variable>
  <Variable id="V_Rec" index="40" accessRights="rw"><DatatypeRef datatypeId="D_Rec"/></Variable>
  <Variable id="V_Cmd" index="2" accessRights="wo"><DatatypeRef datatypeId="D_Cmd"/></Variable>
  <Variable id="V_Lost" index="3" accessRights="ro"><DatatypeRef datatypeId="D_None"/></Variable>)";

// Subindex 1 is the high octet of the 16-bit record (offset 8) and subindex 2 the low one (offset
// 0). Item 1 narrows its access to "ro" although V_Rec itself is "rw", so the two levels of rights
// can be told apart.
const char* const kStandardDatatypes = R"(
  <Datatype id="D_Rec" xsi:type="RecordT" bitLength="16" subindexAccessSupported="true">
    <RecordItem subindex="1" bitOffset="8" accessRightRestriction="ro">
      <SimpleDatatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_Rec1"/></RecordItem>
    <RecordItem subindex="2" bitOffset="0">
      <SimpleDatatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_Rec2"/></RecordItem>
  </Datatype>
  <Datatype id="D_Cmd" xsi:type="UIntegerT" bitLength="8">
    <SingleValue value="128"><Name textId="TN_Reset"/></SingleValue>
    <SingleValue value="129"><Name textId="TN_AppReset"/></SingleValue>
    <SingleValue value="130"><Name textId="TN_Factory"/></SingleValue>
  </Datatype>)";

// V_Plain clashes with the standard one in index (99 against 16), length (16 against 8 bits) and
// rights ("rw" against "ro"), and both name value 1 differently, so each answer shows which side
// gave it. V_Arr and V_Cmd only refer to the standard, and V_Dev exists here alone.
const char* const kDeviceVariables = R"(
  <Variable id="V_Plain" index="99" accessRights="rw">
    <Datatype xsi:type="UIntegerT" bitLength="16">
      <SingleValue value="1"><Name textId="TN_D1"/></SingleValue>
      <SingleValue value="2"><Name textId="TN_D2"/></SingleValue>
    </Datatype>
  </Variable>
  <StdVariableRef id="V_Arr" fixedLengthRestriction="5"/>
  <StdVariableRef id="V_Cmd">
    <StdSingleValueRef value="128"/>
    <SingleValue value="130"><Name textId="TN_DeviceFactory"/></SingleValue>
    <SingleValue value="160"><Name textId="TN_Teach"/></SingleValue>
  </StdVariableRef>
  <Variable id="V_Dev" index="100" accessRights="rw">
    <Datatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_Dev"/>
  </Variable>)";

// The pair most tests use; a test that needs other device XML builds LinkedFacades itself.
struct Facades : LinkedFacades {
    Facades() : LinkedFacades(kStandardVariables, kStandardDatatypes, kDeviceVariables) {}
};

// V_Dev is defined by the device alone and is refused all the same: without a link it makes no
// difference which side would have known the id.
TEST(IoddVariableAccessTest, ADocumentNeverLinkedAnswersFalseToEveryVariableQuery) {
    IoddVariableAccess access;
    access.ReadVariables(VariableCollectionXml(kDeviceVariables));
    access.ReadDatatypes(DatatypeCollectionXml(kStandardDatatypes));
    // Shows that the fragment was really read, so the refusals below come from the missing link
    // and not from an empty collection.
    ASSERT_EQ(access.GetOwnVariables()->GetVariables().count("V_Dev"), 1u);

    const uint8_t bytes[] = {1, 2};
    for (const char* id : {"V_Dev", "V_Plain", "V_Cmd"}) {
        SCOPED_TRACE(id);
        std::string text;
        bool named = false;
        EXPECT_FALSE(access.DecodeToPlainText(id, "", bytes, 1, text));
        EXPECT_FALSE(access.DecodeToText(id, "", bytes, 1, text, named));
        std::array<uint8_t, 4> buffer{};
        uint8_t length = 0;
        EXPECT_FALSE(access.EncodeFromText(id, "", "1", buffer, length));
        const DatatypeManager* datatype = nullptr;
        EXPECT_FALSE(access.GetVariableDatatype(id, datatype));
        EXPECT_FALSE(access.GetAccessRights(id, "", text));
        EXPECT_FALSE(access.GetItemNameTextId(id, "", text));
        IsduItemInfo info;
        EXPECT_FALSE(access.GetSize(id, info));
        EXPECT_FALSE(access.GetSubindexSize(id, "1", info));
        IoddTypeCode code = IoddType::kUnknown;
        EXPECT_FALSE(access.GetTypeCode(id, code));
        // Starts with a leftover entry, so the empty map afterwards proves that a refused query
        // clears its output. The subindex list below is tested the same way.
        SingleValueMap values{{"x", {}}};
        EXPECT_FALSE(access.GetSingleValues(id, "", values));
        EXPECT_TRUE(values.empty());
        std::vector<std::string> subindexes{"x"};
        EXPECT_FALSE(access.GetSubindexList(id, subindexes));
        EXPECT_TRUE(subindexes.empty());
    }
    std::vector<std::string> ids;
    EXPECT_FALSE(access.GetStandardVariableIds(ids));
}

TEST(IoddVariableAccessTest, AVariableBothDefineIsAnsweredByTheStandardDefinition) {
    Facades facades;
    const IoddVariableAccess& device = facades.device;
    IsduItemInfo info;
    ASSERT_TRUE(device.GetSize("V_Plain", info));
    EXPECT_EQ(info.index, 16);
    EXPECT_EQ(info.bitLength, 8);
    IoddTypeCode code = IoddType::kUnknown;
    ASSERT_TRUE(device.GetTypeCode("V_Plain", code));
    EXPECT_EQ(code, IoddType::kUIntegerT);
    std::string text;
    ASSERT_TRUE(device.GetAccessRights("V_Plain", "", text));
    EXPECT_EQ(text, "ro");
    ASSERT_TRUE(device.GetItemNameTextId("V_Plain", "", text));
    EXPECT_EQ(text, "TN_Plain");
    // Both sides name value 1, so "TN_D1" here would mean that the device's entry had been used
    // for decoding.
    const uint8_t one[] = {1};
    bool named = false;
    ASSERT_TRUE(device.DecodeToText("V_Plain", "", one, 1, text, named));
    EXPECT_EQ(text, "TN_S1");
    EXPECT_TRUE(named);
    std::array<uint8_t, 4> buffer{};
    uint8_t length = 0;
    // 200 has no single value and is taken as a plain number. It fits the standard's 8 bits and
    // gives one octet; the device's 16-bit type would have given a length of 2.
    ASSERT_TRUE(device.EncodeFromText("V_Plain", "", "200", buffer, length));
    EXPECT_EQ(length, 1);
    EXPECT_EQ(buffer[0], 200);
}

// The standard names 0 and 1, the device 1 and 2, so the merged map has three entries and not
// four. Value 1 stays "TN_S1", and "TN_D1" is dropped.
TEST(IoddVariableAccessTest, SingleValuesMergeAndAValueBothNameKeepsTheStandardEntry) {
    Facades facades;
    SingleValueMap values;
    ASSERT_TRUE(facades.device.GetSingleValues("V_Plain", "", values));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values.at("0").text, "TN_S0");
    EXPECT_EQ(values.at("1").text, "TN_S1");
    EXPECT_EQ(values.at("2").text, "TN_D2");
}

// The standard has 128, 129 and 130, the reference lists 128, 130 and 160, which makes four values
// together. 129 stays although the reference leaves it out, 130 keeps "TN_Factory" over
// "TN_DeviceFactory", and 160 comes from the device.
TEST(IoddVariableAccessTest, AStdVariableRefsValuesAreNamedByTheStandardWhereItNamesThem) {
    Facades facades;
    SingleValueMap values;
    ASSERT_TRUE(facades.device.GetSingleValues("V_Cmd", "", values));
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values.at("128").text, "TN_Reset");
    EXPECT_EQ(values.at("129").text, "TN_AppReset");
    EXPECT_EQ(values.at("130").text, "TN_Factory");
    EXPECT_EQ(values.at("160").text, "TN_Teach");
    for (const auto& [value, entry] : values) EXPECT_EQ(entry.isTextId, 1) << value;
}

// A restriction of 5 on the array of ten leaves the subindexes 1 to 5, listed downwards, whereas
// the unrestricted list starts at "1". The leftover "stale" entry must be gone, so the list is
// replaced and not extended.
TEST(IoddVariableAccessTest, AFixedLengthRestrictionCutsTheStandardSubindexList) {
    Facades facades;
    std::vector<std::string> subindexes{"stale"};
    ASSERT_TRUE(facades.device.GetSubindexList("V_Arr", subindexes));
    EXPECT_EQ(subindexes, (std::vector<std::string>{"5", "4", "3", "2", "1"}));

    // Without a reference of the device the whole standard list is given.
    IoddVariableAccess bare;
    LinkToStandard(bare, facades.standard);
    ASSERT_TRUE(bare.GetSubindexList("V_Arr", subindexes));
    // The vector still held the five entries from above; exactly ten shows again that the call
    // replaces them.
    EXPECT_EQ(subindexes.size(), 10u);
    EXPECT_EQ(subindexes.front(), "1");
}

// The two answers about V_Arr come from different sides: the subindexes from the device's own
// array of three, the index from the standard (30, not 31). Code that combines both can't assume
// that they describe one definition.
TEST(IoddVariableAccessTest, TheSubindexListOfAVariableBothDefineComesFromTheDevice) {
    LinkedFacades facades(kStandardVariables, kStandardDatatypes, R"(
        <Variable id="V_Arr" index="31"><Datatype xsi:type="ArrayT" count="3" subindexAccessSupported="true">
          <SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></Datatype></Variable>)");
    std::vector<std::string> subindexes;
    ASSERT_TRUE(facades.device.GetSubindexList("V_Arr", subindexes));
    EXPECT_EQ(subindexes, (std::vector<std::string>{"1", "2", "3"}));
    IsduItemInfo info;
    ASSERT_TRUE(facades.device.GetSize("V_Arr", info));
    EXPECT_EQ(info.index, 30);
}

TEST(IoddVariableAccessTest, ADatatypeRefGivesTheTypeCodeOfTheDatatypeItNames) {
    Facades facades;
    IoddTypeCode code = IoddType::kUnknown;
    ASSERT_TRUE(facades.device.GetTypeCode("V_Rec", code));
    EXPECT_EQ(code, IoddType::kRecordT);
    ASSERT_TRUE(facades.device.GetTypeCode("V_Cmd", code));
    EXPECT_EQ(code, IoddType::kUIntegerT);
    // Preset to another code, so the result proves that kUnknown is written. A variable whose
    // datatype can't be resolved still answers true; false is kept for an id that neither side
    // defines.
    code = IoddType::kBooleanT;
    ASSERT_TRUE(facades.device.GetTypeCode("V_Lost", code));
    EXPECT_EQ(code, IoddType::kUnknown);
    EXPECT_FALSE(facades.device.GetTypeCode("V_Nowhere", code));
}

// Item "1" answers with its own restriction "ro" instead of the variable's "rw". Item "2" combines
// the index 40 of the variable with the subindex and 8-bit length of the item, since the record
// supports subindex access.
TEST(IoddVariableAccessTest, ARecordBehindADatatypeRefGivesItsItems) {
    Facades facades;
    std::string rights;
    ASSERT_TRUE(facades.device.GetAccessRights("V_Rec", "1", rights));
    EXPECT_EQ(rights, "ro");
    IsduItemInfo info;
    ASSERT_TRUE(facades.device.GetSubindexSize("V_Rec", "2", info));
    EXPECT_EQ(info.index, 40);
    EXPECT_EQ(info.subindex, 2);
    EXPECT_EQ(info.bitLength, 8);
    // The datatype handed out is the record that the reference leads to, not the reference itself.
    const DatatypeManager* datatype = nullptr;
    ASSERT_TRUE(facades.device.GetVariableDatatype("V_Rec", datatype));
    EXPECT_EQ(datatype->GetTypeCode(), IoddType::kRecordT);
}

TEST(IoddVariableAccessTest, TheDocumentsOwnVariableAnswersWhenTheStandardDoesNotKnowIt) {
    Facades facades;
    IsduItemInfo info;
    ASSERT_TRUE(facades.device.GetSize("V_Dev", info));
    EXPECT_EQ(info.index, 100);
    std::string nameId;
    // Subindex "0" means the variable as a whole, as the empty subindex does, so the variable's
    // own name comes back.
    ASSERT_TRUE(facades.device.GetItemNameTextId("V_Dev", "0", nameId));
    EXPECT_EQ(nameId, "TN_Dev");
    std::vector<std::string> ids;
    // The list holds the standard's five ids in sorted order, not in the order of the XML, and
    // leaves out the device's V_Dev.
    ASSERT_TRUE(facades.device.GetStandardVariableIds(ids));
    EXPECT_EQ(ids, (std::vector<std::string>{"V_Arr", "V_Cmd", "V_Lost", "V_Plain", "V_Rec"}));
}

// Everything a window asks about each standard variable, as one text to compare.
std::string AnswersFor(const IoddVariableAccess& access, const std::string& id) {
    // Refusals are written down too, as "no size" and the like, so a query that changes from
    // answered to refused also changes the text.
    std::string answers;
    IsduItemInfo info;
    answers += access.GetSize(id, info)
                   ? "size " + std::to_string(info.index) + "/" + std::to_string(info.bitLength)
                   : "no size";
    IoddTypeCode code = IoddType::kUnknown;
    answers += access.GetTypeCode(id, code) ? " type " + std::to_string(code) : " no type";
    std::string rights;
    answers += access.GetAccessRights(id, "", rights) ? " rights " + rights : " no rights";
    // The same two octets go to each variable whatever its length. The outcome is just compared
    // between devices, apart from V_Cmd, where 128 has to decode to its single value.
    const uint8_t bytes[] = {128, 7};
    std::string text;
    bool named = false;
    answers += access.DecodeToText(id, "", bytes, 2, text, named) ? " value " + text : " no value";
    SingleValueMap values;
    access.GetSingleValues(id, "", values);
    for (const auto& [value, entry] : values) answers += " " + value + "=" + entry.text;
    const DatatypeManager* datatype = nullptr;
    // The && matters: when the query is refused the pointer may still be null, and HasDatatype is
    // then not called.
    answers +=
        access.GetVariableDatatype(id, datatype) && datatype->HasDatatype() ? " datatype" : " no datatype";
    return answers;
}

TEST(IoddVariableAccessTest, TwoDocumentsShareAStandardAndTheLastLinkedOneIsDestroyed) {
    auto standard = std::make_unique<IoddVariableAccess>();
    standard->ReadVariables(VariableCollectionXml(kStandardVariables));
    standard->ReadDatatypes(DatatypeCollectionXml(kStandardDatatypes));

    auto first = std::make_unique<IoddVariableAccess>();
    // The link is made before the variables are read, because their StdVariableRef entries refer
    // to the standard.
    LinkToStandard(*first, *standard);
    first->ReadVariables(VariableCollectionXml(kDeviceVariables));
    auto second = std::make_unique<IoddVariableAccess>();
    LinkToStandard(*second, *standard);
    second->ReadVariables(VariableCollectionXml(kDeviceVariables));

    std::vector<std::string> ids;
    ASSERT_TRUE(first->GetStandardVariableIds(ids));
    std::vector<std::string> before;
    for (const std::string& id : ids) {
        // The texts are taken from the second device and must equal the first one's, so they can
        // serve as the first one's expected answers once the second is gone.
        before.push_back(AnswersFor(*second, id));
        EXPECT_EQ(AnswersFor(*first, id), before.back()) << id;
    }
    // The ids are sorted, so position 1 is V_Cmd, and its octet 128 decodes to "TN_Reset". This
    // rules out two devices that agree only because both refuse.
    EXPECT_NE(before[1].find("value TN_Reset"), std::string::npos) << before[1];

    // The standard outlives this. The first device's answers would change here if the link kept
    // anything of the second device in the shared standard, or if destroying the second took
    // standard entries with it.
    second.reset();
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(AnswersFor(*first, ids[i]), before[i]) << ids[i];
}

}  // namespace
