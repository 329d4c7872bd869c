/*
 * Checks how a variable section is read and how the resulting collection answers queries for size,
 * type, text, access rights, names and subindexes. Most tests build a ReadCollection from XML text
 * and query its collection; those about linking, rejected input or repeated reading use a facade
 * directly. Queries return a bool and write their result to output arguments, which are often
 * preset so that a test can see whether a failed query touched them. Variables that point to a
 * datatype by id get their answers through the datatypes of the same facade, so both sections must
 * be read before such a query.
 */
#include <gtest/gtest.h>

#include <array>

#include "VariableAccessFixture.h"
#include "iodd/XmlFixture.h"
#include "iodd/variables/IoddVariableAccess.h"
#include "iodd/variables/VariableCollection.h"

namespace {

const char* const kUInt16 = R"(<Datatype xsi:type="UIntegerT" bitLength="16"/>)";

// The attributes are pasted in as written, quotes included. Passing children replaces the default
// datatype, so a test that wants a name as well as a datatype has to give both.
std::string VariableXml(const std::string& attributes, const std::string& children = kUInt16) {
    return "<Variable " + attributes + ">" + children + "</Variable>";
}

// A collection read inside a facade, so that its DatatypeRef variables resolve through the
// facade's datatypes; the queries go to the collection itself.
struct ReadCollection {
    // The facade must stay declared before the other two members, since members are initialised in
    // this order and both initialisers use it. The reference points into this very facade, so a
    // copy of the struct would still query the collection of its source.
    IoddVariableAccess access;
    const VariableCollection& variables;
    bool readAnswer;

    explicit ReadCollection(const std::string& children, const std::string& datatypes = {})
        : variables(*access.GetOwnVariables()),
          readAnswer(access.ReadVariables(VariableCollectionXml(children))) {
        // The datatypes come after the variables that refer to them, so a DatatypeRef is resolved
        // when a query needs it and not while the variable is read.
        access.ReadDatatypes(DatatypeCollectionXml(datatypes));
    }
};

struct IndexCase {
    const char* indexText;
    uint16_t index;
};

TEST(VariableCollectionTest, IsduIndexTextIsReadAsDecimalAndCutTo16Bits) {
    // Reading stops at the first character that is not a decimal digit: "0x64" gives 0 and "12abc"
    // gives 12. Leading blanks and a sign are accepted. The number is then cut to 16 bits, so
    // 65537 becomes 65537 - 65536 = 1 and -1 becomes 65535.
    const std::array<IndexCase, 7> cases{{
        {"100", 100},
        {"0x64", 0},
        {"65537", 1},
        {"  42", 42},
        {"-1", 65535},
        {"12abc", 12},
        {"abc", 0},
    }};
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.indexText);
        ReadCollection read(VariableXml(std::string("id=\"V_X\" index=\"") + c.indexText + "\""));
        IsduItemInfo info;
        // Text without a number, such as "abc", still counts as a present index and gives 0; only
        // a missing attribute makes the query fail.
        ASSERT_TRUE(read.variables.GetSize("V_X", info));
        EXPECT_EQ(info.index, c.index);
        EXPECT_EQ(info.bitLength, 16);
        EXPECT_EQ(info.byteLength, 2);
    }
}

TEST(VariableCollectionTest, SizeNeedsAnIndexAndAKnownVariable) {
    ReadCollection read(VariableXml("id=\"V_NoIndex\"") + VariableXml("id=\"V_X\" index=\"5\""));
    IsduItemInfo info;
    // The marker has to survive three refusals: a variable without an index, an unknown id, and a
    // subindex query on the variable without an index.
    info.index = 77;
    EXPECT_FALSE(read.variables.GetSize("V_NoIndex", info));
    EXPECT_FALSE(read.variables.GetSize("V_Unknown", info));
    EXPECT_FALSE(read.variables.GetSubindexSize("V_NoIndex", "1", info));
    EXPECT_EQ(info.index, 77);
}

// One query for access rights: an empty subindex asks for the variable as a whole, and the text is
// what the output must hold afterwards, whatever the answer.
struct AccessCase {
    const char* attribute;  // empty: no accessRights attribute
    const char* subindex;
    bool answer;
    const char* text;
};

