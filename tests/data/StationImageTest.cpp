/*
 * Exercises StationImage, which takes station replies as DataBlocks through StoreData and hands
 * its areas back through GetData. The helpers pack test values into the byte layout of each reply,
 * and a block's offset and selector fields change meaning with its kind: record size, output
 * length, first record or record count. Process data depends on earlier calls, since the unit
 * order decides which slices are reversed and SetTotals decides which lengths are accepted.
 * Refused stores are followed in several tests by a read showing that the earlier contents
 * survived.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/StationImage.h"

namespace {

struct UnitRecord {
    uint8_t position;
    uint32_t word;
};

// Packs each record by hand into five bytes, since the struct itself may hold padding between its
// members. The word goes out in the machine's own byte order: on a little-endian one {1,
// 0x2B080100} becomes 01 00 01 08 2B.
std::vector<uint8_t> UnitOrder(const std::vector<UnitRecord>& units) {
    std::vector<uint8_t> bytes;
    for (const UnitRecord& unit : units) {
        bytes.push_back(unit.position);
        const auto* word = reinterpret_cast<const uint8_t*>(&unit.word);
        bytes.insert(bytes.end(), word, word + 4);
    }
    return bytes;
}

// The record size travels in the block's offset field. The byte buffer ends with this call, so
// nothing read later may depend on it.
bool StoreUnitOrder(StationImage& image, std::vector<UnitRecord> units) {
    std::vector<uint8_t> bytes = UnitOrder(units);
    return image.StoreData(DataBlock(bytes.data(), static_cast<uint16_t>(bytes.size()), kStoreUnitOrder, 0,
                                     StationImage::kUnitOrderRecordSize, 0));
}

bool StoreSwitchWord(StationImage& image, std::vector<uint8_t> bytes) {
    return image.StoreData(
        DataBlock(bytes.data(), static_cast<uint16_t>(bytes.size()), kStoreSwitchWord, 0, 0, 0));
}

// Before a unit order the count is -1, so the loop does not run and the list is empty. Tests that
// must tell unknown from empty therefore ask for the count themselves.
std::vector<uint32_t> UnitWords(const StationImage& image) {
    const UnitIdWord* words = nullptr;
    int32_t count = 0;
    image.GetUnitWords(&words, &count);
    std::vector<uint32_t> list;
    for (int32_t i = 0; i < count; ++i) list.push_back(words[i].dwWord);
    return list;
}

// The length works both ways: it goes in as the number of bytes wanted and comes back as the
// number available. The pointer goes in null, so one that comes back was set by GetData.
DataBlock Read(StationImage& image, int32_t kind, uint16_t length, int32_t mode = 0, uint16_t offset = 0) {
    DataBlock block(nullptr, length, kind, mode, offset, 0);
    image.GetData(&block);
    return block;
}

// Error-log records whose first byte is their record number.
std::vector<uint8_t> LogPage(uint32_t first, uint32_t records) {
    // The 0xEE filler keeps the other 15 bytes of a record from passing for a record number.
    std::vector<uint8_t> bytes(records * StationImage::kErrorLogRecordSize, 0xEE);
    for (uint32_t i = 0; i < records; ++i) bytes[i * 16] = static_cast<uint8_t>(first + i);
    return bytes;
}

// The first record number goes in the offset field and the record count in the selector, apart
// from the page's byte length, so a test can make the two disagree.
bool StoreLogPage(StationImage& image, uint16_t first, std::vector<uint8_t> page, int32_t records) {
    return image.StoreData(
        DataBlock(page.data(), static_cast<uint16_t>(page.size()), kStoreErrorLog, 0, first, records));
}

TEST(StationImageTest, BeforeAnyReplyUnitCountIsUnknownAndReadsAnswerNothingStored) {
    StationImage image;
    EXPECT_EQ(UnitWords(image).size(), 0u);
    const UnitIdWord* words = nullptr;
    int32_t count = 0;
    image.GetUnitWords(&words, &count);
    EXPECT_EQ(count, -1);

    // The word list answers its full 18 x 4 = 72 bytes as zeros while the count is unknown, unlike
    // the log and the input image, which answer length 0.
    const DataBlock list = Read(image, kStationUnitWords, 72);
    ASSERT_NE(list.pData, nullptr);
    ASSERT_EQ(list.wLength, 72);
    EXPECT_EQ(std::vector<uint8_t>(list.pData, list.pData + 72), std::vector<uint8_t>(72, 0));
    EXPECT_EQ(Read(image, kStationErrorLog, 4080).wLength, 0);
    EXPECT_EQ(Read(image, kStationInputImage, 100).wLength, 0);
}

TEST(StationImageTest, UnitOrderStoresWordsAtTheirPositions) {
    StationImage image;
    ASSERT_TRUE(StoreUnitOrder(image, {{0, 0x07000000}, {1, 0x2B080100}, {2, 0x51080400}}));
    EXPECT_EQ(UnitWords(image), (std::vector<uint32_t>{0x07000000, 0x2B080100, 0x51080400}));
    EXPECT_EQ(image.GetUnitPosition(1), 1);
    // An index past the list answers 0, which is also a valid position, so 0 alone does not prove
    // that a unit is there.
    EXPECT_EQ(image.GetUnitPosition(3), 0);
    EXPECT_EQ(image.GetUnitPosition(200), 0);
    // Once the count is known, the read is clipped to it: 3 words x 4 bytes.
    EXPECT_EQ(Read(image, kStationUnitWords, 72).wLength, 12);
}

TEST(StationImageTest, UnitOrderWhosePositionsDoNotRunFromZeroKeepsTheWordsInReportOrder) {
    StationImage image;
    // Positions 3, 5 and 4 cannot index a list of three, so the words take indexes 0 to 2 and the
    // reported positions are kept beside them.
    ASSERT_TRUE(StoreUnitOrder(image, {{3, 0x07000000}, {5, 0x2B080100}, {4, 0x51080400}}));
    EXPECT_EQ(UnitWords(image), (std::vector<uint32_t>{0x07000000, 0x2B080100, 0x51080400}));
    EXPECT_EQ(image.GetUnitPosition(0), 3);
    EXPECT_EQ(image.GetUnitPosition(1), 5);
    EXPECT_EQ(image.GetUnitPosition(2), 4);
    const DataBlock list = Read(image, kStationUnitWords, 72);
    ASSERT_EQ(list.wLength, 12);
    uint32_t first = 0;
    std::memcpy(&first, list.pData, sizeof(first));
    EXPECT_EQ(first, 0x07000000u);
}

TEST(StationImageTest, ShorterUnitOrderLeavesNoWordOfTheEarlierOne) {
    StationImage image;
    ASSERT_TRUE(StoreUnitOrder(image, {{0, 0x07000000}, {1, 0x2B080100}, {2, 0x51080400}}));
    ASSERT_TRUE(StoreUnitOrder(image, {{0, 0x07010000}}));
    EXPECT_EQ(UnitWords(image), (std::vector<uint32_t>{0x07010000}));
    const UnitIdWord* words = nullptr;
    // The count pointer may be null. Reading words[1], past the new count of one, shows that the
    // old word was zeroed and not merely hidden by the count.
    image.GetUnitWords(&words, nullptr);
    EXPECT_EQ(words[1].dwWord, 0u);
    EXPECT_EQ(image.GetUnitPosition(1), 0);
}

TEST(StationImageTest, AtMostEighteenUnitsAndANineteenthIsRefused) {
    std::vector<UnitRecord> units;
    for (uint8_t i = 0; i < 18; ++i) units.push_back({i, 0x2B080100u + i});

    StationImage image;
    ASSERT_TRUE(StoreUnitOrder(image, units));
    EXPECT_EQ(UnitWords(image).size(), 18u);

    std::vector<UnitRecord> nineteen = units;
    // Position 0 is valid in itself, so it is the number of records that gets this order refused.
    nineteen.push_back({0, 0x2C080200});
    StationImage refused;
    ASSERT_TRUE(StoreUnitOrder(refused, {{0, 0x07000000}}));
    EXPECT_FALSE(StoreUnitOrder(refused, nineteen));
    EXPECT_EQ(UnitWords(refused), (std::vector<uint32_t>{0x07000000}));
}

TEST(StationImageTest, UnitOrderWithAPositionBeyondTheListIsRefusedWhole) {
    StationImage image;
    // The last valid position is 17. The first record is good, yet its word must not be stored
    // either, which the checks on the count and words[0] show.
    EXPECT_FALSE(StoreUnitOrder(image, {{0, 0x07000000}, {18, 0x2B080100}}));
    const UnitIdWord* words = nullptr;
    int32_t count = 0;
    image.GetUnitWords(&words, &count);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(words[0].dwWord, 0u);
}

TEST(StationImageTest, UnitOrderWithARecordSizeTooSmallForAWordIsRefused) {
    StationImage image;
    std::vector<uint8_t> bytes = UnitOrder({{0, 0x07000000}});
    // A record needs one position byte and four word bytes, so even 4 is one byte short.
    for (uint16_t recordSize : {0, 1, 4}) {
        EXPECT_FALSE(image.StoreData(DataBlock(bytes.data(), 5, kStoreUnitOrder, 0, recordSize, 0)));
    }
}

TEST(StationImageTest, TruncateOnlyLowersTheUnitCount) {
    StationImage image;
    ASSERT_TRUE(StoreUnitOrder(image, {{0, 0x07000000}, {1, 0x2B080100}, {2, 0x51080400}}));
    // 5 is above the count of 3 and must not raise it, which would expose words that no reply
    // delivered.
    image.TruncateUnitCount(5);
    EXPECT_EQ(UnitWords(image).size(), 3u);
    image.TruncateUnitCount(2);
    EXPECT_EQ(UnitWords(image).size(), 2u);
}

TEST(StationImageTest, SwitchWordAdjustsTheInputSizeOfEveryTerminalWord) {
    struct Case {
        const char* name;
        uint32_t word;
        uint32_t adjusted;
    };
    // Only bits 8 to 15, the input size, differ between word and adjusted: 0x07050502 becomes
    // 0x07050102 and keeps its output size of 02. The new size depends on the kind of terminal and
    // may be larger or smaller than the reported one.
    const Case cases[] = {
        {"PROFINET", 0x07060000, 0x07060200},        {"WebAPI", 0x07070301, 0x07070201},
        {"OPC UA", 0x07080300, 0x07080000},          {"EtherCAT", 0x07000000, 0x07000100},
        {"CC-Link", 0x07050502, 0x07050102},         {"digital untouched", 0x2B080100, 0x2B080100},
        {"valve untouched", 0x6C000002, 0x6C000002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StationImage on;
        // Only the top bit of the first byte matters: 0x80 alone turns the adjustment on, while
        // 0x7F followed by all ones leaves it off. The switch word is stored ahead of the unit
        // order here.
        ASSERT_TRUE(StoreSwitchWord(on, {0x80, 0, 0, 0}));
        ASSERT_TRUE(StoreUnitOrder(on, {{0, c.word}}));
        EXPECT_EQ(UnitWords(on), std::vector<uint32_t>{c.adjusted});

        StationImage off;
        ASSERT_TRUE(StoreSwitchWord(off, {0x7F, 0xFF, 0xFF, 0xFF}));
        ASSERT_TRUE(StoreUnitOrder(off, {{0, c.word}}));
        EXPECT_EQ(UnitWords(off), std::vector<uint32_t>{c.word});
    }
}

TEST(StationImageTest, SwitchWordReadAndItsLimits) {
    StationImage image;
    // The switch word holds four bytes, so a fifth gets the whole store refused.
    EXPECT_FALSE(StoreSwitchWord(image, {1, 2, 3, 4, 5}));
    ASSERT_TRUE(StoreSwitchWord(image, {0x81, 0x02, 0x03, 0x04}));
    const DataBlock two = Read(image, kStationSwitchWord, 2);
    ASSERT_EQ(two.wLength, 2);
    EXPECT_EQ(two.pData[0], 0x81);
    EXPECT_EQ(Read(image, kStationSwitchWord, 100).wLength, 4);
    // A short switch word fills only its own bytes.
    ASSERT_TRUE(StoreSwitchWord(image, {0x80}));
    // The earlier 02 03 04 are gone: bytes that a short store does not supply read as zero and do
    // not keep their old values.
    const DataBlock all = Read(image, kStationSwitchWord, 4);
    EXPECT_EQ(std::vector<uint8_t>(all.pData, all.pData + 4), (std::vector<uint8_t>{0x80, 0, 0, 0}));
}

class StationProcessDataTest : public testing::Test {
protected:
    // A reply carries all output bytes first and the input bytes after them; the offset field
    // tells where the outputs end.
    bool StoreProcessData(std::vector<uint8_t> data, uint16_t outputLength) {
        return image.StoreData(DataBlock(data.data(), static_cast<uint16_t>(data.size()), kStoreProcessData,
                                         0, outputLength, 0));
    }
    std::vector<uint8_t> Image(int32_t kind) {
        const DataBlock block = Read(image, kind, 512);
        return std::vector<uint8_t>(block.pData, block.pData + block.wLength);
    }

    StationImage image;
};

TEST_F(StationProcessDataTest, BitUnitSlicesAreStoredInReversedByteOrder) {
    // An 8-point and a 16-point digital input unit, then an analog unit whose bytes stay as they are.
    ASSERT_TRUE(StoreUnitOrder(image, {{0, 0x2B080100}, {1, 0x2C080200}, {2, 0x51080202}}));
    // The totals are inputs, then outputs, and must be set before the store. The words' low two
    // bytes give each unit's sizes: inputs 1 + 2 + 2 = 5, outputs 0 + 0 + 2 = 2.
    image.SetTotals(5, 2);
    // After the outputs 01 02 the inputs split into A1, B1 B2 and C1 C2. Only the 16-point unit's
    // slice changes visibly, since reversing a single byte has no effect and the analog unit is
    // left alone.
    ASSERT_TRUE(StoreProcessData({0x01, 0x02, 0xA1, 0xB1, 0xB2, 0xC1, 0xC2}, 2));
    EXPECT_EQ(Image(kStationInputImage), (std::vector<uint8_t>{0xA1, 0xB2, 0xB1, 0xC1, 0xC2}));
    EXPECT_EQ(Image(kStationOutputImage), (std::vector<uint8_t>{0x01, 0x02}));
}

TEST_F(StationProcessDataTest, OutputSlicesOfValveUnitsAreReversedToo) {
    ASSERT_TRUE(StoreUnitOrder(image, {{0, 0x07000000}, {1, 0x6C000002}, {2, 0x2B180101}}));
    image.SetTotals(1, 3);
    // The valve unit owns outputs 11 12 and the last unit owns 21, so the reversal stays within a
    // slice and never runs across two units.
    ASSERT_TRUE(StoreProcessData({0x11, 0x12, 0x21, 0x31}, 3));
    EXPECT_EQ(Image(kStationOutputImage), (std::vector<uint8_t>{0x12, 0x11, 0x21}));
    EXPECT_EQ(Image(kStationInputImage), (std::vector<uint8_t>{0x31}));
}

TEST_F(StationProcessDataTest, PartsThatDoNotMatchTheTotalsAreRefusedWithTheLogLine) {
    ASSERT_TRUE(StoreUnitOrder(image, {{0, 0x51080402}}));
    image.SetTotals(4, 2);
    ASSERT_TRUE(StoreProcessData({1, 2, 3, 4, 5, 6}, 2));
    const std::vector<uint8_t> before = Image(kStationInputImage);

    // The totals ask for 2 outputs and 4 inputs. With 3 outputs only 3 inputs remain, and 7 is
    // more than the whole six-byte reply, so the remainder must not be computed as if it were
    // positive.
    for (uint16_t outputLength : {3, 7}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(StoreProcessData({9, 9, 9, 9, 9, 9}, outputLength));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "  FATAL : プロセスデータサイズ不一致\r\n");
    }
    EXPECT_EQ(Image(kStationInputImage), before);
    EXPECT_EQ(before, (std::vector<uint8_t>{3, 4, 5, 6}));
}

TEST_F(StationProcessDataTest, EveryNonEmptyReplyIsRefusedBeforeTheTotalsAreSet) {
    testing::internal::CaptureStderr();
    // One output and one input cannot match totals that were never set.
    EXPECT_FALSE(StoreProcessData({1, 2}, 1));
    // Ends the capture and drops the text, which keeps the expected log line out of the test's
    // output.
    testing::internal::GetCapturedStderr();
}

TEST_F(StationProcessDataTest, ReadsAreClippedToTheTotalsAndOffsetReadsReportWhatRemains) {
    // The input size 0x14 is the 20 bytes given to SetTotals.
    ASSERT_TRUE(StoreUnitOrder(image, {{0, 0x51081400}}));
    image.SetTotals(20, 0);
    std::vector<uint8_t> input(20);
    for (uint8_t i = 0; i < 20; ++i) input[i] = i;
    ASSERT_TRUE(StoreProcessData(input, 0));

    EXPECT_EQ(Read(image, kStationInputImage, 3000).wLength, 20);
    EXPECT_EQ(Read(image, kStationInputImage, 7).wLength, 7);
    // From offset 10 the image has 20 - 10 = 10 bytes left, however many were asked for.
    const DataBlock shifted = Read(image, kStationInputImage, 3000, DataBlock::kModeOffset, 10);
    ASSERT_NE(shifted.pData, nullptr);
    EXPECT_EQ(shifted.pData[0], 10);
    EXPECT_EQ(shifted.wLength, 10);
    EXPECT_EQ(Read(image, kStationInputImage, 4, DataBlock::kModeOffset, 10).wLength, 4);
    // The offset applies in mode 2 only.
    EXPECT_EQ(Read(image, kStationInputImage, 3000, DataBlock::kModePlain, 10).pData[0], 0);
    // Offset 21 lies past the 20 bytes, so the answer is a null pointer with length 0 and not a
    // wrapped-around remainder.
    const DataBlock beyond = Read(image, kStationInputImage, 10, DataBlock::kModeOffset, 21);
    EXPECT_EQ(beyond.pData, nullptr);
    EXPECT_EQ(beyond.wLength, 0);
}

TEST(StationImageTest, ErrorLogPagesRebuildTheLog) {
    StationImage image;
    ASSERT_TRUE(StoreLogPage(image, 0, LogPage(0, 32), 32));
    // The second page continues where the first ended, giving 32 + 5 = 37 records.
    ASSERT_TRUE(StoreLogPage(image, 32, LogPage(32, 5), 5));
    DataBlock log = Read(image, kStationErrorLog, 4080);
    ASSERT_EQ(log.wLength, 37 * 16);
    EXPECT_EQ(log.pData[0], 0);
    EXPECT_EQ(log.pData[31 * 16], 31);
    EXPECT_EQ(log.pData[36 * 16], 36);

    // A page that does not start at 0 keeps the records before it and drops those after it.
    ASSERT_TRUE(StoreLogPage(image, 2, LogPage(100, 1), 1));
    log = Read(image, kStationErrorLog, 4080);
    ASSERT_EQ(log.wLength, 3 * 16);
    EXPECT_EQ(log.pData[16], 1);
    EXPECT_EQ(log.pData[32], 100);
    EXPECT_EQ(log.pData[37 * 16], 0);

    // An empty page at record 0 means that the log itself is empty.
    ASSERT_TRUE(StoreLogPage(image, 0, {}, 0));
    EXPECT_EQ(Read(image, kStationErrorLog, 4080).wLength, 0);
}

TEST(StationImageTest, EmptyErrorLogPageAfterTheFirstChangesNothing) {
    StationImage image;
    ASSERT_TRUE(StoreLogPage(image, 0, LogPage(0, 4), 4));
    // Unlike a page with records, an empty one at record 4 does not move the end of the log, so 4
    // x 16 = 64 bytes remain.
    EXPECT_TRUE(StoreLogPage(image, 4, {}, 0));
    EXPECT_EQ(Read(image, kStationErrorLog, 4080).wLength, 64);
}

TEST(StationImageTest, ErrorLogPagesThatDoNotFitAreRefused) {
    StationImage image;
    ASSERT_TRUE(StoreLogPage(image, 0, LogPage(0, 2), 2));
    // 17 bytes are not one whole 16-byte record.
    EXPECT_FALSE(StoreLogPage(image, 0, std::vector<uint8_t>(17), 1));
    EXPECT_FALSE(StoreLogPage(image, 0, LogPage(0, 256), 256));
    // The log holds 255 records (4080 / 16). 250 + 6 would end at 256 and is refused, while 250 +
    // 5 just fits.
    EXPECT_FALSE(StoreLogPage(image, 250, LogPage(250, 6), 6));
    EXPECT_TRUE(StoreLogPage(image, 250, LogPage(250, 5), 5));
    // The length follows the end of the last page, even though records 2 to 249 were not
    // delivered.
    EXPECT_EQ(Read(image, kStationErrorLog, 4080).wLength, 4080);
    // The page carries 255 records but claims 300; the claimed count must not be believed.
    EXPECT_FALSE(StoreLogPage(image, 0, LogPage(0, 255), 300));
    EXPECT_EQ(Read(image, kStationErrorLog, 4080).wLength, 4080);
}

TEST(StationImageTest, ErrorLogReadIsClippedToTheRecordsHeldAndToTheRequest) {
    StationImage image;
    ASSERT_TRUE(StoreLogPage(image, 0, LogPage(0, 3), 3));
    // Clipping works in bytes, so a read may end inside a record.
    EXPECT_EQ(Read(image, kStationErrorLog, 20).wLength, 20);
    // The read offset counts bytes, whereas a stored page counts records: 16 skips record 0 and
    // leaves 48 - 16 = 32 bytes.
    const DataBlock second = Read(image, kStationErrorLog, 4080, DataBlock::kModeOffset, 16);
    EXPECT_EQ(second.wLength, 32);
    EXPECT_EQ(second.pData[0], 1);
}

TEST(StationImageTest, FixedSizeStoresAndTheirReads) {
    StationImage image;
    std::vector<uint8_t> readOnly(256);
    for (size_t i = 0; i < readOnly.size(); ++i) readOnly[i] = static_cast<uint8_t>(i);
    // This area takes exactly 256 bytes; one fewer is refused, not stored in part.
    EXPECT_FALSE(image.StoreData(DataBlock(readOnly.data(), 255, kStoreReadOnlyData, 0, 0, 0)));
    EXPECT_EQ(Read(image, kStationReadOnlyData, 300).pData[255], 0);
    ASSERT_TRUE(image.StoreData(DataBlock(readOnly.data(), 256, kStoreReadOnlyData, 0, 0, 0)));
    const DataBlock read = Read(image, kStationReadOnlyData, 300);
    EXPECT_EQ(read.wLength, 256);
    EXPECT_EQ(read.pData[255], 255);
    const DataBlock tail = Read(image, kStationReadOnlyData, 300, DataBlock::kModeOffset, 254);
    EXPECT_EQ(tail.wLength, 2);
    EXPECT_EQ(tail.pData[0], 254);

    EXPECT_FALSE(image.StoreData(DataBlock(readOnly.data(), 15, kStoreStationBlock, 0, 0, 0)));
    EXPECT_TRUE(image.StoreData(DataBlock(readOnly.data(), 16, kStoreStationBlock, 0, 0, 0)));
    std::vector<uint8_t> registers(513);
    // Register data has an upper limit: 512 bytes fit, 513 do not.
    EXPECT_FALSE(image.StoreData(DataBlock(registers.data(), 513, kStoreRegisterData, 0, 0, 0)));
    EXPECT_TRUE(image.StoreData(DataBlock(registers.data(), 512, kStoreRegisterData, 0, 0, 0)));

    uint8_t diagnosis = 0x5A;
    ASSERT_TRUE(image.StoreData(DataBlock(&diagnosis, 1, kStoreDiagnosis, 0, 0, 0)));
    // The diagnosis byte is answered with length 1 even when 0 bytes are asked for.
    const DataBlock diag = Read(image, kStationDiagnosis, 0);
    ASSERT_EQ(diag.wLength, 1);
    EXPECT_EQ(diag.pData[0], 0x5A);
    EXPECT_FALSE(image.StoreData(DataBlock(nullptr, 0, kStoreDiagnosis, 0, 0, 0)));
}

TEST(StationImageTest, StoreKindsOfUnitsAnswerTrueAndUnknownKindsFalse) {
    StationImage image;
    uint8_t byte = 1;
    // These kinds answer true although this test reads nothing back, so true here does not promise
    // data in the image.
    for (int32_t kind : {0, 1, 7, 14, 15}) {
        EXPECT_TRUE(image.StoreData(DataBlock(&byte, 1, kind, 0, 0, 0))) << kind;
    }
    // 2, 10 and 12 lie between accepted kinds, so a plain range check on the kind would not do.
    for (int32_t kind : {-1, 2, 10, 12, 16, 99}) {
        EXPECT_FALSE(image.StoreData(DataBlock(&byte, 1, kind, 0, 0, 0))) << kind;
    }
    // A default block carries kind -1 and is refused like any other unknown kind.
    EXPECT_FALSE(image.StoreData(DataBlock()));
}

TEST(StationImageTest, UnknownReadKindsAnswerNullAndZero) {
    StationImage image;
    for (int32_t kind : {-1, 0, 2, 9, 14, 16}) {
        // The block goes in with a non-null pointer and length 10, so null and 0 afterwards prove
        // that GetData overwrote them. Otherwise a caller could take its own leftovers for station
        // data. The address of kind serves only as that pointer.
        DataBlock block(reinterpret_cast<uint8_t*>(&kind), 10, kind, 0, 0, 0);
        image.GetData(&block);
        EXPECT_EQ(block.pData, nullptr) << kind;
        EXPECT_EQ(block.wLength, 0) << kind;
    }
}

TEST(StationImageTest, ResetClearsEveryArea) {
    StationImage image;
    ASSERT_TRUE(StoreSwitchWord(image, {0x80, 1, 2, 3}));
    ASSERT_TRUE(StoreUnitOrder(image, {{0, 0x51080400}}));
    // With a total of 4 the input image would answer four bytes, so length 0 after the reset shows
    // that the totals went too.
    image.SetTotals(4, 0);
    ASSERT_TRUE(StoreLogPage(image, 0, LogPage(0, 2), 2));
    image.Reset();
    EXPECT_EQ(Read(image, kStationErrorLog, 4080).wLength, 0);
    EXPECT_EQ(Read(image, kStationInputImage, 512).wLength, 0);
    EXPECT_EQ(Read(image, kStationSwitchWord, 4).pData[0], 0);
    const UnitIdWord* words = nullptr;
    int32_t count = 0;
    image.GetUnitWords(&words, &count);
    // The count returns to -1, unknown, and not to 0 units.
    EXPECT_EQ(count, -1);
    EXPECT_EQ(words[0].dwWord, 0u);
}

TEST(DataBlockTest, DefaultBlockIsEmptyAndClearRestoresIt) {
    const DataBlock empty;
    EXPECT_EQ(empty.pData, nullptr);
    EXPECT_EQ(empty.wLength, 0);
    EXPECT_EQ(empty.nKind, -1);
    EXPECT_EQ(empty.nMode, 0);
    EXPECT_EQ(empty.wOffset, 0);
    EXPECT_EQ(empty.nSelector, 0);
    uint8_t byte = 0;
    // Each field gets a value other than its default, so Clear has something to undo in all six.
    DataBlock block(&byte, 1, 4, 2, 3, 3);
    block.Clear();
    EXPECT_EQ(block.pData, nullptr);
    EXPECT_EQ(block.nKind, -1);
    EXPECT_EQ(block.nSelector, 0);
}

}  // namespace
