/*
 * Checks how datatype classes fill themselves from XML: type names, single values, value ranges,
 * array elements, references and attributes. A datatype reader tests the xsi:type, takes over the
 * attributes and hands child elements to small managers, which choose a value class from the
 * child's own xsi:type or else from the datatype's default. The tests read an element and then
 * look into those managers, often with dynamic_cast to see which class was chosen. What an answer
 * of false leaves behind differs by reader and is pinned down case by case.
 */
#include <gtest/gtest.h>

#include "iodd/XmlFixture.h"
#include "iodd/datatypes/ArrayT.h"
#include "iodd/datatypes/BooleanT.h"
#include "iodd/datatypes/BooleanValueT.h"
#include "iodd/datatypes/Float32T.h"
#include "iodd/datatypes/Float32ValueRangeT.h"
#include "iodd/datatypes/Folat32ValueT.h"
#include "iodd/datatypes/IntegerT.h"
#include "iodd/datatypes/IntegerValueT.h"
#include "iodd/datatypes/StringT.h"
#include "iodd/datatypes/UIntegerT.h"
#include "iodd/datatypes/UIntegerValueRangeT.h"
#include "iodd/datatypes/UIntegerValueT.h"

namespace {

const char kXsi[] = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ";

// Declares the xsi prefix on the outer element, so children passed in as text may use xsi:type
// without declaring it again.
XmlElement Datatype(const std::string& type, const std::string& attributes, const std::string& children = "") {
    return ParseXml(std::string("<Datatype") + kXsi + "xsi:type=\"" + type + "\" " + attributes + ">" + children +
                    "</Datatype>");
}

// Without xsiType the element carries no type, which leaves the choice of value class to the
// enclosing datatype. With one it relies on the xsi prefix declared by the parent.
std::string SingleValue(const std::string& value, const std::string& textId, const std::string& xsiType = "") {
    std::string type = xsiType.empty() ? "" : " xsi:type=\"" + xsiType + "\"";
    return "<SingleValue value=\"" + value + "\"" + type + "><Name textId=\"" + textId + "\"/></SingleValue>";
}

TEST(DatatypeReadTest, TypeCodeTable) {
    // The twelve concrete names map to 0 through 11, and other names get 13. The match is exact: a
    // lower-case first letter or a trailing space, as in "RecordT ", is enough to miss.
    const std::pair<const char*, IoddTypeCode> cases[] = {
        {"BooleanT", 0}, {"OctetStringT", 1}, {"StringT", 2}, {"TimeT", 3}, {"TimeSpanT", 4},
        {"IntegerT", 5}, {"UIntegerT", 6}, {"Float32T", 7}, {"ArrayT", 8}, {"RecordT", 9},
        {"ProcessDataInUnionT", 10}, {"ProcessDataOutUnionT", 11}, {"recordT", 13}, {"RecordT ", 13},
        {"", 13}, {"SimpleDatatype", 13}, {"NumberT", 13}, {"DatatypeRef", 13},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(DatatypeT::TypeCodeFromName(name), code) << '"' << name << '"';
}

// The shared base classes have no type code of their own and answer unknown. CreateNew and
// CreateNewSimple must return the object's own class, or a copy would lose its type.
TEST(DatatypeReadTest, ObjectsAnswerTheirTypeCode) {
    EXPECT_EQ(SimpleDatatype().GetTypeCode(), IoddType::kUnknown);
    EXPECT_EQ(NumberT().GetTypeCode(), IoddType::kUnknown);
    EXPECT_EQ(BooleanT().GetTypeCode(), IoddType::kBooleanT);
    EXPECT_EQ(UIntegerT().GetTypeCode(), IoddType::kUIntegerT);
    EXPECT_EQ(ArrayT().GetTypeCode(), IoddType::kArrayT);
    EXPECT_EQ(UIntegerT().CreateNew()->GetTypeCode(), IoddType::kUIntegerT);
    EXPECT_EQ(StringT().CreateNewSimple()->GetTypeName(), "StringT");
}

TEST(DatatypeReadTest, UIntegerWithTwoSingleValues) {
    UIntegerT datatype;
    ASSERT_TRUE(datatype.ReadFromXml(
        Datatype("UIntegerT", "id=\"D1\" bitLength=\"8\"", SingleValue("0", "T_Off") + SingleValue("1", "T_On"))));
    const auto& values = datatype.GetSingleValueManage().GetValues();
    ASSERT_EQ(values.size(), 2u);
    // The elements name no class, so the cast proves that UIntegerT supplied UIntegerValueT as its
    // default. Values are kept in document order.
    const auto* first = dynamic_cast<const UIntegerValueT*>(values[0].get());
    const auto* second = dynamic_cast<const UIntegerValueT*>(values[1].get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetParsedValue(), 0u);
    EXPECT_EQ(first->GetNameTextId(), "T_Off");
    EXPECT_EQ(second->GetParsedValue(), 1u);
    EXPECT_EQ(second->GetNameTextId(), "T_On");
    std::string id;
    EXPECT_TRUE(datatype.GetId(id));
    EXPECT_EQ(id, "D1");
    IsduItemInfo info;
    std::string ref;
    bool isRef = false;
    ASSERT_TRUE(datatype.GetSize(info, ref, isRef));
    EXPECT_EQ(info.bitLength, 8);
}

TEST(DatatypeReadTest, SingleValueClassIsTheExplicitTypeElseTheDatatypeDefault) {
    // An explicit xsi:type wins over the default, so an unsigned integer may hold a BooleanValueT.
    UIntegerT withBoolean;
    withBoolean.ReadFromXml(Datatype("UIntegerT", "bitLength=\"8\"", SingleValue("true", "T", "BooleanValueT")));
    ASSERT_EQ(withBoolean.GetSingleValueManage().GetValues().size(), 1u);
    EXPECT_NE(dynamic_cast<const BooleanValueT*>(withBoolean.GetSingleValueManage().GetValues()[0].get()), nullptr);

    IntegerT integer;
    integer.ReadFromXml(Datatype("IntegerT", "bitLength=\"8\"", SingleValue("-3", "T")));
    ASSERT_EQ(integer.GetSingleValueManage().GetValues().size(), 1u);
    EXPECT_NE(dynamic_cast<const IntegerValueT*>(integer.GetSingleValueManage().GetValues()[0].get()), nullptr);

    // A string has no default value class. The untyped single value is left out, yet reading the
    // datatype itself still succeeds.
    StringT text;
    ASSERT_TRUE(text.ReadFromXml(Datatype("StringT", "fixedLength=\"4\"", SingleValue("ab", "T"))));
    EXPECT_TRUE(text.GetSingleValueManage().GetValues().empty());

    // A value with an unknown class is skipped without stopping the loop over the children: of the
    // two values, only the second is kept.
    UIntegerT unknownClass;
    unknownClass.ReadFromXml(Datatype("UIntegerT", "", SingleValue("1", "T", "NoSuchValueT") + SingleValue("2", "T")));
    EXPECT_EQ(unknownClass.GetSingleValueManage().GetValues().size(), 1u);
}

TEST(DatatypeReadTest, SingleValueManageIgnoresOtherElementsAndRefusesUnknownClasses) {
    SingleValueManage values;
    // An element of another name is answered with true because it is simply not this manager's
    // concern. False is kept for a SingleValue for which no class can be found.
    EXPECT_TRUE(values.ReadSingleValue(ParseXml("<Name textId=\"T\"/>"), IoddType::kUIntegerT));
    EXPECT_FALSE(values.ReadSingleValue(ParseXml("<SingleValue value=\"1\"/>"), IoddType::kStringT));
    EXPECT_FALSE(values.HasValues());
}

TEST(DatatypeReadTest, SingleValueParsingPerType) {
    // The parsed column is a double so that one table can hold unsigned, signed, boolean and float
    // results; 32-bit integers fit into it exactly.
    struct Case {
        const char* type;
        const char* value;
        double parsed;
        bool readAnswer;
    };
    // Integers are read as decimal or, after 0x, as hexadecimal. A leading zero does not mean
    // octal, so "017" is 17. Leading blanks and trailing text are tolerated: " 42abc" gives 42. A
    // number beyond 32 bits is clamped to the nearest limit and answered with false, as 4294967296
    // becomes 4294967295.
    const Case cases[] = {
        {"UIntegerValueT", "0x1F", 31, true},        {"UIntegerValueT", "0X1f", 31, true},
        {"UIntegerValueT", "017", 17, true},         {"UIntegerValueT", "17", 17, true},
        {"UIntegerValueT", " 42abc", 42, true},      {"UIntegerValueT", "4294967295", 4294967295.0, true},
        {"UIntegerValueT", "4294967296", 4294967295.0, false},
        {"IntegerValueT", "0x1F", 31, true},         {"IntegerValueT", "017", 17, true},
        {"IntegerValueT", " -12x", -12, true},       {"IntegerValueT", "+7", 7, true},
        {"IntegerValueT", "", 0, true},              {"IntegerValueT", "2147483648", 2147483647.0, false},
        {"IntegerValueT", "-2147483649", -2147483648.0, false},
        {"IntegerValueT", "-0x80000000", -2147483648.0, true},
        {"BooleanValueT", "true", 1, true},          {"BooleanValueT", "1", 0, true},
        {"BooleanValueT", "TRUE", 0, true},          {"BooleanValueT", "false", 0, true},
        {"Folat32ValueT", "1.5", 1.5, true},         {"Folat32ValueT", " -2.25e1x", -22.5, true},
        {"Folat32ValueT", "abc", 0, true},           {"Folat32ValueT", "1e999", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        SingleValueManage manage;
        // This element has no value attribute; it serves only to have the manager create an object
        // of the class named in the table.
        ASSERT_TRUE(manage.ReadSingleValue(
            ParseXml(std::string("<SingleValue") + kXsi + "xsi:type=\"" + c.type + "\"><Name textId=\"T\"/></SingleValue>"),
            IoddType::kUnknown));
        // Works on a new object from CreateNew, which also proves that the copy has the right
        // class, since the casts below depend on it.
        auto value = manage.GetValues()[0]->CreateNew();
        EXPECT_EQ(value->ReadValue({"value", c.value}), c.readAnswer);
        // The text is kept exactly as written, blanks and trailing characters included, even when
        // the number was refused.
        EXPECT_EQ(value->GetValueText(), c.value);
        // Only the cast that matches the class succeeds and overwrites -1. No table row expects
        // -1, so a class missing from these casts fails the check.
        double parsed = -1;
        if (auto* u = dynamic_cast<UIntegerValueT*>(value.get())) parsed = u->GetParsedValue();
        if (auto* i = dynamic_cast<IntegerValueT*>(value.get())) parsed = i->GetParsedValue();
        if (auto* b = dynamic_cast<BooleanValueT*>(value.get())) parsed = b->GetParsedValue() ? 1 : 0;
        // After a refused float the stored number is left unchecked; 0 is put in to match the
        // table.
        if (auto* f = dynamic_cast<Folat32ValueT*>(value.get())) parsed = c.readAnswer ? f->GetParsedValue() : 0;
        EXPECT_EQ(parsed, c.parsed);
        // Attributes with another name are turned down, which tells the caller that they were not
        // consumed.
        EXPECT_FALSE(value->ReadValue({"other", "5"}));
    }
}

// The attributes are read before the missing Name child is noticed, so a failed read can still
// change the value: it is 3 after the first element. A wrong element name is refused earlier and
// leaves that 3 in place.
TEST(DatatypeReadTest, SingleValueNeedsItsNameChild) {
    UIntegerValueT value;
    EXPECT_FALSE(value.ReadFromXml(ParseXml("<SingleValue value=\"3\"><Description textId=\"D\"/></SingleValue>")));
    EXPECT_EQ(value.GetParsedValue(), 3u);
    EXPECT_FALSE(value.ReadFromXml(ParseXml("<Other value=\"4\"><Name textId=\"T\"/></Other>")));
    EXPECT_EQ(value.GetParsedValue(), 3u);
    EXPECT_TRUE(value.ReadFromXml(ParseXml("<SingleValue value=\"5\"><Name textId=\"T\"/></SingleValue>")));
    EXPECT_EQ(value.GetNameTextId(), "T");
}

TEST(DatatypeReadTest, ValueRangeContainsBothBounds) {
    struct Case {
        const char* type;
        const char* lower;
        const char* upper;
        const char* value;
        bool contains;
    };
    // Both bounds belong to the range, and the value is parsed the same way as the bounds: "0x10"
    // is 16 and lies within 0 to 100, but outside -10 to 10. Numbers too large for the type, such
    // as 1e999 for a float, are not contained.
    const Case cases[] = {
        {"UIntegerValueRangeT", "0", "100", "0", true},     {"UIntegerValueRangeT", "0", "100", "100", true},
        {"UIntegerValueRangeT", "0", "100", "0x10", true},  {"UIntegerValueRangeT", "0", "100", "101", false},
        {"UIntegerValueRangeT", "0", "100", "99999999999", false},
        {"IntegerValueRangeT", "-10", "10", "-10", true},   {"IntegerValueRangeT", "-10", "10", "11", false},
        // Hexadecimal is read as such in values and bounds: 0x10 is 16.
        {"IntegerValueRangeT", "-10", "10", "0x10", false}, {"IntegerValueRangeT", "-10", "0x10", "16", true},
        {"Float32ValueRangeT", "-1.5", "1.5", "1.5", true}, {"Float32ValueRangeT", "-1.5", "1.5", "-1.5", true},
        {"Float32ValueRangeT", "-1.5", "1.5", "1.6", false}, {"Float32ValueRangeT", "-1.5", "1.5", "1e999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        ValueRangeManage ranges;
        ASSERT_TRUE(ranges.ReadValueRange(ParseXml(std::string("<ValueRange") + kXsi + "xsi:type=\"" + c.type +
                                                   "\" lowerValue=\"" + c.lower + "\" upperValue=\"" + c.upper +
                                                   "\"><Name textId=\"R\"/></ValueRange>"),
                                          IoddType::kUnknown));
        EXPECT_EQ(ranges.GetRanges()[0]->Contains(c.value), c.contains);
    }
}

// Ranges without xsi:type take the class that belongs to the number type. A range lacking one
// limit is still stored, so a reader of the list has to ask HasBounds before relying on both
// limits.
TEST(DatatypeReadTest, NumberReadsValueRangesWithTheirDefaultClass) {
    UIntegerT datatype;
    datatype.ReadFromXml(Datatype("UIntegerT", "bitLength=\"8\"",
                                  "<ValueRange lowerValue=\"0\" upperValue=\"100\"><Name textId=\"R\"/></ValueRange>"
                                  "<ValueRange lowerValue=\"200\"/>"));
    const auto& ranges = datatype.GetValueRangeManage().GetRanges();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_NE(dynamic_cast<const UIntegerValueRangeT*>(ranges[0].get()), nullptr);
    EXPECT_TRUE(ranges[0]->HasBounds());
    EXPECT_FALSE(ranges[1]->HasBounds());
    Float32T real;
    real.ReadFromXml(Datatype("Float32T", "", "<ValueRange lowerValue=\"0\" upperValue=\"1\"/>"));
    EXPECT_NE(dynamic_cast<const Float32ValueRangeT*>(real.GetValueRangeManage().GetRanges()[0].get()), nullptr);
}

TEST(DatatypeReadTest, XsiTypeTests) {
    // The number reader does not insist on its own type name: an IntegerT accepts an element typed
    // Float32T and takes its bitLength of 16.
    IntegerT integer;
    EXPECT_TRUE(integer.ReadFromXml(Datatype("Float32T", "bitLength=\"16\"")));
    IsduItemInfo info;
    std::string ref;
    bool isRef = false;
    integer.GetSize(info, ref, isRef);
    EXPECT_EQ(info.bitLength, 16);

    // BooleanT tests the type before it touches attributes, so the id of the refused element is
    // not stored.
    BooleanT boolean;
    EXPECT_FALSE(boolean.ReadFromXml(Datatype("StringT", "id=\"B\"")));
    std::string id;
    EXPECT_FALSE(boolean.GetId(id));

    // A missing xsi:type is refused, and a plain type attribute without the prefix does not stand
    // in for it.
    EXPECT_FALSE(integer.ReadFromXml(ParseXml("<Datatype bitLength=\"8\"/>")));
    EXPECT_FALSE(ArrayT().ReadFromXml(Datatype("RecordT", "")));
    EXPECT_FALSE(StringT().ReadFromXml(ParseXml("<Datatype type=\"StringT\"/>")));
}

// A second read treats the two kinds of state differently. The list of single values is started
// afresh, giving two and not three entries, while attributes missing from the new element keep
// their old content, here the id "First".
TEST(DatatypeReadTest, ReadingAgainKeepsOnlyTheSecondSingleValuesAndTheEarlierAttributes) {
    UIntegerT datatype;
    datatype.ReadFromXml(Datatype("UIntegerT", "id=\"First\" bitLength=\"8\"", SingleValue("1", "A")));
    datatype.ReadFromXml(Datatype("UIntegerT", "", SingleValue("2", "B") + SingleValue("3", "C")));
    const auto& values = datatype.GetSingleValueManage().GetValues();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]->GetValueText(), "2");
    std::string id;
    EXPECT_TRUE(datatype.GetId(id));
    EXPECT_EQ(id, "First");
}

// An array gets its element type either from an inline SimpleDatatype or from a DatatypeRef. Code
// using an array must ask both IsPresent and IsReference, because a successful read guarantees
// neither.
TEST(DatatypeReadTest, ArrayElementInlineOrByReference) {
    ArrayT byRef;
    EXPECT_TRUE(byRef.ReadFromXml(Datatype("ArrayT", "count=\"2\"", "<DatatypeRef datatypeId=\"D_Elem\"/>")));
    EXPECT_FALSE(byRef.GetElement().IsPresent());
    std::string refId;
    EXPECT_TRUE(byRef.GetDatatypeRef().GetDatatypeId(refId));
    EXPECT_EQ(refId, "D_Elem");

    ArrayT inline_;
    EXPECT_TRUE(inline_.ReadFromXml(Datatype("ArrayT", "count=\"2\"",
                                             "<Name textId=\"N\"/><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>")));
    ASSERT_TRUE(inline_.GetElement().IsPresent());
    EXPECT_EQ(inline_.GetElement().GetDatatype()->GetTypeCode(), IoddType::kUIntegerT);
    EXPECT_FALSE(inline_.GetDatatypeRef().IsReference());
    EXPECT_EQ(inline_.GetNameTextId(), "N");

    // None of the three children is usable: an array is not a simple type, the next has no type,
    // and the reference names no id. The array itself still reads with true.
    ArrayT neither;
    EXPECT_TRUE(neither.ReadFromXml(Datatype("ArrayT", "count=\"2\"",
                                             "<SimpleDatatype xsi:type=\"ArrayT\"/><SimpleDatatype/><DatatypeRef/>")));
    EXPECT_FALSE(neither.GetElement().IsPresent());
    EXPECT_FALSE(neither.GetDatatypeRef().IsReference());
}

TEST(DatatypeReadTest, HolderAndReferenceAnswers) {
    // The holder answers true to an element of another name and stays empty, so true does not mean
    // that a datatype is present. A SimpleDatatype without a type, or with a complex one such as
    // RecordT, is an error.
    SimpleDatatypeHolder holder;
    EXPECT_TRUE(holder.ReadFromXml(ParseXml("<Name textId=\"T\"/>")));
    EXPECT_FALSE(holder.IsPresent());
    EXPECT_FALSE(holder.ReadFromXml(ParseXml("<SimpleDatatype bitLength=\"8\"/>")));
    EXPECT_FALSE(holder.ReadFromXml(ParseXml(std::string("<SimpleDatatype") + kXsi + "xsi:type=\"RecordT\"/>")));
    EXPECT_TRUE(holder.ReadFromXml(ParseXml(std::string("<SimpleDatatype") + kXsi + "xsi:type=\"BooleanT\"/>")));
    EXPECT_TRUE(holder.IsPresent());
    // Reset drops the held datatype, after which GetDatatype returns null; a pointer fetched
    // earlier must not be used any more.
    holder.Reset();
    EXPECT_FALSE(holder.IsPresent());
    EXPECT_EQ(holder.GetDatatype(), nullptr);

    // In contrast to the holder, a reference answers false to a foreign element too. A failed
    // GetDatatypeId leaves the caller's string alone.
    DatatypeRefHolder ref;
    std::string id = "kept";
    EXPECT_FALSE(ref.ReadFrom(ParseXml("<Other datatypeId=\"X\"/>")));
    EXPECT_FALSE(ref.ReadFrom(ParseXml("<DatatypeRef/>")));
    EXPECT_FALSE(ref.GetDatatypeId(id));
    EXPECT_EQ(id, "kept");
}

TEST(DatatypeReadTest, AttributeRecords) {
    // The name given at construction is the one attribute this record accepts, compared with its
    // case. An attribute not yet read is absent, which is not the same as present with empty
    // content.
    XmlAttribute attribute("bitLength");
    EXPECT_FALSE(attribute.ReadFrom({"bitlength", "8"}));
    EXPECT_FALSE(attribute.IsPresent());
    EXPECT_FALSE(attribute.Equals(""));
    EXPECT_TRUE(attribute.ReadFrom({"bitLength", "8"}));
    EXPECT_TRUE(attribute.Equals("8"));
    EXPECT_EQ(attribute.DecimalValue(), 8);
    attribute.Reset();
    EXPECT_FALSE(attribute.IsPresent());
    EXPECT_EQ(attribute.GetValue(), "");

    // Both the element name and the textId attribute are required; either one missing means no
    // text reference.
    XmlTextRef name("Name");
    EXPECT_FALSE(name.ReadFrom(ParseXml("<Name/>")));
    EXPECT_FALSE(name.ReadFrom(ParseXml("<Description textId=\"D\"/>")));
    EXPECT_TRUE(name.ReadFrom(ParseXml("<Name textId=\"N\"/>")));
    EXPECT_EQ(name.GetTextId(), "N");
}

// The constructor takes a byte length and derives the bit length from it: 4 bytes give 32 bits.
// The data pointer is stored as it is, so the buffer has to outlive the info.
TEST(DatatypeReadTest, IsduItemInfoConstruction) {
    uint8_t data[4] = {};
    const IsduItemInfo info(0x10, 0, 4, data);
    EXPECT_EQ(info.index, 0x10);
    EXPECT_EQ(info.bitLength, 32);
    EXPECT_EQ(info.byteLength, 4);
    EXPECT_EQ(info.bitOffset, 0);
    EXPECT_EQ(info.count, 0);
    EXPECT_EQ(info.isSubElement, 0);
    EXPECT_EQ(info.data, data);
}

}  // namespace