TEST(VariableCollectionTest, AccessRightsOfASimpleVariable) {
    // A simple variable has no items, so a query with a subindex falls back to the right of the
    // variable. Without the attribute the two forms differ: the whole variable answers false, a
    // subindex answers true with empty text. In both cases the preset text is cleared.
    const std::array<AccessCase, 8> cases{{
        {"ro", "", true, "ro"},
        {"wo", "", true, "wo"},
        {"rw", "", true, "rw"},
        {"ro", "1", true, "ro"},
        {"rw", "3", true, "rw"},
        {"", "", false, ""},
        {"", "1", true, ""},
        {"", "0", true, ""},
    }};
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " / " + c.subindex);
        // The first character is tested, so an empty string leaves the attribute out altogether
        // instead of writing an empty one.
        const std::string rights = *c.attribute ? std::string(" accessRights=\"") + c.attribute + "\"" : "";
        ReadCollection read(VariableXml("id=\"V_X\" index=\"1\"" + rights));
        std::string text = "untouched";
        EXPECT_EQ(read.variables.GetAccessRights("V_X", c.subindex, text), c.answer);
        EXPECT_EQ(text, c.text);
    }
}

TEST(VariableCollectionTest, AccessRightsOfARecordItemComeFromItsRestriction) {
    ReadCollection read(VariableXml("id=\"V_R\" index=\"60\" accessRights=\"rw\"", R"(
        <Datatype xsi:type="RecordT" bitLength="16" subindexAccessSupported="true">
          <RecordItem subindex="1" bitOffset="8" accessRightRestriction="ro">
            <SimpleDatatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_1"/></RecordItem>
          <RecordItem subindex="2" bitOffset="0">
            <SimpleDatatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_2"/></RecordItem>
        </Datatype>)"));
    std::string text;
    ASSERT_TRUE(read.variables.GetAccessRights("V_R", "1", text));
    // The restriction of the item goes before the right of the variable: subindex 1 is "ro" inside
    // a variable that is "rw".
    EXPECT_EQ(text, "ro");
    ASSERT_TRUE(read.variables.GetAccessRights("V_R", "", text));
    EXPECT_EQ(text, "rw");
}

TEST(VariableCollectionTest, TheFirstOfTwoVariablesWithOneIdWins) {
    ReadCollection read(VariableXml("id=\"V_VendorName\" index=\"16\" accessRights=\"ro\"") +
                        VariableXml("id=\"V_VendorName\" index=\"99\" accessRights=\"rw\"",
                                    R"(<Datatype xsi:type="StringT" fixedLength="8" encoding="UTF-8"/>)"));
    // A repeated id does not make the reading fail; the second variable is passed over.
    EXPECT_TRUE(read.readAnswer);
    IsduItemInfo info;
    ASSERT_TRUE(read.variables.GetSize("V_VendorName", info));
    // The two variables differ in index, type and rights, so these checks also show that nothing
    // of the second is mixed into the first.
    EXPECT_EQ(info.index, 16);
    EXPECT_EQ(info.bitLength, 16);
    std::string rights;
    ASSERT_TRUE(read.variables.GetAccessRights("V_VendorName", "", rights));
    EXPECT_EQ(rights, "ro");
    IoddTypeCode code = IoddType::kUnknown;
    std::string refId = "stale";
    ASSERT_TRUE(read.variables.GetTypeCode("V_VendorName", code, refId));
    EXPECT_EQ(code, IoddType::kUIntegerT);
    // With an inline datatype there is no reference to report, so the output is cleared and the
    // stale text does not remain.
    EXPECT_EQ(refId, "");
    std::vector<std::string> ids;
    ASSERT_TRUE(read.variables.GetVariableIds(ids));
    EXPECT_EQ(ids, std::vector<std::string>{"V_VendorName"});
}

TEST(VariableCollectionTest, AnInlineDatatypeBeatsADatatypeRefInEitherOrder) {
    const std::string datatypes =
        R"(<Datatype id="D_Str" xsi:type="StringT" fixedLength="4" encoding="UTF-8"/>)";
    // The two children differ only in the order of their elements. D_Str is a string type and
    // exists in the facade, so an answer taken from the reference would show up in the type, the
    // size and the text below.
    const std::array<std::string, 2> children{
        std::string(R"(<DatatypeRef datatypeId="D_Str"/>)") + kUInt16,
        std::string(kUInt16) + R"(<DatatypeRef datatypeId="D_Str"/>)",
    };
    for (const std::string& child : children) {
        SCOPED_TRACE(child);
        ReadCollection read(VariableXml("id=\"V_Both\" index=\"70\"", child), datatypes);
        IoddTypeCode code = IoddType::kUnknown;
        std::string refId;
        ASSERT_TRUE(read.variables.GetTypeCode("V_Both", code, refId));
        EXPECT_EQ(code, IoddType::kUIntegerT);
        EXPECT_EQ(refId, "");

        IsduItemInfo info;
        ASSERT_TRUE(read.variables.GetSize("V_Both", info));
        EXPECT_EQ(info.bitLength, 16);
        EXPECT_EQ(info.index, 70);

        const uint8_t bytes[] = {0x01, 0x02};
        std::string text;
        bool named = false;
        ASSERT_TRUE(read.variables.DecodeToText("V_Both", "", bytes, 2, text, named));
        // The high byte comes first: 0x01 0x02 is 1 * 256 + 2 = 258.
        EXPECT_EQ(text, "258");
        std::array<uint8_t, 8> buffer{};
        uint8_t length = 0;
        // Encoding is the reverse: 772 = 3 * 256 + 4 gives the bytes 0x03 0x04. The buffer is
        // larger than needed, so the length is what tells how many bytes count.
        ASSERT_TRUE(read.variables.EncodeFromText("V_Both", "", "772", buffer, length));
        EXPECT_EQ(length, 2);
        EXPECT_EQ(buffer[0], 0x03);
        EXPECT_EQ(buffer[1], 0x04);

        const DatatypeManager* datatype = nullptr;
        ASSERT_TRUE(read.variables.GetVariableDatatype("V_Both", datatype));
        ASSERT_NE(datatype, nullptr);
        EXPECT_EQ(datatype->GetTypeCode(), IoddType::kUIntegerT);
    }
}

TEST(VariableCollectionTest, ADatatypeRefVariableIsAnsweredByTheReferencedDatatype) {
    ReadCollection read(VariableXml("id=\"V_Cmd\" index=\"2\" accessRights=\"wo\"",
                                    R"(<DatatypeRef datatypeId="D_Cmd"/><Name textId="TN_Cmd"/>)"),
                        R"(<Datatype id="D_Cmd" xsi:type="UIntegerT" bitLength="8">
                             <SingleValue value="128"><Name textId="TN_Reset"/></SingleValue>
                             <SingleValue value="130"><Name textId="TN_Factory"/></SingleValue>
                           </Datatype>)");
    IoddTypeCode code = IoddType::kUnknown;
    std::string refId;
    ASSERT_TRUE(read.variables.GetTypeCode("V_Cmd", code, refId));
    // GetTypeCode reports the reference itself together with its id; it does not follow it.
    // GetVariableDatatype, asked further down, gives the referenced datatype with its real type
    // code.
    EXPECT_EQ(code, IoddType::kDatatypeRef);
    EXPECT_EQ(refId, "D_Cmd");

    const uint8_t reset[] = {128};
    std::string text;
    bool named = false;
    ASSERT_TRUE(read.variables.DecodeToText("V_Cmd", "", reset, 1, text, named));
    // The value 128 has a SingleValue, so the text is the id of its name and the flag is set. The
    // plain form ignores the names and gives the number.
    EXPECT_EQ(text, "TN_Reset");
    EXPECT_TRUE(named);
    ASSERT_TRUE(read.variables.DecodeToPlainText("V_Cmd", "", reset, 1, text));
    EXPECT_EQ(text, "128");

    std::array<uint8_t, 4> buffer{};
    uint8_t length = 0;
    // Encoding takes the number as text, here the 130 that is also named by a SingleValue, and
    // writes one byte for the 8 bits of the type.
    ASSERT_TRUE(read.variables.EncodeFromText("V_Cmd", "", "130", buffer, length));
    EXPECT_EQ(length, 1);
    EXPECT_EQ(buffer[0], 130);

    IsduItemInfo info;
    ASSERT_TRUE(read.variables.GetSize("V_Cmd", info));
    // The answer is put together from two places: the index belongs to the variable, the length to
    // the referenced datatype.
    EXPECT_EQ(info.index, 2);
    EXPECT_EQ(info.bitLength, 8);
    EXPECT_EQ(info.byteLength, 1);

    SingleValueMap values;
    ASSERT_TRUE(read.variables.GetSingleValues("V_Cmd", "", values));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values.at("128").text, "TN_Reset");
    EXPECT_EQ(values.at("130").text, "TN_Factory");

    const DatatypeManager* datatype = nullptr;
    ASSERT_TRUE(read.variables.GetVariableDatatype("V_Cmd", datatype));
    EXPECT_EQ(datatype->GetTypeCode(), IoddType::kUIntegerT);

    std::string rights;
    ASSERT_TRUE(read.variables.GetAccessRights("V_Cmd", "", rights));
    EXPECT_EQ(rights, "wo");
    std::string nameId;
    // Subindex "0" means the variable as a whole, so the name comes from the variable and not from
    // its datatype.
    ASSERT_TRUE(read.variables.GetItemNameTextId("V_Cmd", "0", nameId));
    EXPECT_EQ(nameId, "TN_Cmd");
}

