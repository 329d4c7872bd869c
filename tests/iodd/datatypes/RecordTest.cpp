/*
 * Checks how a record datatype read from IODD XML is split into items, how the place and size of
 * an item are reported, and how the text of one item is encoded. Most tests join small XML
 * fragments, have MakeDatatype turn them into a datatype object, and then query that object; one
 * reads a real device description instead. Bit offsets count from the least significant bit of the
 * last octet, so the expected numbers depend on the declared record length as well as on the
 * offset. Each test builds its own record, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "iodd/DatatypeFixture.h"
#include "iodd/XmlFixture.h"
#include "iodd/xml/CXMLRW.h"
#include "iodd/datatypes/RecordT.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The name's text id is derived from the subindex, so a test can tell from "TN_2" which item a row
// came from. The text in more is inserted straight after the closing quote of bitOffset, so it has
// to begin with a space to keep the XML well formed.
std::string Item(const std::string& subindex, const std::string& bitOffset, const std::string& datatype,
                 const std::string& more = "") {
    return "<RecordItem subindex=\"" + subindex + "\" bitOffset=\"" + bitOffset + "\"" + more + ">" + datatype +
           "<Name textId=\"TN_" + subindex + "\"/></RecordItem>";
}

// Checks the answer of AppendRows and hands back whatever rows it produced. The check is an
// EXPECT, so a wrong answer does not end the calling test; callers assert the row count before
// they index. The length is narrowed to uint8_t, which limits the input to 255 octets.
std::vector<DatatypeValueRow> Rows(const DatatypeManager& record, const Bytes& bytes, bool expectedAnswer = true) {
    std::vector<DatatypeValueRow> rows;
    EXPECT_EQ(record.AppendRows(bytes.data(), static_cast<uint8_t>(bytes.size()), rows), expectedAnswer);
    return rows;
}

// The record is 0x1234. Offset 0 with 8 bits is the last octet, 0x34 = 52, and offset 8 is the
// first octet, 0x12 = 18. Counting from the wrong end would swap the two values.
TEST(RecordTest, ItemsAreCutByBitOffsetFromTheLeastSignificantBit) {
    auto record = MakeDatatype("RecordT", "bitLength=\"16\"",
                               Item("1", "0", SimpleElement("UIntegerT", "bitLength=\"8\"")) +
                                   Item("2", "8", SimpleElement("UIntegerT", "bitLength=\"8\"")));
    const auto rows = Rows(*record, {0x12, 0x34});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].subindexText, "1");
    EXPECT_EQ(rows[0].valueText, "52");
    EXPECT_EQ(rows[0].nameTextId, "TN_1");
    EXPECT_EQ(rows[1].subindexText, "2");
    EXPECT_EQ(rows[1].valueText, "18");
}

// In 0xA001 the four bits from offset 12 are the top nibble, 0xA = 10, and offset 0 is the lowest
// bit of the last octet, which is set. The two items leave a gap between them that produces no
// row.
TEST(RecordTest, NibbleAndBoolean) {
    auto record = MakeDatatype("RecordT", "bitLength=\"16\"",
                               Item("1", "12", SimpleElement("UIntegerT", "bitLength=\"4\"")) +
                                   Item("2", "0", SimpleElement("BooleanT")));
    const auto rows = Rows(*record, {0xA0, 0x01});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].valueText, "10");
    EXPECT_EQ(rows[1].valueText, "true");
}

TEST(RecordTest, OddItemIsRightAlignedBeforeDecoding) {
    // 14 bits at offset 2 of 32: bit indexes 16 to 29.
    auto record = MakeDatatype("RecordT", "bitLength=\"32\"",
                               Item("1", "2", SimpleElement("UIntegerT", "bitLength=\"14\"")) +
                                   Item("2", "0", SimpleElement("IntegerT", "bitLength=\"2\"")));
    // 0xFFFF8006 shifted right by 2 and cut to 14 bits is 0x2001 = 8193. The set bits above the
    // item would show up in the number if the mask were missing. The low two bits are binary 10,
    // which is -2 as a signed 2-bit value.
    const auto rows = Rows(*record, {0xFF, 0xFF, 0x80, 0x06});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].valueText, "8193");
    EXPECT_EQ(rows[1].valueText, "-2");
}

// Twelve bits occupy two octets, with the four padding bits at the top of the first. In 0x057E
// offset 8 therefore gives the nibble 5 and offset 0 gives 0x7E = 126. Measuring from bit 12
// instead of from the end of the second octet would read the padding as item 1.
TEST(RecordTest, RecordOfOddLengthCountsFromTheLastOctet) {
    auto record = MakeDatatype("RecordT", "bitLength=\"12\"",
                               Item("1", "8", SimpleElement("UIntegerT", "bitLength=\"4\"")) +
                                   Item("2", "0", SimpleElement("UIntegerT", "bitLength=\"8\"")));
    const auto rows = Rows(*record, {0x05, 0x7E});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].valueText, "5");
    EXPECT_EQ(rows[1].valueText, "126");
}

// Places follow from the declared 24 bits, not from the single octet that is passed. Offset 16 is
// the first octet and gives 7, offset 0 is the third octet, which was not supplied, and offset 30
// lies outside the record altogether. The last two still get a row each, with the value 0.
TEST(RecordTest, ItemsOutsideTheBytesDecodeFromZeros) {
    auto record = MakeDatatype("RecordT", "bitLength=\"24\"",
                               Item("1", "16", SimpleElement("UIntegerT", "bitLength=\"8\"")) +
                                   Item("2", "0", SimpleElement("UIntegerT", "bitLength=\"8\"")) +
                                   Item("3", "30", SimpleElement("UIntegerT", "bitLength=\"8\"")));
    const auto rows = Rows(*record, {0x07});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].valueText, "7");
    EXPECT_EQ(rows[1].valueText, "0");
    EXPECT_EQ(rows[2].valueText, "0");
}

TEST(RecordTest, ItemsInTheirXmlOrderOfTheRealVersion101DeviceDecodeByBitOffset) {
    // The test depends on a device description in a shared directory and is skipped where that
    // directory is not available.
    SKIP_WITHOUT_SHARED_IODD();
    CXMLRW reader;
    ASSERT_TRUE(reader.LoadFile(SharedIoddDir() + "/devices/ifm-000317-20170707-IODD1.0.1.xml"));
    const XmlElement* variables = reader.FindElement("VariableCollection");
    ASSERT_NE(variables, nullptr);
    const XmlElement* param = nullptr;
    // The pointer refers to an element inside the tree that reader holds, so reader has to stay
    // alive for as long as param is used. Asserting that it is not null keeps a changed device
    // description from being dereferenced below.
    for (const XmlElement& variable : variables->children) {
        if (variable.HasAttribute("id") && variable.GetAttribute("id").second == "V_SSC1-Param") param = &variable;
    }
    ASSERT_NE(param, nullptr);
    // Subindex 1 is written first but lies at bit offset 16, above subindex 2 at offset 0.
    DatatypeManager record;
    // Every child of the variable is offered to the manager, whichever element it is, and the type
    // code checked next proves that the record datatype among them was picked up.
    for (const XmlElement& child : param->children) record.ReadFromXml(child);
    ASSERT_EQ(record.GetTypeCode(), IoddType::kRecordT);

    // The upper half, 0x0ED8 = 3800, belongs to subindex 1 at offset 16, and the lower half,
    // 0x0184 = 388, to subindex 2 at offset 0.
    const Bytes bytes{0x0E, 0xD8, 0x01, 0x84};
    const auto rows = Rows(record, bytes);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].subindexText, "1");
    EXPECT_EQ(rows[0].valueText, "3800");
    EXPECT_EQ(rows[1].subindexText, "2");
    EXPECT_EQ(rows[1].valueText, "388");

    // The item can be addressed by its own subindex here, so the size record names subindex 1 and
    // the two octets of the item rather than the four of the record. The bit offset is still
    // reported.
    IsduItemInfo item;
    std::string ref;
    bool isRef = false;
    ASSERT_TRUE(record.GetSubindexSize("1", item, ref, isRef));
    EXPECT_EQ(item.subindex, 1);
    EXPECT_EQ(item.bitOffset, 16);
    EXPECT_EQ(item.byteLength, 2);
    EXPECT_EQ(item.isSubElement, 0);
}

// Cuts an item out of the whole record at the place its size record gives.
Bytes CutItem(const Bytes& record, const IsduItemInfo& item, uint8_t itemBytes) {
    // Starting from zeros leaves the bits above a right-aligned item clear when the item is
    // shorter than its octets.
    Bytes value(itemBytes, 0);
    const size_t recordBits = size_t{item.byteLength} * 8;
    // Offsets in the size record count from the right, while CopyBitField counts from the left,
    // hence the subtractions. For 5 bits at offset 1 of a 24-bit container the source starts at 24
    // - 1 - 5 = 18 and the destination at 8 - 5 = 3. The item must fit into itemBytes, because the
    // unsigned subtraction would wrap otherwise.
    EXPECT_TRUE(DatatypeT::CopyBitField(value.data(), size_t{itemBytes} * 8, size_t{itemBytes} * 8 - item.bitLength,
                                        record.data(), recordBits, recordBits - item.bitOffset - item.bitLength,
                                        item.bitLength));
    return value;
}

// With subindex access switched off, an item is reached by reading subindex 0 and cutting it out.
// The size record therefore carries the length of the whole record, 3 octets, and sets
// isSubElement, while bit offset and bit length still describe the item.
TEST(RecordTest, ItemsWithoutSubindexAccessAreCutFromTheWholeRecord) {
    auto record = MakeDatatype("RecordT", "bitLength=\"20\" subindexAccessSupported=\"false\"",
                               Item("1", "12", SimpleElement("UIntegerT", "bitLength=\"8\"")) +
                                   Item("2", "1", SimpleElement("IntegerT", "bitLength=\"5\"")));
    // Item 1 is the 8 bits above offset 12, 0xAB = 171. Item 2 is the five bits above offset 1 of
    // 0x3E, all of them set, which is -1 when signed.
    const Bytes whole{0x0A, 0xB0, 0x3E};  // 20 bits right-aligned in 3 octets
    for (const auto& [subindex, itemBytes, expected] :
         {std::tuple<const char*, uint8_t, const char*>{"1", 1, "171"}, {"2", 1, "-1"}}) {
        SCOPED_TRACE(subindex);
        IsduItemInfo item;
        std::string ref;
        bool isRef = false;
        ASSERT_TRUE(record->GetSubindexSize(subindex, item, ref, isRef));
        EXPECT_EQ(item.isSubElement, 1);
        EXPECT_EQ(item.subindex, 0);
        EXPECT_EQ(item.byteLength, 3);
        const Bytes value = CutItem(whole, item, itemBytes);
        std::string text;
        bool isTextId = false;
        // DecodeToText gets the octets of the item alone, already right-aligned, and not the
        // record. That is why the cut has to come first.
        ASSERT_TRUE(record->DecodeToText(subindex, value.data(), itemBytes, text, isTextId, isRef));
        EXPECT_EQ(text, expected);
    }
    // AppendRows takes the whole record and does the cutting itself, so it has to arrive at the
    // same two values as the manual path above.
    const auto rows = Rows(*record, whole);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].valueText, "171");
    EXPECT_EQ(rows[1].valueText, "-1");
}

TEST(RecordTest, SubindexSizes) {
    struct Case {
        const char* attributes;
        const char* subindex;
        int bitLength, byteLength, subindexField, bitOffset, isSubElement;
    };
    // An item of 12 bits needs 2 octets. When access is refused, byteLength becomes the 4 octets
    // of the record and the subindex becomes 0, but the 12 bits and offset 4 stay. Subindex "0",
    // an empty one and the unknown "9" all answer with the whole record; its 20 bits round up to 3
    // octets in the last case.
    const Case cases[] = {
        {"bitLength=\"32\"", "2", 12, 2, 2, 4, 0},
        {"bitLength=\"32\" subindexAccessSupported=\"true\"", "2", 12, 2, 2, 4, 0},
        {"bitLength=\"32\" subindexAccessSupported=\"false\"", "2", 12, 4, 0, 4, 1},
        {"bitLength=\"32\"", "0", 32, 4, 0, 0, 0},
        {"bitLength=\"32\"", "", 32, 4, 0, 0, 0},
        {"bitLength=\"20\"", "9", 20, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attributes) + " subindex '" + c.subindex + "'");
        auto record = MakeDatatype("RecordT", c.attributes, Item("2", "4", SimpleElement("UIntegerT", "bitLength=\"12\"")));
        IsduItemInfo info;
        std::string ref;
        bool isRef = false;
        EXPECT_TRUE(record->GetSubindexSize(c.subindex, info, ref, isRef));
        EXPECT_EQ(info.bitLength, c.bitLength);
        EXPECT_EQ(info.byteLength, c.byteLength);
        EXPECT_EQ(info.subindex, c.subindexField);
        EXPECT_EQ(info.bitOffset, c.bitOffset);
        EXPECT_EQ(info.isSubElement, c.isSubElement);
    }
}

// The list runs from the highest subindex down, whatever the order in the XML, while rows come in
// ascending order. The item written as "01" is left out of both, so it neither replaces item 1 nor
// adds a fourth row, although its bit is set in 0x0F.
TEST(RecordTest, SubindexListIsDescendingAndOnlyPlainDecimals) {
    auto record = MakeDatatype("RecordT", "bitLength=\"32\"",
                               Item("3", "0", SimpleElement("BooleanT")) + Item("1", "1", SimpleElement("BooleanT")) +
                                   Item("2", "2", SimpleElement("BooleanT")) + Item("01", "3", SimpleElement("BooleanT")));
    EXPECT_EQ(record->GetSubindexList(), (std::vector<std::string>{"3", "2", "1"}));
    const auto rows = Rows(*record, {0, 0, 0, 0x0F});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].subindexText, "1");
}

TEST(RecordTest, ItemByReference) {
    auto record = MakeDatatype("RecordT", "id=\"D_Rec\" bitLength=\"16\"",
                               "<Name textId=\"TN_Rec\"/>" + Item("1", "8", "<DatatypeRef datatypeId=\"D_Bits\"/>") +
                                   Item("2", "0", SimpleElement("UIntegerT", "bitLength=\"8\""), " accessRightRestriction=\"ro\""));
    const Bytes bytes{0x12, 0x34};
    std::string text;
    bool isTextId = false;
    bool isRef = false;
    // For an item typed by reference the decoder cannot produce a value. It answers true, puts the
    // id of the referenced datatype into the text and sets isRef, so a caller has to look at isRef
    // before showing the text.
    ASSERT_TRUE(record->DecodeToText("1", bytes.data(), 1, text, isTextId, isRef));
    EXPECT_EQ(text, "D_Bits");
    EXPECT_TRUE(isRef);

    IsduItemInfo info;
    std::string refId;
    isRef = false;
    ASSERT_TRUE(record->GetSize(info, refId, isRef));
    EXPECT_EQ(info.bitLength, 16);
    EXPECT_FALSE(isRef);
    // The size of a referenced item is not known to the record either, so the id comes back
    // through refId and the caller has to resolve it.
    ASSERT_TRUE(record->GetSubindexSize("1", info, refId, isRef));
    EXPECT_TRUE(isRef);
    EXPECT_EQ(refId, "D_Bits");

    const auto rows = Rows(*record, bytes);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].valueText, "D_Bits");
    EXPECT_EQ(rows[0].valueIsDatatypeRef, 1);
    EXPECT_EQ(rows[0].refBitOffset, 0);
    EXPECT_EQ(rows[1].valueText, "52");

    std::string name;
    // An unknown subindex answers false but still fills in the name of the record itself as a
    // fallback.
    EXPECT_FALSE(record->GetItemNameTextId("7", name));
    EXPECT_EQ(name, "TN_Rec");
    EXPECT_TRUE(record->GetItemNameTextId("2", name));
    EXPECT_EQ(name, "TN_2");
    std::string restriction = "rw";
    EXPECT_TRUE(record->GetAccessRightRestriction("2", restriction));
    EXPECT_EQ(restriction, "ro");
    // An item without the attribute and a subindex that does not exist give the same answer,
    // false.
    EXPECT_FALSE(record->GetAccessRightRestriction("1", restriction));
    EXPECT_FALSE(record->GetAccessRightRestriction("7", restriction));

    SingleValueMap values;
    // Asked by its own id (a variable typed by DatatypeRef) the record answers for its items only.
    EXPECT_FALSE(record->GetSingleValues("D_Rec", "", values, refId, isRef));
    // Item 2 lists no single values, yet the answer is true: it tells that the item was found, not
    // that there are choices. The unknown subindex 7 is what makes it false.
    EXPECT_TRUE(record->GetSingleValues("D_Rec", "2", values, refId, isRef));
    EXPECT_TRUE(record->GetSingleValues("V_Other", "2", values, refId, isRef));
    EXPECT_FALSE(record->GetSingleValues("V_Other", "7", values, refId, isRef));
}

// A device may list the values of a boolean item as "0"/"1" rather than "false"/"true"; the
// choice list hands its keys to the encoder.
TEST(RecordTest, EveryListedChoiceOfABooleanItemWritesTheByteItStandsFor) {
    const auto boolean = [](const std::string& off, const std::string& on) {
        return "<SimpleDatatype xsi:type=\"BooleanT\">" + SingleValueElement(off, "T_Off") +
               SingleValueElement(on, "T_On") + "</SimpleDatatype>";
    };
    // The two items spell the same pair of values differently, so both spellings go through the
    // map of choices and back into the encoder.
    auto record = MakeDatatype("RecordT", "bitLength=\"8\"",
                               Item("1", "0", boolean("0", "1")) + Item("2", "1", boolean("false", "true")));
    for (const char* subindex : {"1", "2"}) {
        SingleValueMap choices;
        std::string refId;
        bool isRef = false;
        ASSERT_TRUE(record->GetSingleValues("V_Other", subindex, choices, refId, isRef));
        // Without this count an empty map would let the loop below pass without checking anything.
        ASSERT_EQ(choices.size(), 2u);
        for (const auto& [key, choice] : choices) {
            SCOPED_TRACE(std::string(subindex) + " " + key);
            // The filler differs from both 0x00 and 0xFF, so an octet the encoder failed to write
            // cannot pass for a correct one.
            Bytes buffer(232, 0xEE);
            uint8_t count = 0;
            ASSERT_TRUE(record->EncodeFromText(subindex, key, buffer, count, refId, isRef));
            ASSERT_EQ(count, 1);
            EXPECT_EQ(buffer[0], choice.text == "T_On" ? 0xFF : 0x00);
        }
    }
}

// The value is written at the start of the buffer and not at the item's place in the record: item
// 1 sits at offset 16, yet its two octets, 0xFFFE for -2, come first. Only the first count octets
// belong to the value. Unlike the size query, encoding refuses an unknown subindex.
TEST(RecordTest, EncodingAnItemGivesTheItemValueAlone) {
    auto record = MakeDatatype("RecordT", "bitLength=\"32\"",
                               Item("1", "16", SimpleElement("IntegerT", "bitLength=\"16\"")) +
                                   Item("2", "0", SimpleElement("StringT", "fixedLength=\"2\"")));
    Bytes buffer(232, 0);
    uint8_t count = 0;
    std::string ref;
    bool isRef = false;
    ASSERT_TRUE(record->EncodeFromText("1", "-2", buffer, count, ref, isRef));
    EXPECT_EQ(HexBytes(Bytes(buffer.begin(), buffer.begin() + count)), "0xFF 0xFE");
    ASSERT_TRUE(record->EncodeFromText("2", "ok", buffer, count, ref, isRef));
    EXPECT_EQ(HexBytes(Bytes(buffer.begin(), buffer.begin() + count)), "0x6F 0x6B");
    EXPECT_FALSE(record->EncodeFromText("3", "1", buffer, count, ref, isRef));
}

TEST(RecordTest, ReadingRulesAndFailures) {
    auto record = MakeDatatype("RecordT", "bitLength=\"16\"",
                               Item("1", "0", SimpleElement("UIntegerT", "bitLength=\"8\"")) +
                                   Item("1", "8", SimpleElement("UIntegerT", "bitLength=\"8\"")) +
                                   "<RecordItem subindex=\"2\"><SimpleDatatype xsi:type=\"BooleanT\"/></RecordItem>" +
                                   "<RecordItem subindex=\"3\" bitOffset=\"x\"><SimpleDatatype xsi:type=\"BooleanT\"/></RecordItem>");
    // The later item of subindex 1 replaces the earlier; items without a decimal bit offset are refused.
    EXPECT_EQ(record->GetSubindexList(), (std::vector<std::string>{"1"}));
    // The surviving item 1 is the one at offset 8, so it reads 0x12 = 18; the earlier one would
    // have given 0x34 = 52.
    const auto rows = Rows(*record, {0x12, 0x34});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].valueText, "18");

    // An item without a datatype, or a record without bitLength, leaves nothing that can be
    // decoded. MakeDatatype still returns an object in both cases, and the failure shows when rows
    // are asked for.
    auto noType = MakeDatatype("RecordT", "bitLength=\"8\"", Item("1", "0", ""));
    Rows(*noType, {0x01}, false);
    auto noBitLength = MakeDatatype("RecordT", "", Item("1", "0", SimpleElement("BooleanT")));
    Rows(*noBitLength, {0x01}, false);

    // Reading fails for a record that has no items, but the type code belongs to the class and
    // does not depend on a successful read.
    RecordT direct;
    EXPECT_FALSE(direct.ReadFromXml(ParseXml("<Datatype bitLength=\"8\"/>")));
    EXPECT_EQ(direct.GetTypeCode(), IoddType::kRecordT);
}

}  // namespace
