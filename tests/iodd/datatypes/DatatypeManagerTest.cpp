/*
 * Checks how a DatatypeManager picks a concrete datatype from the xsi:type of an XML element,
 * holds it and passes queries on to it. Each test builds its elements as text, feeds them to
 * ReadFromXml and then looks at the type code, the answers and the output arguments. Three states
 * are told apart: a refused element keeps the held datatype, an unknown type name drops it, and a
 * process data union is held but answers its queries with nothing. Output variables are preset to
 * telltale values, so a stray write shows up.
 */
#include <gtest/gtest.h>

#include "iodd/DatatypeFixture.h"
#include "iodd/XmlFixture.h"
#include "iodd/processdata/ProcessDataUnionT.h"

namespace {

const char kXsi[] = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ";

// Attributes and children are pasted in as raw XML, so callers must pass well-formed text. The xsi
// prefix is declared on the element itself, which lets the attributes use xsi:type.
XmlElement Element(const std::string& name, const std::string& attributes, const std::string& children = "") {
    return ParseXml("<" + name + kXsi + attributes + ">" + children + "</" + name + ">");
}

TEST(DatatypeManagerTest, CreatesEachOfTheTwelveKinds) {
    const std::pair<const char*, IoddTypeCode> kinds[] = {
        {"BooleanT", 0}, {"OctetStringT", 1}, {"StringT", 2}, {"TimeT", 3}, {"TimeSpanT", 4}, {"IntegerT", 5},
        {"UIntegerT", 6}, {"Float32T", 7}, {"ArrayT", 8}, {"RecordT", 9}, {"ProcessDataInUnionT", 10},
        {"ProcessDataOutUnionT", 11},
    };
    for (const auto& [type, code] : kinds) {
        // A fresh manager for each kind keeps a failed read from passing on the datatype of the
        // previous round.
        DatatypeManager manager;
        EXPECT_TRUE(manager.ReadFromXml(Element("Datatype", std::string("xsi:type=\"") + type + "\" id=\"D\""))) << type;
        EXPECT_TRUE(manager.HasDatatype()) << type;
        EXPECT_EQ(manager.GetTypeCode(), code) << type;
        EXPECT_EQ(manager.GetDatatype()->GetTypeName(), type);
    }
}

// Four refusals follow one good read: a wrong element name, a SingleValue despite its valid
// xsi:type, a type attribute without prefix, and one under a foreign prefix. BooleanT must survive
// them all.
TEST(DatatypeManagerTest, RefusedElementsLeaveTheManagerAsItWas) {
    DatatypeManager manager;
    ASSERT_TRUE(manager.ReadFromXml(Element("Datatype", "xsi:type=\"BooleanT\"")));
    EXPECT_FALSE(manager.ReadFromXml(Element("Name", "textId=\"T\"")));
    EXPECT_FALSE(manager.ReadFromXml(Element("SingleValue", "xsi:type=\"UIntegerT\"")));
    EXPECT_FALSE(manager.ReadFromXml(Element("Datatype", "type=\"UIntegerT\"")));
    EXPECT_FALSE(manager.ReadFromXml(ParseXml("<Datatype xmlns:x=\"urn:x\" x:type=\"UIntegerT\"/>")));
    EXPECT_EQ(manager.GetTypeCode(), IoddType::kBooleanT);

    // An accepted element replaces the held datatype, so after IntegerT and StringT only the last
    // one counts.
    ASSERT_TRUE(manager.ReadFromXml(Element("Datatype", "xsi:type=\"IntegerT\" bitLength=\"8\"")));
    ASSERT_TRUE(manager.ReadFromXml(Element("Datatype", "xsi:type=\"StringT\" fixedLength=\"3\"")));
    EXPECT_EQ(manager.GetTypeCode(), IoddType::kStringT);
}

// A proper Datatype element with an unknown type name is not treated like a refused element: the
// RecordT read first is gone afterwards. Names match by exact case, so "uintegerT" is unknown.
TEST(DatatypeManagerTest, UnknownTypeEmptiesTheManager) {
    for (const char* type : {"uintegerT", "NumberT", "SimpleDatatype", "ComplexDatatypeT", ""}) {
        SCOPED_TRACE(type);
        DatatypeManager manager;
        ASSERT_TRUE(manager.ReadFromXml(Element("Datatype", "xsi:type=\"RecordT\" bitLength=\"8\"")));
        EXPECT_FALSE(manager.ReadFromXml(Element("Datatype", std::string("xsi:type=\"") + type + "\"")));
        EXPECT_FALSE(manager.HasDatatype());
        EXPECT_EQ(manager.GetTypeCode(), IoddType::kUnknown);
        EXPECT_TRUE(manager.GetSubindexList().empty());
        IsduItemInfo info;
        std::string text = "kept";
        // Starts as true so that the check after DecodeToText proves it was cleared, while the
        // text must stay "kept" through the failing calls.
        bool flag = true;
        const uint8_t byte = 1;
        EXPECT_FALSE(manager.GetSize(info, text, flag));
        EXPECT_FALSE(manager.GetSubindexSize("1", info, text, flag));
        EXPECT_FALSE(manager.DecodeToText("", &byte, 1, text, flag, flag));
        EXPECT_FALSE(flag);
        EXPECT_FALSE(manager.DecodeToPlainText("", &byte, 1, text, flag));
        EXPECT_EQ(text, "kept");
        uint8_t buffer[8] = {};
        uint8_t count = 0;
        EXPECT_FALSE(manager.EncodeFromText("", "1", buffer, count, text, flag));
        SingleValueMap values;
        EXPECT_FALSE(manager.GetSingleValues("V", "", values, text, flag));
        std::vector<DatatypeValueRow> rows;
        EXPECT_FALSE(manager.AppendRows(&byte, 1, rows));
        EXPECT_FALSE(manager.GetAccessRightRestriction("1", text));
        EXPECT_FALSE(manager.GetItemNameTextId("1", text));
        EXPECT_FALSE(manager.GetDatatypeId(text));
        EXPECT_EQ(text, "kept");
    }
}

// Unlike an empty manager, a held union clears the text and both flags when decoding, although it
// also answers false.
TEST(DatatypeManagerTest, ProcessDataUnionYieldsNothing) {
    DatatypeManager manager;
    ASSERT_TRUE(manager.ReadFromXml(Element("Datatype", "xsi:type=\"ProcessDataOutUnionT\" id=\"U\"")));
    EXPECT_EQ(manager.GetTypeCode(), IoddType::kProcessDataOutUnionT);
    const uint8_t byte = 1;
    std::string text = "kept";
    bool isTextId = true;
    bool isRef = true;
    EXPECT_FALSE(manager.DecodeToText("", &byte, 1, text, isTextId, isRef));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(isTextId);
    EXPECT_FALSE(isRef);
    IsduItemInfo info;
    // The preset 5 shows that the refused size query writes no bit length.
    info.bitLength = 5;
    EXPECT_FALSE(manager.GetSize(info, text, isRef));
    EXPECT_EQ(info.bitLength, 5);
    EXPECT_TRUE(manager.GetSubindexList().empty());
    // Through a "Datatype" element the union reads nothing: its reader wants its own element name.
    EXPECT_FALSE(manager.GetDatatypeId(text));

    ProcessDataUnionT in("ProcessDataInUnionT");
    ASSERT_TRUE(in.ReadFromXml(Element("ProcessDataInUnionT", "id=\"U_In\"", "<Name textId=\"TN_U\"/>")));
    std::string id;
    EXPECT_TRUE(in.GetId(id));
    EXPECT_EQ(id, "U_In");
    EXPECT_EQ(in.GetNameTextId(), "TN_U");
    // CreateNew yields an object of the same kind without the attributes read so far, hence the
    // copy has no id.
    const auto copy = in.CreateNew();
    EXPECT_EQ(copy->GetTypeCode(), IoddType::kProcessDataInUnionT);
    EXPECT_FALSE(copy->GetId(id));

    DatatypeManager unionManager;
    // The manager also accepts an element named after the union, and here the id is read because
    // the union finds its own element name.
    ASSERT_TRUE(unionManager.ReadFromXml(Element("ProcessDataInUnionT", "xsi:type=\"ProcessDataInUnionT\" id=\"U2\"")));
    EXPECT_TRUE(unionManager.GetDatatypeId(id));
    EXPECT_EQ(id, "U2");
}

TEST(DatatypeManagerTest, ForwardsToTheHeldDatatype) {
    auto manager = MakeDatatype("UIntegerT", "id=\"D_U8\" bitLength=\"8\"", SingleValueElement("1", "T_One"));
    std::string id;
    EXPECT_TRUE(manager->GetDatatypeId(id));
    EXPECT_EQ(id, "D_U8");
    IsduItemInfo info;
    std::string ref;
    bool isRef = false;
    ASSERT_TRUE(manager->GetSize(info, ref, isRef));
    EXPECT_EQ(info.bitLength, 8);
    SingleValueMap values;
    ASSERT_TRUE(manager->GetSingleValues("V", "", values, ref, isRef));
    EXPECT_EQ(values["1"].text, "T_One");
    // Byte 1 in an 8-bit unsigned integer decodes to the value 1, whose single value names T_One.
    // The flag then says the text is a text id and not literal text.
    const uint8_t byte = 1;
    std::string text;
    bool isTextId = false;
    ASSERT_TRUE(manager->DecodeToText("", &byte, 1, text, isTextId, isRef));
    EXPECT_EQ(text, "T_One");
    EXPECT_TRUE(isTextId);
}

}  // namespace