TEST(VariableCollectionTest, ADatatypeRefToAnUnknownDatatypeAnswersFalse) {
    ReadCollection read(VariableXml("id=\"V_Lost\" index=\"3\"", R"(<DatatypeRef datatypeId="D_None"/>)"));
    const uint8_t bytes[] = {1};
    std::string text;
    EXPECT_FALSE(read.variables.DecodeToPlainText("V_Lost", "", bytes, 1, text));
    IsduItemInfo info;
    // The variable does have an index, so the size fails here only for want of the datatype.
    EXPECT_FALSE(read.variables.GetSize("V_Lost", info));
    const DatatypeManager* datatype = nullptr;
    // An unresolved reference answers false, whereas a variable with neither datatype nor
    // reference answers true with an empty manager. Callers can tell the two apart by this.
    EXPECT_FALSE(read.variables.GetVariableDatatype("V_Lost", datatype));
    std::string rights;
    EXPECT_FALSE(read.variables.GetAccessRights("V_Lost", "", rights));
}

TEST(VariableCollectionTest, AStdVariableRefTheStandardDoesNotKnowIsSkippedAndTheReadingGoesOn) {
    // Linked to a standard that knows V_Known only.
    LinkedFacades facades(VariableXml("id=\"V_Known\" index=\"16\" accessRights=\"ro\""), "",
                          VariableXml("id=\"V_A\" index=\"64\"") + VariableXml("id=\"V_B\" index=\"65\"") +
                              R"(<StdVariableRef id="V_Missing"/>)" + VariableXml("id=\"V_C\" index=\"66\"") +
                              R"(<StdVariableRef id="V_Known" fixedLengthRestriction="3"/>)",
                          R"(<Datatype id="D_Later" xsi:type="BooleanT"/>)");
    const VariableCollection& own = *facades.device.GetOwnVariables();
    std::vector<std::string> ids;
    ASSERT_TRUE(own.GetVariableIds(ids));
    // V_C stands after the unknown reference, so its presence shows that the reading went on.
    // V_Known is missing from these ids because references are kept in a list of their own.
    EXPECT_EQ(ids, (std::vector<std::string>{"V_A", "V_B", "V_C"}));
    ASSERT_EQ(own.GetStdVariableRefs().GetRefs().size(), 1u);
    EXPECT_TRUE(own.GetStdVariableRefs().GetRefs()[0]->IsId("V_Known"));
    const DatatypeManager* later = nullptr;
    // The datatype section is read after the variables, and the skipped reference does not get in
    // its way.
    EXPECT_TRUE(facades.device.FindDatatype("D_Later", later));
}

