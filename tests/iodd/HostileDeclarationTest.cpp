/*
 * Declares datatypes whose sizes do not match the bytes or buffer handed over and checks that
 * decoding and encoding stay inside them. Each case goes through MakeDatatype as XML and then
 * works on a heap buffer from Exact, so an access outside it is seen when the address sanitizer is
 * on. The decoding tests mainly require the calls to end with bounded output, while the encoding
 * test also fixes which cases must be refused.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DatatypeFixture.h"
#include "XmlFixture.h"
#include "iodd/datatypes/DatatypeCollection.h"

namespace {

// Heap buffers of exactly the stated size, so that the address sanitizer sees any access
// beyond them.
std::unique_ptr<uint8_t[]> Exact(size_t size, uint8_t fill) {
    // A size of 0 still gets one filled byte, while the callers go on stating a length of 0.
    auto bytes = std::make_unique<uint8_t[]>(size == 0 ? 1 : size);
    std::fill_n(bytes.get(), size == 0 ? 1 : size, fill);
    return bytes;
}

std::string Item(const std::string& subindex, const std::string& bitOffset, const std::string& datatype) {
    return "<RecordItem subindex=\"" + subindex + "\" bitOffset=\"" + bitOffset + "\">" + datatype + "</RecordItem>";
}

struct DecodeCase {
    const char* type;
    std::string attributes;
    std::string children;
    const char* subindex;
    uint8_t byteCount;
};

// Most cases declare more than they are given, such as a 64-bit integer, which needs eight bytes,
// with only one byte present. Others use negative or huge counts, lengths and offsets.
TEST(HostileDeclarationTest, DecodersReadNothingBeyondTheGivenBytes) {
    const DecodeCase cases[] = {
        {"IntegerT", "bitLength=\"64\"", "", "", 1},
        {"UIntegerT", "bitLength=\"32\"", "", "", 2},
        {"UIntegerT", "bitLength=\"64\"", "", "", 0},
        {"Float32T", "", "", "", 1},
        {"TimeT", "", "", "", 2},
        {"TimeSpanT", "", "", "", 3},
        {"BooleanT", "", "", "", 0},
        {"OctetStringT", "fixedLength=\"200\"", "", "", 2},
        {"StringT", "fixedLength=\"5000\"", "", "", 3},
        {"StringT", "fixedLength=\"5000\" encoding=\"UTF-8\"", "", "", 3},
        {"StringT", "fixedLength=\"-1\"", "", "", 255},
        {"ArrayT", "count=\"100000\"", SimpleElement("UIntegerT", "bitLength=\"32\""), "0", 4},
        {"ArrayT", "count=\"-3\"", SimpleElement("UIntegerT", "bitLength=\"32\""), "0", 4},
        {"ArrayT", "count=\"4\"", SimpleElement("StringT", "fixedLength=\"255\""), "0", 2},
        {"ArrayT", "count=\"4\"", SimpleElement("UIntegerT", "bitLength=\"64\""), "3", 1},
        {"ArrayT", "count=\"4\"", SimpleElement("IntegerT", "bitLength=\"100\""), "0", 1},
        {"ArrayT", "count=\"300\"", SimpleElement("BooleanT"), "0", 2},
        {"RecordT", "bitLength=\"65535\"",
         Item("1", "0", SimpleElement("UIntegerT", "bitLength=\"8\"")) +
             Item("2", "60000", SimpleElement("UIntegerT", "bitLength=\"64\"")),
         "", 2},
        {"RecordT", "bitLength=\"16\"", Item("1", "0", SimpleElement("StringT", "fixedLength=\"200\"")), "", 2},
        {"RecordT", "bitLength=\"16\"", Item("1", "0", SimpleElement("OctetStringT", "fixedLength=\"255\"")), "", 2},
        {"RecordT", "bitLength=\"-8\"", Item("1", "0", SimpleElement("BooleanT")), "", 1},
        {"RecordT", "bitLength=\"8\"", Item("1", "4294967296", SimpleElement("BooleanT")), "", 1},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.attributes + " " + c.children + " count " +
                     std::to_string(c.byteCount));
        auto datatype = MakeDatatype(c.type, c.attributes, c.children);
        // The declaration itself must be accepted, or the decoders below would have nothing to
        // work with.
        ASSERT_TRUE(datatype->HasDatatype());
        // In UTF-8 the byte 0xE6 opens a three-byte sequence, so the last byte given announces two
        // more that are not there.
        const auto bytes = Exact(c.byteCount, 0xE6);
        std::string text;
        bool isTextId = false;
        bool isRef = false;
        datatype->DecodeToText(c.subindex, bytes.get(), c.byteCount, text, isTextId, isRef);
        // Asks for subindex 1 in every case, also for simple types that have no items.
        datatype->DecodeToText("1", bytes.get(), c.byteCount, text, isTextId, isRef);
        datatype->DecodeToPlainText(c.subindex, bytes.get(), c.byteCount, text, isRef);
        std::vector<DatatypeValueRow> rows;
        datatype->AppendRows(bytes.get(), c.byteCount, rows);
        // No case may give more rows than 300, the count of the boolean array, so the array
        // declared with 100000 elements has to be cut. The text limit is 255 * 12 = 3060
        // characters.
        EXPECT_LE(rows.size(), 300u);
        EXPECT_LE(text.size(), 255u * 12);
    }
}

struct EncodeCase {
    const char* type;
    std::string attributes;
    std::string children;
    const char* subindex;
    size_t bufferSize;
    // The expected result of EncodeFromText: true when the declared size fits the buffer.
    bool answer;
};

TEST(HostileDeclarationTest, EncodersWriteNothingBeyondTheGivenBuffer) {
    const EncodeCase cases[] = {
        {"StringT", "fixedLength=\"200\"", "", "", 8, false},
        {"StringT", "fixedLength=\"100000\"", "", "", 232, false},
        {"StringT", "fixedLength=\"20\"", "", "", 20, true},
        {"IntegerT", "bitLength=\"64\"", "", "", 4, false},
        {"UIntegerT", "bitLength=\"16\"", "", "", 1, false},
        {"UIntegerT", "bitLength=\"16\"", "", "", 2, true},
        {"Float32T", "", "", "", 3, false},
        {"BooleanT", "", "", "", 0, false},
        {"BooleanT", "", "", "", 1, true},
        {"RecordT", "bitLength=\"16\"", Item("1", "0", SimpleElement("StringT", "fixedLength=\"20\"")), "1", 10, false},
        {"RecordT", "bitLength=\"16\"", Item("1", "0", SimpleElement("IntegerT", "bitLength=\"8\"")), "1", 1, true},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.attributes + " buffer " + std::to_string(c.bufferSize));
        auto datatype = MakeDatatype(c.type, c.attributes, c.children);
        auto buffer = Exact(c.bufferSize, 0xEE);
        // An empty buffer is passed as a null span, so the encoder must look at the size before it
        // touches the data.
        std::span<uint8_t> span(c.bufferSize == 0 ? nullptr : buffer.get(), c.bufferSize);
        uint8_t count = 0;
        std::string ref;
        bool isRef = false;
        // The text has 20 characters, which just fills the string of length 20. The numeric cases
        // are about room only: the 16-bit integer must answer although the number is far above
        // 65535.
        EXPECT_EQ(datatype->EncodeFromText(c.subindex, "12345678901234567890", span, count, ref, isRef), c.answer);
        if (c.answer) {
            EXPECT_LE(count, c.bufferSize);
        } else {
            // A refusal must leave no partial result: the count is 0 and each byte still holds the
            // fill value 0xEE.
            EXPECT_EQ(count, 0);
            for (size_t i = 0; i < c.bufferSize; ++i) EXPECT_EQ(buffer[i], 0xEE);
        }
    }
}

TEST(HostileDeclarationTest, RowsByIdStayInsideTheProcessDataImage) {
    DatatypeCollection collection;
    // The record spans 2040 bits, which is 255 bytes. Its second item starts at bit 2000 and takes
    // 5 * 8 = 40 bits, so it ends exactly at the record's end.
    ASSERT_TRUE(collection.ReadFromXml(ParseXml(
        "<DatatypeCollection xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<Datatype id=\"D_Big\" xsi:type=\"RecordT\" bitLength=\"2040\">" +
        Item("1", "0", SimpleElement("UIntegerT", "bitLength=\"64\"")) +
        Item("2", "2000", SimpleElement("StringT", "fixedLength=\"5\"")) + "</Datatype></DatatypeCollection>")));
    const auto bytes = Exact(255, 0xFF);
    std::vector<DatatypeValueRow> rows;
    EXPECT_TRUE(collection.AppendRowsById("D_Big", bytes.get(), 255, 3, rows));
    EXPECT_TRUE(collection.AppendRowsById("D_Big", bytes.get(), 10, 4000, rows));
    EXPECT_TRUE(collection.AppendRowsById("D_Big", bytes.get(), 20, 5, rows));
    // Rows are appended, not replaced: two items in three calls make six, also where the stated
    // image is too short for them.
    EXPECT_EQ(rows.size(), 6u);
}

}  // namespace
