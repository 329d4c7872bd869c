/*
 * Runs a table of XML shapes through a device linked to an empty standard, so the answers come
 * from the device's own collections. The small string builders assemble the XML, and each Shape
 * pairs it with the expected size, subindexes and a list of Places to size, decode and encode.
 * SizeText turns a size answer into one line to compare, and the single test walks the table. Two
 * shapes refer to themselves and check that resolving a reference comes to an end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "VariableAccessFixture.h"
#include "iodd/variables/IoddVariableAccess.h"

// Variables whose record items or array elements name their datatype by DatatypeRef: each shape
// answers its sizes, subindexes and values through the facade, or refuses without looping.

namespace {

// The item types every record shape refers to.
const char* const kItemTypes = R"(
  <Datatype id="D_U12" xsi:type="UIntegerT" bitLength="12"/>
  <Datatype id="D_I16" xsi:type="IntegerT" bitLength="16"/>
  <Datatype id="D_Bit" xsi:type="BooleanT"/>
  <Datatype id="D_Two" xsi:type="StringT" fixedLength="2" encoding="UTF-8"/>
  <Datatype id="D_U8" xsi:type="UIntegerT" bitLength="8"/>)";

// A 56-bit record: the string in the low two octets, the boolean above it, the integer above that
// and the 12-bit number at the top.
std::string RecordItems() {
    // The items don't fill the record: the string takes bits 0 to 15, the boolean bit 16, the
    // integer bits 24 to 39 and the number bits 40 to 51 of 56.
    return R"(
    <RecordItem subindex="1" bitOffset="40"><DatatypeRef datatypeId="D_U12"/></RecordItem>
    <RecordItem subindex="2" bitOffset="24"><DatatypeRef datatypeId="D_I16"/></RecordItem>
    <RecordItem subindex="3" bitOffset="16"><DatatypeRef datatypeId="D_Bit"/></RecordItem>
    <RecordItem subindex="4" bitOffset="0"><DatatypeRef datatypeId="D_Two"/></RecordItem>)";
}

// The access text goes straight behind the last attribute of the start tag, so it must be empty or
// begin with a space.
std::string RecordDatatype(const std::string& id, const std::string& access) {
    return "<Datatype id=\"" + id + "\" xsi:type=\"RecordT\" bitLength=\"56\"" + access + ">" +
           RecordItems() + "</Datatype>";
}

// Each shape uses the same id and index, which is why the test can ask for "V_Shape" and 64
// throughout.
std::string Variable(const std::string& datatype) {
    return "<Variable id=\"V_Shape\" index=\"64\" accessRights=\"rw\">" + datatype + "</Variable>";
}

std::string ReferenceTo(const std::string& datatypeId) {
    return "<DatatypeRef datatypeId=\"" + datatypeId + "\"/>";
}

// The fields are read only for an answered query. The index isn't part of the line; the test
// compares it separately.
std::string SizeText(bool sized, const IsduItemInfo& info) {
    if (!sized) return "no size";
    return std::to_string(info.bitLength) + " bits, " + std::to_string(info.byteLength) +
           " bytes, subindex " + std::to_string(info.subindex) + ", offset " +
           std::to_string(info.bitOffset) + ", count " + std::to_string(info.count) +
           (info.isSubElement ? ", in the record" : "");
}

// One subindex with its expected answers; an empty subindex asks for the whole variable. The bytes
// serve both directions: decoding them must give the text, and where encoding is possible the text
// must give them back.
struct Place {
    std::string subindex;
    std::string size;            // "no size" when refused
    std::vector<uint8_t> bytes;  // the value alone
    std::string text;            // empty when decoding is refused
    // Arrays encode nothing; an array's plain text is always the whole array, so an element
    // alone decodes only through DecodeToText.
    enum { kItem, kWholeArray, kArrayElement } kind = kItem;
};

// The name is used for the trace only. The datatypes and the variable are read as the device's
// collections, and the remaining members are the expected answers.
struct Shape {
    const char* name;
    std::string datatypes;
    std::string variable;
    std::string wholeSize;
    std::vector<std::string> subindexes;
    std::vector<Place> places;
};

// Pass true for a record without subindex access. Its items can't be addressed alone, so the size
// gives the record's 7 bytes and subindex 0, while bits and offset still locate the item. Item 1
// reads "12 bits, 2 bytes, subindex 1, offset 40" with subindex access and "12 bits, 7 bytes,
// subindex 0, offset 40" plus "in the record" without it.
std::vector<Place> RecordPlaces(bool inRecord) {
    const auto size = [&](const std::string& bits, const std::string& bytes, int subindex, int offset) {
        return bits + " bits, " +
               (inRecord ? "7 bytes, subindex 0" : bytes + " bytes, subindex " + std::to_string(subindex)) +
               ", offset " + std::to_string(offset) + ", count 0" + (inRecord ? ", in the record" : "");
    };
    // An item's value fills whole octets, right-aligned with the high octet first: 4095 in 12 bits
    // is 0F FF, -2 in 16 bits is FF FE, and a true boolean is FF. These bytes are the same for
    // both kinds of record.
    return {
        {"1", size("12", "2", 1, 40), {0x0F, 0xFF}, "4095"},
        {"2", size("16", "2", 2, 24), {0xFF, 0xFE}, "-2"},
        {"3", size("1", "1", 3, 16), {0xFF}, "true"},
        {"4", size("16", "2", 4, 0), {'A', 'B'}, "AB"},
    };
}

// The table is built on the first call and kept until the program ends, so the reference stays
// valid for the caller.
const std::vector<Shape>& Shapes() {
    // Records list their subindexes downwards, arrays upwards. For a whole array the bits are
    // those of one element and the bytes those of all: 3 elements of 8 bits give "8 bits, 3
    // bytes". The self-naming record still has a size because its own bitLength of 16 states it,
    // and just its item is refused; the self-naming array needs its element's length and has none.
    // Both still list their subindexes, which depend on the items or the count alone.
    static const std::vector<Shape> shapes{
        {"record by reference, items by reference",
         std::string(kItemTypes) + RecordDatatype("D_Rec", ""),
         Variable(ReferenceTo("D_Rec")),
         "56 bits, 7 bytes, subindex 0, offset 0, count 0",
         {"4", "3", "2", "1"},
         RecordPlaces(false)},
        {"record by reference without subindex access",
         std::string(kItemTypes) + RecordDatatype("D_Rec", " subindexAccessSupported=\"false\""),
         Variable(ReferenceTo("D_Rec")),
         "56 bits, 7 bytes, subindex 0, offset 0, count 0",
         {"4", "3", "2", "1"},
         RecordPlaces(true)},
        {"inline record without subindex access, items by reference",
         kItemTypes,
         Variable("<Datatype xsi:type=\"RecordT\" bitLength=\"56\" subindexAccessSupported=\"false\">" +
                  RecordItems() + "</Datatype>"),
         "56 bits, 7 bytes, subindex 0, offset 0, count 0",
         {"4", "3", "2", "1"},
         RecordPlaces(true)},
        {"array by reference of a referenced element",
         std::string(kItemTypes) + "<Datatype id=\"D_Arr\" xsi:type=\"ArrayT\" count=\"3\">" +
             ReferenceTo("D_U8") + "</Datatype>",
         Variable(ReferenceTo("D_Arr")),
         "8 bits, 3 bytes, subindex 0, offset 0, count 3",
         {"1", "2", "3"},
         {{"", "8 bits, 3 bytes, subindex 0, offset 0, count 3", {1, 2, 3}, "1,2,3", Place::kWholeArray},
          {"2", "8 bits, 1 bytes, subindex 2, offset 16, count 3", {7}, "7", Place::kArrayElement}}},
        {"inline array of a referenced element",
         kItemTypes,
         Variable("<Datatype xsi:type=\"ArrayT\" count=\"3\">" + ReferenceTo("D_U8") + "</Datatype>"),
         "8 bits, 3 bytes, subindex 0, offset 0, count 3",
         {"1", "2", "3"},
         {{"", "8 bits, 3 bytes, subindex 0, offset 0, count 3", {1, 2, 3}, "1,2,3", Place::kWholeArray},
          {"3", "8 bits, 1 bytes, subindex 3, offset 24, count 3", {9}, "9", Place::kArrayElement}}},
        {"record whose item names the record itself",
         "<Datatype id=\"D_Self\" xsi:type=\"RecordT\" bitLength=\"16\">"
         "<RecordItem subindex=\"1\" bitOffset=\"0\">" +
             ReferenceTo("D_Self") + "</RecordItem></Datatype>",
         Variable(ReferenceTo("D_Self")),
         "16 bits, 2 bytes, subindex 0, offset 0, count 0",
         {"1"},
         {{"1", "no size", {0x12, 0x34}, ""}}},
        {"array whose element names the array itself",
         "<Datatype id=\"D_Self\" xsi:type=\"ArrayT\" count=\"2\">" + ReferenceTo("D_Self") + "</Datatype>",
         Variable(ReferenceTo("D_Self")),
         "no size",
         {"1", "2"},
         {{"1", "no size", {0x12}, ""}}},
    };
    return shapes;
}

TEST(ReferencedItemsTest, EachShapeAnswersItsSizesSubindexesAndValuesOrRefusesCleanly) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        // The first two arguments are the standard's collections, left empty here; the device's
        // variables and datatypes follow.
        LinkedFacades facades("", "", shape.variable, shape.datatypes);
        const IoddVariableAccess& access = facades.device;
        IsduItemInfo whole;
        const bool sized = access.GetSize("V_Shape", whole);
        EXPECT_EQ(SizeText(sized, whole), shape.wholeSize);
        // With a refused size the index is compared with itself, so 64 is demanded only where a
        // size was given.
        EXPECT_EQ(whole.index, sized ? 64 : whole.index);
        std::vector<std::string> subindexes;
        ASSERT_TRUE(access.GetSubindexList("V_Shape", subindexes));
        EXPECT_EQ(subindexes, shape.subindexes);
        for (const Place& place : shape.places) {
            SCOPED_TRACE("subindex " + place.subindex);
            IsduItemInfo size;
            const bool placeSized = place.subindex.empty()
                                        ? access.GetSize("V_Shape", size)
                                        : access.GetSubindexSize("V_Shape", place.subindex, size);
            EXPECT_EQ(SizeText(placeSized, size), place.size);
            const auto count = static_cast<uint8_t>(place.bytes.size());
            std::string plain;
            std::string text;
            bool isTextId = false;
            // An empty expected text stands for a refusal, so the table can't describe a value
            // that decodes successfully to an empty text.
            EXPECT_EQ(access.DecodeToPlainText("V_Shape", place.subindex, place.bytes.data(), count, plain),
                      !place.text.empty());
            EXPECT_EQ(
                access.DecodeToText("V_Shape", place.subindex, place.bytes.data(), count, text, isTextId),
                !place.text.empty());
            // For a single array element DecodeToPlainText must still succeed, as checked above;
            // only its text is left uncompared.
            if (place.kind != Place::kArrayElement) {
                EXPECT_EQ(plain, place.text);
            }
            // This holds for refusals too: the output text must then still be empty.
            EXPECT_EQ(text, place.text);
            std::vector<uint8_t> buffer(16, 0);
            uint8_t written = 0;
            const bool encoded =
                access.EncodeFromText("V_Shape", place.subindex, place.text, buffer, written);
            // Items and array elements are written by their own datatype; a whole array is not.
            EXPECT_EQ(encoded,
                      (place.kind == Place::kItem || place.kind == Place::kArrayElement) && !place.text.empty());
            // The buffer is longer than any value in the table, so only the octets reported as
            // written are compared. For "4095" these are the two octets 0F FF.
            if (encoded) {
                EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + written), place.bytes);
            }
        }
    }
}

}  // namespace