TEST(VariableCollectionTest, AnUnknownStdVariableRefAnswersTrueAndIsTraced) {
    // This facade has no standard at all, so no StdVariableRef can be found; that is handled like
    // an id the standard does not know.
    IoddVariableAccess neverLinked;
    testing::internal::CaptureStderr();
    const bool answer = neverLinked.ReadVariables(VariableCollectionXml(
        R"(<StdVariableRef id="V_Nowhere"/>)" + VariableXml("id=\"V_After\" index=\"1\"")));
    // The capture has to be ended before the expectations run, otherwise their failure messages
    // would be captured as well.
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(answer);
    EXPECT_NE(trace.find("V_Nowhere"), std::string::npos);
    EXPECT_EQ(neverLinked.GetOwnVariables()->GetVariables().count("V_After"), 1u);
}

// A StdDirectParameterRef describes the Direct Parameter page 2, read at ISDU index 1 whatever
// it writes; one without a datatype of its own leaves the page to the standard variable.
TEST(VariableCollectionTest, AStdDirectParameterRefWithADatatypeIsAnsweredAtIndex1) {
    ReadCollection read(R"(<StdDirectParameterRef id="V_DirectParameters_2" accessRights="ro" index="9">)" +
                        std::string(kUInt16) + R"(</StdDirectParameterRef><StdDirectParameterRef id="V_Bare"/>)");
    // The described page is stored in a map of its own, and the ordinary variables stay empty, yet
    // the queries by id below find it.
    ASSERT_EQ(read.variables.GetDirectParameterRefs().count("V_DirectParameters_2"), 1u);
    EXPECT_TRUE(read.variables.GetVariables().empty());
    IsduItemInfo info;
    ASSERT_TRUE(read.variables.GetSize("V_DirectParameters_2", info));
    // The element writes index 9, and the answer is 1 nevertheless.
    EXPECT_EQ(info.index, 1);
    EXPECT_EQ(info.byteLength, 2);
    IoddTypeCode code = IoddType::kUnknown;
    std::string refId;
    EXPECT_TRUE(read.variables.GetTypeCode("V_DirectParameters_2", code, refId));
    EXPECT_EQ(code, IoddType::kUIntegerT);
    std::string rights;
    EXPECT_TRUE(read.variables.GetAccessRights("V_DirectParameters_2", std::string(), rights));
    EXPECT_EQ(rights, "ro");
    EXPECT_TRUE(read.variables.DescribesDirectParameters("V_DirectParameters_2"));

    // V_Bare has no datatype, so it does not describe the page, and neither its size nor its
    // subindexes can be asked here.
    EXPECT_FALSE(read.variables.DescribesDirectParameters("V_Bare"));
    EXPECT_FALSE(read.variables.GetSize("V_Bare", info));
    std::string limit;
    std::vector<std::string> subindexes;
    EXPECT_FALSE(read.variables.GetSubindexList("V_Bare", limit, subindexes));
    std::vector<std::string> ids;
    // Direct parameter references do not count as variables of the collection, so there are no ids
    // to give and the answer is false.
    EXPECT_FALSE(read.variables.GetVariableIds(ids));
}

