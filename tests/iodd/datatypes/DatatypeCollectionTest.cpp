/*
 * Tests the datatype collection on small XML snippets: how entries are read, and how an id is
 * resolved between the device's own map and a linked standard map. Collection and Datatype build
 * the snippets, and Decode turns a lookup into one comparable text. Where both maps hold an id,
 * the two entries differ in type or width, so the result itself shows which of them answered. The
 * linked map belongs to another collection, which each test therefore declares first and keeps
 * alive.
 */
#include <gtest/gtest.h>

#include "iodd/XmlFixture.h"
#include "iodd/datatypes/DatatypeCollection.h"

namespace {

XmlElement Collection(const std::string& datatypes) {
    // The namespace must be declared on the root, as the entries inside use the "xsi" prefix for
    // their type.
    return ParseXml("<DatatypeCollection xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + datatypes +
                    "</DatatypeCollection>");
}

std::string Datatype(const std::string& id, const std::string& type, const std::string& attributes,
                     const std::string& children = "") {
    return "<Datatype id=\"" + id + "\" xsi:type=\"" + type + "\" " + attributes + ">" + children + "</Datatype>";
}

std::string Decode(const DatatypeCollection& collection, const std::string& id, std::vector<uint8_t> bytes) {
    // The return value is not looked at; the preset text shows up in the comparison if the lookup
    // writes nothing.
    std::string text = "(false)";
    collection.DecodeToPlainTextById(id, "", bytes.data(), static_cast<uint8_t>(bytes.size()), text);
    return text;
}

TEST(DatatypeCollectionTest, StandardMapIsAskedFirst) {
    DatatypeCollection standard;
    ASSERT_TRUE(standard.ReadFromXml(Collection(Datatype("D_Shared", "UIntegerT", "bitLength=\"16\"") +
                                                Datatype("D_Std", "BooleanT", ""))));
    DatatypeCollection device;
    ASSERT_TRUE(device.ReadFromXml(Collection(Datatype("D_Shared", "IntegerT", "bitLength=\"8\"") +
                                              Datatype("D_Own", "IntegerT", "bitLength=\"8\""))));

    // Not linked yet, so the device's signed 8-bit type answers and FF reads as -1.
    EXPECT_EQ(Decode(device, "D_Shared", {0xFF, 0xFF}), "-1");
    EXPECT_EQ(device.GetTypeCodeById("D_Std"), IoddType::kUnknown);

    device.SetStandardMap(&standard.GetOwnMap());
    // The same bytes now read as 16 bits without sign, which only the standard's entry can give.
    EXPECT_EQ(Decode(device, "D_Shared", {0xFF, 0xFF}), "65535");
    EXPECT_EQ(Decode(device, "D_Own", {0xFF}), "-1");
    EXPECT_EQ(device.GetTypeCodeById("D_Std"), IoddType::kBooleanT);
    EXPECT_EQ(device.GetTypeCodeById("D_Own"), IoddType::kIntegerT);
    // An id found in neither map is unknown, not an error.
    EXPECT_EQ(device.GetTypeCodeById("D_None"), IoddType::kUnknown);

    IsduItemInfo info;
    ASSERT_TRUE(device.GetSizeById("D_Shared", info));
    // The device's own entry would answer 8.
    EXPECT_EQ(info.bitLength, 16);
    uint8_t buffer[8] = {};
    uint8_t count = 0;
    ASSERT_TRUE(device.EncodeFromTextById("D_Shared", "", "-1", buffer, count));
    // Two bytes again point to the standard's 16-bit type; the own type would fill one. The high
    // byte comes first.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(buffer[0], 0x00);
    EXPECT_EQ(buffer[1], 0x01);
}

TEST(DatatypeCollectionTest, SingleValuesFallBackToTheOwnMap) {
    DatatypeCollection standard;
    standard.ReadFromXml(Collection(Datatype("D_Rec", "RecordT", "bitLength=\"8\"")));
    DatatypeCollection device;
    device.ReadFromXml(Collection(
        Datatype("D_Rec", "UIntegerT", "bitLength=\"8\"", "<SingleValue value=\"1\"><Name textId=\"T1\"/></SingleValue>")));
    device.SetStandardMap(&standard.GetOwnMap());
    SingleValueMap values;
    // The standard record answers false for its own id; the device's datatype is asked next.
    ASSERT_TRUE(device.GetSingleValuesById("D_Rec", "", values));
    EXPECT_EQ(values["1"].text, "T1");
    // With no entry in either map there is nothing left to ask.
    EXPECT_FALSE(device.GetSingleValuesById("D_None", "", values));
}

TEST(DatatypeCollectionTest, ReadingRules) {
    DatatypeCollection collection;
    // Of the five entries one remains. The second "D" replaces the first, the entries without a
    // type or with an unknown one are dropped, and an element with another name is passed over
    // although its type is valid.
    ASSERT_TRUE(collection.ReadFromXml(Collection(Datatype("D", "IntegerT", "bitLength=\"8\"") +
                                                  Datatype("D", "UIntegerT", "bitLength=\"8\"") +
                                                  "<Datatype id=\"D_NoType\"/>" + Datatype("D_Bad", "Unknown", "") +
                                                  "<Other id=\"D_Other\" xsi:type=\"BooleanT\"/>")));
    EXPECT_EQ(collection.GetOwnMap().size(), 1u);
    EXPECT_EQ(collection.GetTypeCodeById("D"), IoddType::kUIntegerT);
    EXPECT_FALSE(collection.ReadFromXml(ParseXml("<VariableCollection/>")));
    // A refused root element leaves the earlier content in place.
    EXPECT_EQ(collection.GetTypeCodeById("D"), IoddType::kUIntegerT);
    collection.Clear();
    EXPECT_EQ(collection.GetTypeCodeById("D"), IoddType::kUnknown);
}

TEST(DatatypeCollectionTest, LookUpsById) {
    DatatypeCollection collection;
    collection.ReadFromXml(Collection(Datatype(
        "D_Rec", "RecordT", "bitLength=\"16\"",
        "<RecordItem subindex=\"1\" bitOffset=\"8\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>"
        "<Name textId=\"TN_1\"/></RecordItem>"
        "<RecordItem subindex=\"2\" bitOffset=\"0\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/></RecordItem>")));
    // The preset entry proves that the list is replaced and not appended to.
    std::vector<std::string> subindexes{"old"};
    ASSERT_TRUE(collection.GetSubindexListById("D_Rec", subindexes));
    // Subindex 2 comes first although it is declared second.
    EXPECT_EQ(subindexes, (std::vector<std::string>{"2", "1"}));
    EXPECT_FALSE(collection.GetSubindexListById("D_None", subindexes));
    std::string name;
    ASSERT_TRUE(collection.GetItemNameTextIdById("D_Rec", "1", name));
    EXPECT_EQ(name, "TN_1");
    IsduItemInfo info;
    ASSERT_TRUE(collection.GetSubindexSizeById("D_Rec", "2", info));
    EXPECT_EQ(info.subindex, 2);
    const DatatypeManager* manager = nullptr;
    EXPECT_TRUE(collection.FindManager("D_Rec", manager));
    EXPECT_NE(manager, nullptr);
    std::string text;
    bool isTextId = false;
    // One byte is the item's own value, not the record: item 1 has bit offset 8 but reads 7 from
    // the first byte.
    const uint8_t byte = 7;
    ASSERT_TRUE(collection.DecodeToTextById("D_Rec", "1", &byte, 1, text, isTextId));
    EXPECT_EQ(text, "7");
}

TEST(DatatypeCollectionTest, RowsStartAtTheStartBit) {
    DatatypeCollection collection;
    collection.ReadFromXml(Collection(Datatype("D_U16", "UIntegerT", "bitLength=\"16\"")));
    const uint8_t bytes[] = {0xF0, 0x0F};
    std::vector<DatatypeValueRow> rows;
    ASSERT_TRUE(collection.AppendRowsById("D_U16", bytes, 2, 4, rows));
    ASSERT_EQ(rows.size(), 1u);
    // Starting at bit 4 of F0 0F leaves the twelve bits 0000 0000 1111. They fill the 16-bit value
    // from the top and the last four bits stay zero, which gives 00 F0, or 240.
    EXPECT_EQ(rows[0].valueText, "240");  // 0x00 0xF0
    EXPECT_FALSE(collection.AppendRowsById("D_None", bytes, 2, 4, rows));
    // A failed lookup leaves the rows already collected as they were.
    EXPECT_EQ(rows.size(), 1u);

    uint8_t destination[2] = {};
    // The same shift done directly: twelve bits are copied from bit 4 on to the start of the
    // destination, whose remaining bits keep their zeros.
    ASSERT_TRUE(DatatypeCollection::CopyBitField(destination, 16, bytes, 16, 4, 12));
    EXPECT_EQ(destination[0], 0x00);
    EXPECT_EQ(destination[1], 0xF0);
}

}  // namespace
