/*
 * Checks the sizes, subindex lists, single values and value ranges that datatypes report once they
 * are read from XML. Read builds a datatype from a fragment, and the tests then compare its
 * answers with tables. Sizes go into a caller's IsduItemInfo, where some fields are written and
 * others must survive, because a record or array may have set them before. When an element type is
 * given only by reference, the query hands back the reference id through its last two arguments in
 * place of a result.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "iodd/XmlFixture.h"
#include "iodd/datatypes/ArrayT.h"
#include "iodd/datatypes/BooleanT.h"
#include "iodd/datatypes/Float32T.h"
#include "iodd/datatypes/IntegerT.h"
#include "iodd/datatypes/OctetStringT.h"
#include "iodd/datatypes/RecordT.h"
#include "iodd/datatypes/StringT.h"
#include "iodd/datatypes/TimeSpanT.h"
#include "iodd/datatypes/TimeT.h"
#include "iodd/datatypes/UIntegerT.h"

namespace {

const char kXsi[] = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ";

// A datatype of the class named by its xsi:type, read from the element.
std::unique_ptr<DatatypeT> Read(const std::string& type, const std::string& attributes,
                                const std::string& children = "") {
    // The type must be one of the ten names below, since the pointer is used right after them
    // without a test for null.
    std::unique_ptr<DatatypeT> datatype;
    if (type == "BooleanT") datatype = std::make_unique<BooleanT>();
    if (type == "OctetStringT") datatype = std::make_unique<OctetStringT>();
    if (type == "StringT") datatype = std::make_unique<StringT>();
    if (type == "TimeT") datatype = std::make_unique<TimeT>();
    if (type == "TimeSpanT") datatype = std::make_unique<TimeSpanT>();
    if (type == "IntegerT") datatype = std::make_unique<IntegerT>();
    if (type == "UIntegerT") datatype = std::make_unique<UIntegerT>();
    if (type == "Float32T") datatype = std::make_unique<Float32T>();
    if (type == "ArrayT") datatype = std::make_unique<ArrayT>();
    if (type == "RecordT") datatype = std::make_unique<RecordT>();
    // The answer of the read is not passed on, so a caller gets the datatype even if its element
    // was refused.
    datatype->ReadFromXml(ParseXml(std::string("<Datatype") + kXsi + "xsi:type=\"" + type + "\" " + attributes + ">" +
                                   children + "</Datatype>"));
    return datatype;
}

// Uses the xsi prefix without declaring it, so the result is only valid inside the Datatype
// element that Read puts around it.
std::string Element(const std::string& type, const std::string& attributes) {
    return "<SimpleDatatype xsi:type=\"" + type + "\" " + attributes + "/>";
}

// The last three numbers are the expected fields of the info after the call; for a refused query
// they are the zeros it started with.
struct SizeCase {
    const char* type;
    const char* attributes;
    std::string children;
    bool answer;
    int bitLength;
    int byteLength;
    int count;
};

TEST(DatatypeSizeTest, WholeSizeTable) {
    // Integers occupy containers of 1, 2, 4 or 8 bytes, so 12 bits take 2 bytes and 24 bits take
    // 4. Strings count 8 bits per character: 20 give 160. For an array the bit length is that of
    // one element and the byte length that of the whole: 3 floats of 32 bits are 96 bits, or 12
    // bytes. An octet string without a fixed length has no known size and is refused.
    const SizeCase cases[] = {
        {"BooleanT", "", "", true, 1, 1, 0},
        {"Float32T", "", "", true, 32, 4, 0},
        {"TimeT", "", "", true, 64, 8, 0},
        {"TimeSpanT", "", "", true, 64, 8, 0},
        {"IntegerT", "bitLength=\"1\"", "", true, 1, 1, 0},
        {"IntegerT", "bitLength=\"8\"", "", true, 8, 1, 0},
        {"UIntegerT", "bitLength=\"12\"", "", true, 12, 2, 0},
        {"UIntegerT", "bitLength=\"16\"", "", true, 16, 2, 0},
        {"IntegerT", "bitLength=\"24\"", "", true, 24, 4, 0},
        {"UIntegerT", "bitLength=\"32\"", "", true, 32, 4, 0},
        {"IntegerT", "bitLength=\"40\"", "", true, 40, 8, 0},
        {"UIntegerT", "bitLength=\"64\"", "", true, 64, 8, 0},
        {"StringT", "fixedLength=\"20\"", "", true, 160, 20, 0},
        // Without fixedLength: as long as what is written, up to the largest ISDU value.
        {"StringT", "", "", true, 1856, 232, 0},
        {"OctetStringT", "fixedLength=\"3\"", "", true, 24, 3, 0},
        {"OctetStringT", "", "", false, 0, 0, 0},
        {"ArrayT", "count=\"4\"", Element("UIntegerT", "bitLength=\"8\""), true, 8, 4, 4},
        {"ArrayT", "count=\"3\"", Element("Float32T", ""), true, 32, 12, 3},
        {"ArrayT", "count=\"4\"", "", false, 0, 0, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.attributes + " " + c.children);
        auto datatype = Read(c.type, c.attributes, c.children);
        IsduItemInfo info;
        // The index belongs to the caller, and the preset 77 shows that a size query does not
        // reset it. The preset reference text does the same for the reference output.
        info.index = 77;
        std::string ref = "untouched";
        bool isRef = false;
        EXPECT_EQ(datatype->GetSize(info, ref, isRef), c.answer);
        EXPECT_EQ(info.bitLength, c.bitLength);
        EXPECT_EQ(info.byteLength, c.byteLength);
        EXPECT_EQ(info.count, c.count);
        EXPECT_EQ(info.index, 77);
        EXPECT_EQ(info.subindex, 0);
        EXPECT_EQ(ref, "untouched");
        EXPECT_FALSE(isRef);
    }
}

TEST(DatatypeSizeTest, NegativeBitLengthKeepsTheEarlierBitLength) {
    // A negative length is not written to the info. The byte length is then worked out from the 20
    // bits already there, which need a 4-byte container, and the call still answers true.
    auto datatype = Read("IntegerT", "bitLength=\"-3\"");
    IsduItemInfo info;
    info.bitLength = 20;
    std::string ref;
    bool isRef = false;
    EXPECT_TRUE(datatype->GetSize(info, ref, isRef));
    EXPECT_EQ(info.bitLength, 20);
    EXPECT_EQ(info.byteLength, 4);
}

// Here subindexField is the subindex expected in the info, which is not always the one asked for.
struct SubindexCase {
    const char* type;
    const char* attributes;
    std::string children;
    const char* subindex;
    bool answer;
    int bitLength;
    int byteLength;
    int subindexField;
    int bitOffset;
    int count;
};

TEST(DatatypeSizeTest, SubindexSizeTable) {
    const std::string uint8 = Element("UIntegerT", "bitLength=\"8\"");
    // Array elements are counted from the end of the data: element 2 of 4 with 8 bits each starts
    // at bit (4 - 2) * 8 = 16. Read singly it takes 1 byte under its own subindex. When only the
    // whole array is sent, the subindex stays 0 and the length 4 bytes, with element 1 at bit 24.
    // Number types leave the subindex at 0, and text that is no number, like "x", also gives 0.
    const SubindexCase cases[] = {
        {"BooleanT", "", "", "3", true, 1, 1, 3, 0, 0},
        {"OctetStringT", "fixedLength=\"2\"", "", "4", true, 16, 2, 4, 0, 0},
        {"OctetStringT", "", "", "4", true, 0, 0, 4, 0, 0},
        {"StringT", "fixedLength=\"5\"", "", "1", true, 40, 5, 1, 0, 0},
        {"StringT", "", "", "1", true, 1856, 232, 1, 0, 0},
        {"TimeT", "", "", "2", true, 64, 8, 2, 0, 0},
        {"TimeSpanT", "", "", "x", true, 64, 8, 0, 0, 0},
        {"UIntegerT", "bitLength=\"12\"", "", "5", true, 12, 2, 0, 0, 0},
        {"Float32T", "", "", "5", true, 32, 4, 0, 0, 0},
        {"ArrayT", "count=\"4\"", uint8, "0", true, 8, 4, 0, 0, 4},
        {"ArrayT", "count=\"4\"", uint8, "", true, 8, 4, 0, 0, 4},
        {"ArrayT", "count=\"4\"", uint8, "2", true, 8, 1, 2, 16, 4},
        // Sent only whole: the whole array's bytes, element 1 its first byte.
        {"ArrayT", "count=\"4\" subindexAccessSupported=\"false\"", uint8, "1", true, 8, 4, 0, 24, 4},
        {"ArrayT", "count=\"4\" subindexAccessSupported=\"false\"", uint8, "4", true, 8, 4, 0, 0, 4},
    };
    for (const SubindexCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.attributes + " subindex " + c.subindex);
        auto datatype = Read(c.type, c.attributes, c.children);
        IsduItemInfo info;
        std::string ref;
        bool isRef = false;
        EXPECT_EQ(datatype->GetSubindexSize(c.subindex, info, ref, isRef), c.answer);
        EXPECT_EQ(info.bitLength, c.bitLength);
        EXPECT_EQ(info.byteLength, c.byteLength);
        EXPECT_EQ(info.subindex, c.subindexField);
        EXPECT_EQ(info.bitOffset, c.bitOffset);
        EXPECT_EQ(info.count, c.count);
    }
}

// A record without subindex access has made the item a sub-element: whatever the item's type, it
// keeps the record's byte length and subindex 0 and writes only its own bit length.
TEST(DatatypeSizeTest, EverySimpleSubElementKeepsTheRecordsByteLengthAndSubindex) {
    // The number in each row is the item's own bit length, the one field that the call may change.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"BooleanT", "", 1},
        {"UIntegerT", "bitLength=\"12\"", 12},
        {"IntegerT", "bitLength=\"32\"", 32},
        {"Float32T", "", 32},
        {"StringT", "fixedLength=\"3\"", 24},
        {"OctetStringT", "fixedLength=\"2\"", 16},
        {"TimeT", "", 64},
        {"TimeSpanT", "", 64},
    };
    for (const auto& [type, attributes, bitLength] : cases) {
        SCOPED_TRACE(type);
        auto datatype = Read(type, attributes);
        IsduItemInfo info;
        // Sets up the info as an enclosing record would leave it. On its own a 12-bit integer
        // would report 2 bytes, but here the 16 bytes and the offset of 40 bits must remain, since
        // they locate the item within the record's data.
        info.isSubElement = 1;
        info.byteLength = 16;
        info.subindex = 0;
        info.bitOffset = 40;
        std::string ref;
        bool isRef = false;
        EXPECT_TRUE(datatype->GetSubindexSize("3", info, ref, isRef));
        EXPECT_EQ(info.byteLength, 16);
        EXPECT_EQ(info.subindex, 0);
        EXPECT_EQ(info.bitOffset, 40);
        EXPECT_EQ(info.bitLength, bitLength);
    }
}

// The element type is left to the datatype collection: the array reports the reference and
// writes nothing, also for an element subindex.
TEST(DatatypeSizeTest, AnArrayOfAReferencedElementReportsTheReference) {
    auto array = Read("ArrayT", "count=\"4\"", "<DatatypeRef datatypeId=\"D\"/>");
    for (const char* subindex : {"", "2", "5"}) {
        SCOPED_TRACE(subindex);
        IsduItemInfo info;
        std::string ref;
        bool isRef = false;
        // The empty text in the loop stands for the query about the whole array; the other two ask
        // for an element.
        const bool answer = *subindex == '\0' ? array->GetSize(info, ref, isRef)
                                              : array->GetSubindexSize(subindex, info, ref, isRef);
        // The array has 4 elements, so subindex 5 is refused before the reference is handed out,
        // and both outputs stay as they were.
        const bool inRange = std::string(subindex) != "5";
        EXPECT_EQ(answer, inRange);
        EXPECT_EQ(ref, inRange ? "D" : "");
        EXPECT_EQ(isRef, inRange);
        // The fields start at zero, so a single written field would move the sum away from it.
        EXPECT_EQ(info.bitLength + info.byteLength + info.count + info.subindex + info.bitOffset, 0);
    }
}

TEST(DatatypeSizeTest, SubindexListsAndAccessRestriction) {
    struct Case {
        const char* type;
        const char* attributes;
        std::vector<std::string> list;
        bool restrictionAnswer;
        const char* restriction;
    };
    // The list runs from "1" to the count and does not depend on how the array is sent. The access
    // answer depends on the kind of datatype and not on its elements: an array with count 0 has an
    // empty list but still answers true, while simple types answer false. The caller's "rw" is
    // left in place in every row.
    const Case cases[] = {
        // Without the attribute subindex access is supported: elements keep the variable's rights.
        {"ArrayT", "count=\"3\"", {"1", "2", "3"}, true, "rw"},
        {"ArrayT", "count=\"3\" subindexAccessSupported=\"true\"", {"1", "2", "3"}, true, "rw"},
        {"ArrayT", "count=\"3\" subindexAccessSupported=\"0\"", {"1", "2", "3"}, true, "rw"},
        {"ArrayT", "count=\"3\" subindexAccessSupported=\"\"", {"1", "2", "3"}, true, "rw"},
        // Sent only whole, the elements are still listed: each is its bits in the whole array.
        {"ArrayT", "count=\"3\" subindexAccessSupported=\"false\"", {"1", "2", "3"}, true, "rw"},
        {"ArrayT", "count=\"3\" subindexAccessSupported=\"False\"", {"1", "2", "3"}, true, "rw"},
        {"ArrayT", "count=\"0\"", {}, true, "rw"},
        {"StringT", "fixedLength=\"3\"", {}, false, "rw"},
        {"UIntegerT", "bitLength=\"8\"", {}, false, "rw"},
        {"BooleanT", "", {}, false, "rw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.attributes);
        // The inline element is meant for the arrays; the simple types get it as well, and their
        // expected answers do not depend on it.
        auto datatype = Read(c.type, c.attributes, Element("UIntegerT", "bitLength=\"8\""));
        EXPECT_EQ(datatype->GetSubindexList(), c.list);
        std::string restriction = "rw";
        EXPECT_EQ(datatype->GetAccessRightRestriction("1", restriction), c.restrictionAnswer);
        EXPECT_EQ(restriction, c.restriction);
        std::string name = "kept";
        EXPECT_FALSE(datatype->GetItemNameTextId("1", name));
        // Both kinds refuse to name an item, but an array clears the output first and a simple
        // type does not touch it. Callers should therefore go by the answer and not by the string.
        EXPECT_EQ(name, std::string(c.type) == "ArrayT" ? "" : "kept");
    }
}

// The count comes straight from the XML, so the list is capped at 255 entries. Without the cap
// this count would build a hundred million strings.
TEST(DatatypeSizeTest, HugeArrayCountListsNoMoreThanTheSubindexRange) {
    auto datatype = Read("ArrayT", "count=\"100000000\"", Element("BooleanT", ""));
    const auto list = datatype->GetSubindexList();
    ASSERT_EQ(list.size(), 255u);
    EXPECT_EQ(list.back(), "255");
}

// Asks for the values of the whole datatype with an empty subindex and drops the reference
// outputs, so it cannot show whether an empty map came with a reference.
SingleValueMap Values(const DatatypeT& datatype, const std::string& owner, bool& answer) {
    SingleValueMap values;
    std::string ref;
    bool isRef = false;
    answer = datatype.GetSingleValues(owner, "", values, ref, isRef);
    return values;
}

TEST(DatatypeSizeTest, SingleValueMaps) {
    bool answer = false;
    // Keys are the value texts as written, so "1" and "01" are separate entries. The later "1"
    // replaces the unnamed first one.
    auto uint8 = Read("UIntegerT", "bitLength=\"8\"",
                      "<SingleValue value=\"1\"/><SingleValue value=\"2\"><Name textId=\"T2\"/></SingleValue>"
                      "<SingleValue value=\"1\"><Name textId=\"T1\"/></SingleValue>"
                      "<SingleValue value=\"01\"><Name textId=\"T01\"/></SingleValue>");
    SingleValueMap values = Values(*uint8, "V", answer);
    EXPECT_TRUE(answer);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values["1"].text, "T1");
    EXPECT_EQ(values["1"].isTextId, 1);
    // The orders fit the size of the map before each write. The first "1" finds it empty, "2" gets
    // 1, the second "1" is rewritten with 2, and "01" also gets 2 because the map still holds two
    // keys. An order is thus not unique when values repeat.
    EXPECT_EQ(values["1"].order, 2u);
    EXPECT_EQ(values["2"].order, 1u);
    EXPECT_EQ(values["01"].text, "T01");
    EXPECT_EQ(values["01"].order, 2u);

    // Having no named values is a valid result: the map is empty and the answer is true.
    auto noValues = Read("StringT", "fixedLength=\"2\"");
    EXPECT_TRUE(Values(*noValues, "V", answer).empty());
    EXPECT_TRUE(answer);

    // Asked with its own id and no subindex, the array itself is meant, and it has no values to
    // name. Asked for another owner, as with "V" further down, its element answers instead.
    auto booleans = Read("ArrayT", "id=\"A\" count=\"8\"", Element("BooleanT", ""));
    EXPECT_TRUE(Values(*booleans, "A", answer).empty());
    EXPECT_FALSE(answer);
    // Asked by its own id for an element (a variable typed by DatatypeRef), the element answers.
    std::string ref;
    bool isRef = false;
    SingleValueMap elementValues;
    EXPECT_TRUE(booleans->GetSingleValues("A", "2", elementValues, ref, isRef));
    EXPECT_EQ(elementValues.size(), 2u);
    // A record follows the same rule: its own id without a subindex is refused, while item 1
    // answers true.
    auto record = Read("RecordT", "id=\"R\" bitLength=\"8\"",
                       "<RecordItem subindex=\"1\" bitOffset=\"0\">" + Element("UIntegerT", "bitLength=\"8\"") +
                           "</RecordItem>");
    EXPECT_FALSE(record->GetSingleValues("R", "", elementValues, ref, isRef));
    EXPECT_TRUE(record->GetSingleValues("R", "1", elementValues, ref, isRef));
    values = Values(*booleans, "V", answer);
    EXPECT_TRUE(answer);
    ASSERT_EQ(values.size(), 2u);
    // A boolean without named values supplies its own two entries. Their texts are literal words
    // and not text ids, hence isTextId is 0.
    EXPECT_EQ(values["00"].text, "false");
    EXPECT_EQ(values["00"].isTextId, 0);
    EXPECT_EQ(values["0xFF"].text, "true");
    EXPECT_EQ(values["0xFF"].order, 0u);

    // An element typed by reference names no values itself: it hands back the reference, whose
    // datatype names them.
    auto byRef = Read("ArrayT", "count=\"8\"", "<DatatypeRef datatypeId=\"D\"/>");
    // These variables were used by earlier calls, so they are cleared to make sure that the checks
    // below see only what this call wrote.
    ref.clear();
    isRef = false;
    elementValues.clear();
    EXPECT_TRUE(byRef->GetSingleValues("V", "2", elementValues, ref, isRef));
    EXPECT_TRUE(elementValues.empty());
    EXPECT_TRUE(isRef);
    EXPECT_EQ(ref, "D");
}

TEST(DatatypeSizeTest, ValueRangeList) {
    auto datatype = Read("UIntegerT", "bitLength=\"8\"",
                         "<ValueRange lowerValue=\"0\" upperValue=\"100\"/><ValueRange lowerValue=\"200\"/>");
    // The old entry proves that the list is replaced and not appended to.
    std::vector<ValueRangeBounds> ranges{{"old", "old"}};
    ASSERT_TRUE(datatype->GetValueRanges(ranges));
    // The upper bound comes first in each pair, and a limit missing from the XML is given as empty
    // text.
    EXPECT_EQ(ranges, (std::vector<ValueRangeBounds>{{"100", "0"}, {"", "200"}}));
    // A boolean has no ranges at all and leaves the caller's list alone, so the two entries from
    // before remain. A number without ranges also answers false but empties the list.
    auto boolean = Read("BooleanT", "");
    EXPECT_FALSE(boolean->GetValueRanges(ranges));
    EXPECT_EQ(ranges.size(), 2u);
    auto none = Read("Float32T", "");
    EXPECT_FALSE(none->GetValueRanges(ranges));
    EXPECT_TRUE(ranges.empty());
}

TEST(DatatypeSizeTest, ContainerBytes) {
    // Each pair lies on or just past a container limit: 16 bits still fit 2 bytes, 17 need 4, and
    // 33 need 8. Lengths of 0 or above 64 bits have no container and give 0. The signed and
    // unsigned converters must agree on this.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 4}, {32, 4}, {33, 8}, {64, 8}, {65, 0}};
    for (const auto& [bits, bytes] : cases) {
        EXPECT_EQ(ConvertIntegerT::ContainerBytes(bits), bytes) << bits;
        EXPECT_EQ(ConvertUIntegerT::ContainerBytes(bits), bytes) << bits;
    }
}

}  // namespace