TEST(VariableCollectionTest, ALimitKeepsTheSubindexesUpToItInFrontOfTheList) {
    ReadCollection read(VariableXml("id=\"V_Arr\" index=\"80\"", R"(
        <Datatype xsi:type="ArrayT" count="5" subindexAccessSupported="true">
          <SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></Datatype>)"));
    std::string limit = "3";
    std::vector<std::string> list{"9"};
    ASSERT_TRUE(read.variables.GetSubindexList("V_Arr", limit, list));
    // Of the five elements those up to 3 are taken. They come in descending order ahead of the "9"
    // that was already in the list.
    EXPECT_EQ(list, (std::vector<std::string>{"3", "2", "1", "9"}));

    // An empty limit behaves differently in two ways: the old content of the list is replaced, and
    // the subindexes of the whole array come in ascending order.
    limit.clear();
    ASSERT_TRUE(read.variables.GetSubindexList("V_Arr", limit, list));
    EXPECT_EQ(list, (std::vector<std::string>{"1", "2", "3", "4", "5"}));

    limit.clear();
    EXPECT_FALSE(read.variables.GetSubindexList("V_Unknown", limit, list));
    // An unknown variable leaves the list alone, so the five entries of the query before are still
    // there.
    EXPECT_EQ(list.size(), 5u);
}

TEST(VariableCollectionTest, ItemNameOfASimpleVariable) {
    ReadCollection read(
        VariableXml("id=\"V_T\" index=\"90\"", std::string(kUInt16) + R"(<Name textId="TN_T"/>)"));
    std::string textId;
    ASSERT_TRUE(read.variables.GetItemNameTextId("V_T", "0", textId));
    EXPECT_EQ(textId, "TN_T");
    // Clearing in between makes sure that the second answer was really written and is not left
    // over from the first.
    textId.clear();
    ASSERT_TRUE(read.variables.GetItemNameTextId("V_T", "", textId));
    EXPECT_EQ(textId, "TN_T");
    // A simple variable has only itself to name; a subindex other than "0" or the empty one finds
    // nothing.
    EXPECT_FALSE(read.variables.GetItemNameTextId("V_T", "2", textId));
    EXPECT_FALSE(read.variables.GetItemNameTextId("V_Other", "", textId));
}

TEST(VariableCollectionTest, AVariableWithoutDatatypeGivesItsEmptyManagerAndNothingElse) {
    ReadCollection read(
        VariableXml("id=\"V_Bare\" index=\"4\" accessRights=\"ro\"", R"(<Name textId="TN"/>)"));
    IoddTypeCode code = 77;
    std::string refId;
    EXPECT_FALSE(read.variables.GetTypeCode("V_Bare", code, refId));
    // A failed query must leave the type code alone, hence the preset that is compared here.
    EXPECT_EQ(code, 77);
    IsduItemInfo info;
    EXPECT_FALSE(read.variables.GetSize("V_Bare", info));
    const uint8_t bytes[] = {0};
    std::string text;
    EXPECT_FALSE(read.variables.DecodeToPlainText("V_Bare", "", bytes, 1, text));
    SingleValueMap values;
    EXPECT_FALSE(read.variables.GetSingleValues("V_Bare", "", values));
    const DatatypeManager* datatype = nullptr;
    // The pointer is set although there is no datatype behind it. A caller has to ask HasDatatype,
    // since a true answer and a non-null pointer do not tell.
    ASSERT_TRUE(read.variables.GetVariableDatatype("V_Bare", datatype));
    ASSERT_NE(datatype, nullptr);
    EXPECT_FALSE(datatype->HasDatatype());
    std::string limit;
    std::vector<std::string> list{"x"};
    ASSERT_TRUE(read.variables.GetSubindexList("V_Bare", limit, list));
    // No datatype means no subindexes: the query still succeeds and empties the list, so the "x"
    // is gone.
    EXPECT_TRUE(list.empty());
}

TEST(VariableCollectionTest, AVariableWithoutIdIsKeptUnderTheEmptyIdAndAnswersNoIdQuery) {
    ReadCollection read(VariableXml("index=\"5\"") + VariableXml("index=\"6\""));
    // Both variables lack an id and so share the empty key, where a repeated id is not added
    // again.
    ASSERT_EQ(read.variables.GetVariables().size(), 1u);
    IsduItemInfo info;
    // The size query refuses an empty id even though an entry with an index and a datatype is
    // stored under it. The datatype query and the list of ids do reach that entry.
    EXPECT_FALSE(read.variables.GetSize("", info));
    const DatatypeManager* datatype = nullptr;
    EXPECT_TRUE(read.variables.GetVariableDatatype("", datatype));
    std::vector<std::string> ids;
    ASSERT_TRUE(read.variables.GetVariableIds(ids));
    EXPECT_EQ(ids, std::vector<std::string>{""});
}

TEST(VariableCollectionTest, AnElementOfAnotherNameChangesNothing) {
    IoddVariableAccess access;
    ASSERT_TRUE(access.ReadVariables(VariableCollectionXml(VariableXml("id=\"V_Kept\" index=\"1\""))));
    // The name of the element is checked before the old content is dropped, so a refused element
    // leaves V_Kept in place.
    EXPECT_FALSE(access.ReadVariables(ParseXml("<DatatypeCollection/>")));
    EXPECT_EQ(access.GetOwnVariables()->GetVariables().count("V_Kept"), 1u);
}

TEST(VariableCollectionTest, ReadingAgainReplacesTheWholeContent) {
    IoddVariableAccess access;
    ASSERT_TRUE(access.ReadVariables(VariableCollectionXml(VariableXml("id=\"V_Old\" index=\"1\""))));
    ASSERT_TRUE(access.ReadVariables(VariableCollectionXml(VariableXml("id=\"V_New\" index=\"2\""))));
    std::vector<std::string> ids;
    ASSERT_TRUE(access.GetOwnVariables()->GetVariableIds(ids));
    // A second reading does not merge: V_Old is gone as soon as the new section has been read.
    EXPECT_EQ(ids, std::vector<std::string>{"V_New"});
}

TEST(VariableCollectionTest, RecordItemInfosKeepTheFirstOfASubindex) {
    ReadCollection read(VariableXml("id=\"V_R\" index=\"1\"", std::string(kUInt16) + R"(
        <RecordItemInfo subindex="1" defaultValue="5"/>
        <RecordItemInfo subindex="1" defaultValue="6"/>
        <RecordItemInfo subindex="2" defaultValue="7"/>)"));
    const Variable& variable = *read.variables.GetVariables().at("V_R");
    const auto& infos = variable.GetRecordItemInfos().GetInfos();
    ASSERT_EQ(infos.size(), 2u);
    // Of the two infos for subindex 1 the first stays, with 5, and the 6 is dropped. This is the
    // opposite of StdRecordItemRef, where the later one replaces the earlier.
    EXPECT_EQ(infos.at("1").GetDefaultValue().GetValue(), "5");
    EXPECT_EQ(infos.at("2").GetDefaultValue().GetValue(), "7");
}

}  // namespace
