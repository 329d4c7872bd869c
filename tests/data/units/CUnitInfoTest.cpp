/*
 * Exercises how a unit takes in replies, keeps them and hands them out again through DataBlock
 * requests. Settings and force replies take two steps: StoreReply puts them in a received copy,
 * and CommitReceived carries them on to the device copy and, for settings, to the edit copy as
 * long as that holds no pending edit. GetData answers with a pointer and a length, while SetData
 * writes the edit side. Further tests cover the settings memory on its own, diagnosis words, check
 * values, mails, identity, and the process data that CopyProcessData cuts out of the input and
 * output images.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>
#include <vector>

#include "UnitKinds.h"

namespace {

// Copies wLength bytes, and gives an empty vector for a null pointer. It does not suit per-channel
// diagnosis blocks, whose wLength counts 16-bit words.
std::vector<uint8_t> Bytes(const DataBlock& block) {
    return block.pData == nullptr ? std::vector<uint8_t>()
                                  : std::vector<uint8_t>(block.pData, block.pData + block.wLength);
}

// Sends an empty request block through GetData, which fills in pointer and length. The returned
// block carries that pointer without copying the data, so the unit has to outlive its use.
DataBlock View(CUnitInfo& unit, int32_t kind, int32_t selector, int32_t mode = 0, uint16_t offset = 0) {
    DataBlock block(nullptr, 0, kind, mode, offset, selector);
    unit.GetData(&block);
    return block;
}

// The vector ends with this call, so the unit has to keep its own copy of the bytes for the later
// commit and reads.
bool StoreForce(CUnitInfo& unit, int32_t kind, std::vector<uint8_t> bytes) {
    return unit.StoreReply(DataBlock(bytes.data(), static_cast<uint16_t>(bytes.size()), kind, 0, 0, 0));
}

TEST(CUnitInfoTest, SettingsReplyLandsInTheReceivedCopyAndTheCommitKeepsPendingEdits) {
    auto unit = MakeKind(Kind::AnalogOUT);
    std::vector<uint8_t> reply(256, 0x11);
    ASSERT_TRUE(unit->StoreReply(DataBlock(reply.data(), 256, kStoreSettings, 0, 0, 0)));
    // Until the commit the reply is visible in neither copy; both still hold the zeros they
    // started with.
    EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorDevice), std::vector<uint8_t>(256, 0));
    EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorEdit), std::vector<uint8_t>(256, 0));

    unit->CommitReceived();
    EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorDevice), reply);
    EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorEdit), reply);

    // The user edits output range (40) and the upper limit error (112); a re-read keeps the edits.
    ASSERT_TRUE(WriteEditSettings(*unit, 41, {0x02}));
    ASSERT_TRUE(WriteEditSettings(*unit, 112, {0x01}));
    ReceiveSettings(*unit, 0, std::vector<uint8_t>(256, 0x22));
    const std::vector<uint8_t> edit = SettingsCopy(*unit, DataBlock::kSelectorEdit);
    EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorDevice), std::vector<uint8_t>(256, 0x22));
    EXPECT_EQ(edit[41], 0x02);
    EXPECT_EQ(edit[112], 0x01);
    // Byte 0 was never edited, yet it keeps 0x11 instead of taking 0x22. Once the edit copy
    // differs from the device copy, a commit leaves all of it alone, not just the edited bytes.
    EXPECT_EQ(edit[0], 0x11);

    uint16_t length = 0;
    uint16_t start = 0;
    unit->GetChangedRange(&length, &start);
    // Bytes 0 to 15 differ as well, 0x11 against 0x22, but no item covers them. The range
    // therefore runs from the first item at 16 to the end of the last one at 228.
    EXPECT_EQ(start, 16);
    EXPECT_EQ(length, 228 - 16) << "every item differs after the re-read";

    // Once the station reports the edited bytes back, device and edit agree again.
    std::vector<uint8_t> echoed = edit;
    ReceiveSettings(*unit, 0, echoed);
    unit->GetChangedRange(&length, &start);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(start, 0);
}

TEST(CUnitInfoTest, ChangedRangeRunsFromTheFirstToTheEndOfTheLastChangedItem) {
    auto unit = MakeKind(Kind::AnalogOUT);
    // The 99s show that the method writes both results even when nothing has changed.
    uint16_t length = 99;
    uint16_t start = 99;
    unit->GetChangedRange(&length, &start);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(start, 0);

    ASSERT_TRUE(WriteEditSettings(*unit, 43, {0x02}));
    ASSERT_TRUE(WriteEditSettings(*unit, 115, {0x01}));
    unit->GetChangedRange(&length, &start);
    // The range widens to whole items: byte 43 belongs to the item that starts at 40, and byte 115
    // to the one that ends at 116. The 76 bytes also take in the unchanged items between them,
    // which GetChangedItems leaves out.
    EXPECT_EQ(start, 40);
    EXPECT_EQ(length, 116 - 40);

    std::vector<MemMapItem> items;
    unit->GetChangedItems(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].nId, 18);
    EXPECT_EQ(items[1].nId, 23);

    // A byte that no item covers is no change to send.
    auto other = MakeKind(Kind::AnalogOUT);
    ASSERT_TRUE(WriteEditSettings(*other, 250, {0x01}));
    other->GetChangedRange(&length, &start);
    EXPECT_EQ(length, 0);
}

TEST(CUnitInfoTest, ClearedSettingsAreNotCommittedUntilTheNextReply) {
    auto unit = MakeKind(Kind::DigitalIN);
    ReceiveSettings(*unit, 0, std::vector<uint8_t>(256, 0x33));
    // Clearing empties the received copy and blocks the commit. Without that block the next commit
    // would replace the 0x33 bytes of the device copy with zeros.
    unit->ClearSettingsReceived();
    unit->CommitReceived();
    EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorDevice), std::vector<uint8_t>(256, 0x33));
    // A single byte is enough to lift the block, and the commit then takes the whole received
    // copy. Bytes that the reply did not bring, such as byte 17, turn from 0x33 to 0x00.
    ReceiveSettings(*unit, 16, {0x44});
    const std::vector<uint8_t> device = SettingsCopy(*unit, DataBlock::kSelectorDevice);
    EXPECT_EQ(device[16], 0x44);
    EXPECT_EQ(device[17], 0x00) << "the received copy was emptied";
}

TEST(CUnitInfoTest, SettingsWritesBeyondTheMemoryAreRefused) {
    auto unit = MakeKind(Kind::DigitalIN);
    // Offset 255 plus 2 bytes ends at 257, one past the 256 bytes of memory, while 255 plus 1 just
    // fits.
    EXPECT_FALSE(WriteEditSettings(*unit, 255, {1, 2}));
    EXPECT_TRUE(WriteEditSettings(*unit, 255, {1}));
    EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorEdit)[255], 1);
    std::vector<uint8_t> reply = {7, 7};
    // The refusal covers the whole block: not even the first byte, which would fit at 255, shows
    // up after the commit.
    EXPECT_FALSE(unit->StoreReply(DataBlock(reply.data(), 2, kStoreSettings, 0, 255, 0)));
    unit->CommitReceived();
    EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorDevice), std::vector<uint8_t>(256, 0));
}

TEST(CUnitInfoTest, RefusedSettingsReplyAfterAClearCommitsNothing) {
    auto unit = MakeKind(Kind::AnalogIN);
    ReceiveSettings(*unit, 0, std::vector<uint8_t>(256, 0x11));
    unit->ClearSettingsReceived();
    std::vector<uint8_t> reply = {7, 7};
    // A refused reply must not lift the block set by the clear. If it did, the commit would carry
    // the emptied copy over the 0x11 bytes.
    EXPECT_FALSE(unit->StoreReply(DataBlock(reply.data(), 2, kStoreSettings, 0, 255, 0)));
    unit->CommitReceived();
    EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorDevice), std::vector<uint8_t>(256, 0x11));
    EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorEdit), std::vector<uint8_t>(256, 0x11));
}

TEST(CUnitInfoTest, SettingsViewsStartAtTheOffsetAndReportTheBytesThatRemain) {
    auto unit = MakeKind(Kind::AnalogIN);
    ASSERT_TRUE(WriteEditSettings(*unit, 0x40, {0xAB}));
    const DataBlock shifted =
        View(*unit, kUnitSettings, DataBlock::kSelectorEdit, DataBlock::kModeViewOffset, 0x40);
    ASSERT_NE(shifted.pData, nullptr);
    EXPECT_EQ(shifted.pData[0], 0xAB);
    EXPECT_EQ(shifted.wLength, 256 - 0x40);
    // In plain mode the offset of the request is ignored: the view starts at byte 0 and reports
    // all 256 bytes, so the edited byte is found at index 0x40 instead of 0.
    const DataBlock whole = View(*unit, kUnitSettings, DataBlock::kSelectorEdit, DataBlock::kModePlain, 0x40);
    EXPECT_EQ(whole.wLength, 256);
    EXPECT_EQ(whole.pData[0x40], 0xAB);
    const DataBlock device =
        View(*unit, kUnitSettings, DataBlock::kSelectorDevice, DataBlock::kModeOffset, 16);
    EXPECT_EQ(device.wLength, 240);
    // Selector 1 names neither settings copy, and the answer is a null pointer with length 0.
    // Callers have to check the pointer before they read.
    const DataBlock unknown = View(*unit, kUnitSettings, 1);
    EXPECT_EQ(unknown.pData, nullptr);
    EXPECT_EQ(unknown.wLength, 0);
}

TEST(UnitSettingsMemoryTest, ViewsReportTheBytesThatRemainFromTheOffset) {
    UnitSettingsMemory memory;
    memory.Allocate(256);
    uint8_t* data = nullptr;
    uint16_t length = 0;
    memory.GetDeviceView(16, &data, &length);
    EXPECT_EQ(length, 240);
    memory.GetEditView(16, &data, &length);
    EXPECT_EQ(length, 240);
    memory.GetEditView(255, &data, &length);
    EXPECT_EQ(length, 1);
    // An offset equal to the size leaves no byte to show, so the view is null and not a pointer to
    // the end of the memory.
    memory.GetDeviceView(256, &data, &length);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
}

TEST(UnitSettingsMemoryTest, AllocateOnceAndWritesWithinTheSize) {
    UnitSettingsMemory memory;
    // A size of 0 does not use up the one allocation: the 4 that follows takes effect, and the 8
    // after it is ignored.
    memory.Allocate(0);
    EXPECT_EQ(memory.Size(), 0);
    memory.Allocate(4);
    memory.Allocate(8);
    EXPECT_EQ(memory.Size(), 4);
    const uint8_t bytes[] = {1, 2, 3};
    // Offset 2 plus 3 bytes ends at 5 and is refused by a memory of 4. The same bytes at offset 1
    // end exactly at 4 and are accepted further down.
    EXPECT_FALSE(memory.WriteEdit(bytes, 2, 3));
    EXPECT_FALSE(memory.WriteReceived(bytes, 2, 3));
    EXPECT_TRUE(memory.IsUnchanged());
    EXPECT_TRUE(memory.WriteEdit(bytes, 1, 3));
    EXPECT_FALSE(memory.IsUnchanged());
    // The arguments are length, then start. Bytes 1 to 3 were edited, so one byte from 0 is still
    // unchanged, while two bytes from 0 reach the edited byte 1.
    EXPECT_TRUE(memory.IsRangeUnchanged(1, 0));
    EXPECT_FALSE(memory.IsRangeUnchanged(2, 0));
}

TEST(UnitSettingsMemoryTest, ClearedFlagFollowsClearWriteAndMark) {
    UnitSettingsMemory memory;
    memory.Allocate(4);
    EXPECT_FALSE(memory.IsCleared());
    memory.ClearReceived();
    EXPECT_TRUE(memory.IsCleared());
    const uint8_t byte = 1;
    // The flag concerns the received copy alone, so a write to the edit copy does not reset it.
    memory.WriteEdit(&byte, 0, 1);
    EXPECT_TRUE(memory.IsCleared());
    EXPECT_FALSE(memory.WriteReceived(&byte, 9, 1));
    EXPECT_TRUE(memory.IsCleared()) << "a refused write keeps the emptied copy from being committed";
    EXPECT_TRUE(memory.WriteReceived(&byte, 0, 1));
    EXPECT_FALSE(memory.IsCleared());
    memory.ClearReceived();
    // MarkPending resets the flag without writing any bytes, so the next commit may take the
    // received copy as it stands.
    memory.MarkPending();
    EXPECT_FALSE(memory.IsCleared());
}

TEST(CUnitInfoTest, ForceBlockHalvesAreExchangedInReversedByteOrder) {
    // 16-point digital input unit: input size 2, byte-swap flag set.
    auto unit = MakeKind(Kind::DigitalIN);
    ASSERT_TRUE(StoreForce(*unit, kStoreInputForce, {0x01, 0x02, 0x03, 0x04}));
    unit->CommitReceived();
    for (int32_t selector : {DataBlock::kSelectorDevice, DataBlock::kSelectorEdit}) {
        const DataBlock view = View(*unit, kUnitInputForce, selector);
        // The bytes are swapped within each half, not across the block: 01 02 | 03 04 becomes 02
        // 01 | 04 03. The first half holds the forced values and the second the masks, and wOffset
        // tells where the masks start.
        EXPECT_EQ(Bytes(view), (std::vector<uint8_t>{0x02, 0x01, 0x04, 0x03}));
        EXPECT_EQ(view.wOffset, 2);
    }

    std::vector<uint8_t> written = {0x02, 0x01, 0x04, 0x03};
    DataBlock write(written.data(), 4, kUnitInputForce, 0, 2, DataBlock::kSelectorEdit);
    // SetData swaps in the other direction, so the block is back in the order in which the station
    // sent it. GetForceBlockRaw shows this stored order without a swap.
    ASSERT_TRUE(unit->SetData(&write));
    DataBlock raw(nullptr, 0, kUnitInputForce, 0, 0, DataBlock::kSelectorEdit);
    unit->GetForceBlockRaw(&raw, true);
    EXPECT_EQ(Bytes(raw), (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(raw.wOffset, 2);
}

TEST(CUnitInfoTest, ForceBlocksOfUnitsWithoutByteSwapAreExchangedAsTheyAre) {
    auto unit = MakeKind(Kind::DigitalOUT32);
    // Four output bytes make a block of eight, four values and four masks, which is why wOffset is
    // 4 below. The argument false of IsForced asks for the output side, whose masks 5 to 8 are not
    // zero.
    ASSERT_TRUE(StoreForce(*unit, kStoreOutputForce, {1, 2, 3, 4, 5, 6, 7, 8}));
    unit->CommitReceived();
    const DataBlock view = View(*unit, kUnitOutputForce, DataBlock::kSelectorDevice);
    EXPECT_EQ(Bytes(view), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(view.wOffset, 4);
    EXPECT_EQ(unit->IsForced(false), 1);
}

TEST(CUnitInfoTest, ByteSwappedForceBlocksBeyondTheWorkBufferAreRefused) {
    // An 8-point digital input word that claims 100 input bytes: a 200-byte force block.
    auto unit = MakeUnit<DigitalINUnit>(0x2B086400);
    // Storing needs no swap, so the long block is accepted here. Reading and writing through the
    // swapped view both need the work buffer and are refused.
    ASSERT_TRUE(StoreForce(*unit, kStoreInputForce, std::vector<uint8_t>(200, 1)));
    unit->CommitReceived();
    const DataBlock view = View(*unit, kUnitInputForce, DataBlock::kSelectorEdit);
    EXPECT_EQ(view.pData, nullptr);
    EXPECT_EQ(view.wLength, 0);
    std::vector<uint8_t> bytes(200, 2);
    DataBlock write(bytes.data(), 200, kUnitInputForce, 0, 100, DataBlock::kSelectorEdit);
    EXPECT_FALSE(unit->SetData(&write));
}

TEST(CUnitInfoTest, ForcedFlagFollowsTheMasksOnly) {
    auto unit = MakeKind(Kind::DigitalIN);
    // All value bits are set but the masks are zero, so nothing counts as forced. In the next
    // block a single mask bit is enough. IsForced follows the stored reply at once, before any
    // commit.
    ASSERT_TRUE(StoreForce(*unit, kStoreInputForce, {0xFF, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(unit->IsForced(true), 0);
    ASSERT_TRUE(StoreForce(*unit, kStoreInputForce, {0x00, 0x00, 0x00, 0x10}));
    EXPECT_EQ(unit->IsForced(true), 1);
}

TEST(CUnitInfoTest, ForceStateOfTheWrongLengthIsRejectedAndThePreviousBlockStays) {
    auto unit = MakeKind(Kind::DigitalIN);
    ASSERT_TRUE(StoreForce(*unit, kStoreInputForce, {0x01, 0x02, 0x03, 0x04}));
    unit->CommitReceived();
    // The unit expects 2 * 2 = 4 bytes. The 3 bytes are refused as a whole, and the commit that
    // follows must neither clear nor change the earlier block.
    EXPECT_FALSE(StoreForce(*unit, kStoreInputForce, {9, 9, 9}));
    unit->CommitReceived();
    DataBlock raw(nullptr, 0, kUnitInputForce, 0, 0, DataBlock::kSelectorDevice);
    unit->GetForceBlockRaw(&raw, true);
    EXPECT_EQ(Bytes(raw), (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(unit->IsForced(true), 1);
}

TEST(CUnitInfoTest, ClearingTheForcedFlagZeroesTheForceBlockAtTheNextCommit) {
    auto unit = MakeKind(Kind::DigitalOUT);
    ASSERT_TRUE(StoreForce(*unit, kStoreOutputForce, {0x01, 0x02, 0x03, 0x04}));
    unit->CommitReceived();
    // The flag drops at once, but the stored block keeps its bytes until the next CommitReceived
    // writes zeros over values and masks.
    unit->SetForcedFlag(0, false);
    EXPECT_EQ(unit->IsForced(false), 0);
    unit->CommitReceived();
    DataBlock raw(nullptr, 0, kUnitOutputForce, 0, 0, DataBlock::kSelectorEdit);
    unit->GetForceBlockRaw(&raw, false);
    EXPECT_EQ(Bytes(raw), std::vector<uint8_t>(4, 0));
    // The two directions have separate flags: the input side becomes forced here although no input
    // block was ever stored.
    unit->SetForcedFlag(1, true);
    EXPECT_EQ(unit->IsForced(true), 1);
}

TEST(CUnitInfoTest, ChannelDiagnosisWordsAndSummary) {
    auto unit = MakeKind(Kind::AnalogIN);
    std::vector<uint8_t> words = {0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00};
    // In this mode wOffset carries the number of words, here 4 for 8 bytes. The words arrive with
    // the high byte first.
    unit->StoreReply(DataBlock(words.data(), 8, kStoreDiagnosis, DataBlock::kModePerChannel, 4, 0));
    DataBlock read(nullptr, 0, kUnitDiagnosis, DataBlock::kModePerChannel, 0, 0);
    unit->GetData(&read);
    // Here wLength counts words, not bytes: four channels plus one summary word, hence the 10
    // bytes copied below. The summary 0x0003 combines 0x0001 and 0x0002.
    ASSERT_EQ(read.wLength, 5);
    std::vector<uint16_t> stored(5);
    std::memcpy(stored.data(), read.pData, 10);
    EXPECT_EQ(stored, (std::vector<uint16_t>{0x0001, 0x0000, 0x0002, 0x0000, 0x0003}));

    std::vector<uint8_t> six(12, 0xFF);
    unit->StoreReply(DataBlock(six.data(), 12, kStoreDiagnosis, DataBlock::kModePerChannel, 6, 0));
    // There is no new GetData call here: the pointer from the earlier read is used again to look
    // at the words after the refused reply.
    std::memcpy(stored.data(), read.pData, 10);
    EXPECT_EQ(stored[0], 0x0001) << "more words than channels are rejected";

    // Fewer bytes than the words announced are rejected too.
    unit->StoreReply(DataBlock(six.data(), 4, kStoreDiagnosis, DataBlock::kModePerChannel, 4, 0));
    std::memcpy(stored.data(), read.pData, 10);
    EXPECT_EQ(stored[0], 0x0001);

    // A unit without channels accepts the reply but has nowhere to show it, so a true result does
    // not mean that words can be read back.
    auto terminal = MakeKind(Kind::EtherCAT);
    EXPECT_TRUE(
        terminal->StoreReply(DataBlock(words.data(), 2, kStoreDiagnosis, DataBlock::kModePerChannel, 1, 0)));
    DataBlock none(nullptr, 0, kUnitDiagnosis, DataBlock::kModePerChannel, 0, 0);
    terminal->GetData(&none);
    EXPECT_EQ(none.pData, nullptr);
    EXPECT_EQ(none.wLength, 0);
}

TEST(CUnitInfoTest, UnitDiagnosisWordIsStoredInHostOrder) {
    auto unit = MakeKind(Kind::AnalogIN);
    std::vector<uint8_t> word = {0x12, 0x34};
    unit->StoreReply(DataBlock(word.data(), 2, kStoreDiagnosis, 0, 0, 0));
    DataBlock read(nullptr, 0, kUnitDiagnosis, 0, 0, 0);
    unit->GetData(&read);
    // Without the per-channel mode wLength is in bytes, so 2 stands for a single word.
    ASSERT_EQ(read.wLength, 2);
    uint16_t value = 0;
    std::memcpy(&value, read.pData, 2);
    EXPECT_EQ(value, 0x1234);
}

TEST(CUnitInfoTest, CheckValuesDifferUntilTheSameValueArrivesTwice) {
    auto unit = MakeKind(Kind::AnalogIN);
    uint8_t previous[8];
    uint8_t current[8];
    ASSERT_TRUE(unit->GetCheckValues(previous, 8, current, 8));
    EXPECT_EQ(std::vector<uint8_t>(previous, previous + 8), std::vector<uint8_t>(8, 0xFF));

    std::vector<uint8_t> check = {0x12, 0x34, 0x56, 0x78};
    // Four bytes are two 16-bit check values, each widened to 32 bits, which explains the 8-byte
    // buffers. The first reply still stands against the initial 0xFF bytes; only the second, equal
    // one makes both sides match.
    unit->StoreReply(DataBlock(check.data(), 4, kStoreCheckValues, 0, 0, 0));
    unit->GetCheckValues(previous, 8, current, 8);
    EXPECT_NE(std::memcmp(previous, current, 8), 0);
    unit->StoreReply(DataBlock(check.data(), 4, kStoreCheckValues, 0, 0, 0));
    unit->GetCheckValues(previous, 8, current, 8);
    EXPECT_EQ(std::memcmp(previous, current, 8), 0);
    uint32_t first = 0;
    std::memcpy(&first, current, 4);
    uint16_t raw = 0;
    std::memcpy(&raw, check.data(), 2);
    EXPECT_EQ(first, raw) << "zero-extended, no byte swap";

    // Had these zeros been taken over, previous and current would differ again, so the comparison
    // shows that the reply was dropped whole.
    std::vector<uint8_t> tooMany(5, 0);
    unit->StoreReply(DataBlock(tooMany.data(), 5, kStoreCheckValues, 0, 0, 0));
    unit->GetCheckValues(previous, 8, current, 8);
    EXPECT_EQ(std::memcmp(previous, current, 8), 0);

    // A size other than the 8 bytes kept, or a null buffer, makes the call fail.
    EXPECT_FALSE(unit->GetCheckValues(previous, 9, current, 8));
    EXPECT_FALSE(unit->GetCheckValues(nullptr, 8, current, 8));
}

TEST(CUnitInfoTest, RequestMailIsCutTo256AndEmptiesTheReplyMail) {
    auto unit = MakeKind(Kind::IOLinkMaster);
    std::vector<uint8_t> reply = {'O', 'N', 1};
    unit->StoreReply(DataBlock(reply.data(), 3, kStoreReplyMail, 0, 0, 0));
    DataBlock replyRead(nullptr, 0, kUnitMail, 0, 0, 0);
    unit->GetData(&replyRead);
    EXPECT_EQ(Bytes(replyRead), reply);

    std::vector<uint8_t> mail(300, 'x');
    // The unit cuts the mail and also corrects wLength in the block of the caller, from 300 to
    // 256.
    DataBlock write(mail.data(), 300, kUnitMail, 0, 0x1234, 0);
    ASSERT_TRUE(unit->SetData(&write));
    EXPECT_EQ(write.wLength, 256);
    // Selector 0 reads the reply mail, which the new request has emptied so that an old answer
    // cannot be taken for the new one. The edit selector below reads the request mail instead.
    unit->GetData(&replyRead);
    EXPECT_EQ(replyRead.wLength, 0);

    const DataBlock view = View(*unit, kUnitMail, DataBlock::kSelectorEdit);
    EXPECT_EQ(view.wLength, 256);
    EXPECT_EQ(view.nMode, DataBlock::kModeMailView);
    // Only the low byte of the offset 0x1234 is kept.
    EXPECT_EQ(view.wOffset, 0x34);
}

TEST(CUnitInfoTest, IdentityGivesSizesOffsetsAndBackToBackSlices) {
    uint32_t inputOffset = 0;
    uint32_t outputOffset = 0;
    AnalogIOUnit first;
    // The two offsets are passed by reference and advance by the sizes of each unit. The first
    // takes 4 bytes in each direction and the second 2, so the second starts at 4 and the totals
    // end at 6. Identities must therefore be set in the order of the units.
    first.SetIdentity(UnitIdWord(0x52180404), inputOffset, outputOffset);
    AnalogIOUnit second;
    second.SetIdentity(UnitIdWord(0x51180202), inputOffset, outputOffset);
    second.AllocateBuffers();
    EXPECT_EQ(inputOffset, 6u);
    EXPECT_EQ(outputOffset, 6u);

    const auto read = [&second](int32_t kind) {
        DataBlock block(nullptr, 0, kind, 0, 0, 0);
        second.GetData(&block);
        // A field may be narrower than four bytes. Since value starts at zero, copying wLength
        // bytes gives the right number on a little-endian host.
        uint32_t value = 0;
        std::memcpy(&value, block.pData, block.wLength);
        return value;
    };
    EXPECT_EQ(read(kUnitInputSize), 2u);
    EXPECT_EQ(read(kUnitOutputSize), 2u);
    EXPECT_EQ(read(kUnitInputOffset), 4u);
    EXPECT_EQ(read(kUnitOutputOffset), 4u);
    EXPECT_EQ(second.GetChannelCount(), 2);
    EXPECT_EQ(second.GetUnitIdWord().dwWord, 0x51180202u);

    std::vector<uint8_t> version = {1, 2, 3, 4, 5, 6, 7};
    // The version holds six bytes, so the seventh is dropped and the reply is not refused.
    second.StoreReply(DataBlock(version.data(), 7, kStoreVersion, 0, 0, 0));
    DataBlock versionRead(nullptr, 0, kUnitVersion, 0, 0, 0);
    second.GetData(&versionRead);
    EXPECT_EQ(Bytes(versionRead), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));

    // The request starts with a valid pointer and length to show that GetData resets both for a
    // kind it does not know.
    DataBlock unknown(version.data(), 3, 99, 0, 0, 0);
    second.GetData(&unknown);
    EXPECT_EQ(unknown.pData, nullptr);
    EXPECT_EQ(unknown.wLength, 0);
}

TEST(CUnitInfoTest, MirrorUnitsHoldTheirSliceMirroredBitForBit) {
    auto one = MakeUnit<DigitalINUnit>(0x2B080100, 1, 0);
    const uint8_t input[] = {0xFF, 0x01, 0x00};
    const uint8_t output[] = {0};
    one->CopyProcessData(input, 3, output, 1);
    DataBlock read(nullptr, 0, kUnitInputData, 0, 0, 0);
    one->GetData(&read);
    EXPECT_EQ(Bytes(read), std::vector<uint8_t>{0x80});

    auto two = MakeUnit<DigitalINUnit>(0x2C080200, 1, 0);
    two->CopyProcessData(input, 3, output, 1);
    two->GetData(&read);
    // Mirroring covers the slice as one long bit string: 01 00 becomes 00 80, with the byte order
    // and the bits of each byte both reversed.
    EXPECT_EQ(Bytes(read), (std::vector<uint8_t>{0x00, 0x80}));

    // A slice that does not lie wholly inside the image is not copied.
    auto outside = MakeUnit<DigitalINUnit>(0x2C080200, 2, 0);
    outside->CopyProcessData(input, 3, output, 1);
    outside->GetData(&read);
    EXPECT_EQ(Bytes(read), (std::vector<uint8_t>{0x00, 0x00}));
}

TEST(CUnitInfoTest, UnitsWithoutTheMirrorFlagCopyTheirSlicesAsTheyAre) {
    auto unit = MakeUnit<AnalogIOUnit>(0x51180202, 1, 1);
    const uint8_t input[] = {9, 0x01, 0x02};
    const uint8_t output[] = {9, 0x03, 0x04};
    unit->CopyProcessData(input, 3, output, 3);
    DataBlock read(nullptr, 0, kUnitInputData, 0, 0, 0);
    unit->GetData(&read);
    EXPECT_EQ(Bytes(read), (std::vector<uint8_t>{0x01, 0x02}));
    read.nKind = kUnitOutputData;
    unit->GetData(&read);
    EXPECT_EQ(Bytes(read), (std::vector<uint8_t>{0x03, 0x04}));
}

TEST(CUnitInfoTest, MirrorBitsReversesTheWholeBuffer) {
    const uint8_t source[] = {0x01, 0x80, 0xC0};
    uint8_t destination[3] = {0xEE, 0xEE, 0xEE};
    MirrorBits(source, 3, destination);
    // The last byte comes first: C0 becomes 03, 80 becomes 01 and 01 becomes 80. A null source
    // leaves the destination as it is.
    EXPECT_EQ(std::vector<uint8_t>(destination, destination + 3), (std::vector<uint8_t>{0x03, 0x01, 0x80}));
    MirrorBits(nullptr, 3, destination);
    EXPECT_EQ(destination[0], 0x03);
}

TEST(CUnitInfoTest, FlagsAndCloneOfEveryKind) {
    struct Case {
        Kind kind;
        uint8_t mirror;
        uint8_t byteSwap;
    };
    const Case cases[] = {
        {Kind::DigitalIN, 1, 1},    {Kind::DigitalIO, 1, 1},    {Kind::DigitalOUT, 1, 1},
        {Kind::DigitalIN32, 1, 0},  {Kind::DigitalOUT32, 1, 0}, {Kind::ValveIF, 1, 0},
        {Kind::AnalogIN, 0, 0},     {Kind::AnalogOUT, 0, 0},    {Kind::AnalogIO, 0, 0},
        {Kind::Terminal, 1, 0},     {Kind::EtherCAT, 1, 0},     {Kind::EthernetIP, 1, 0},
        {Kind::WebAPI, 1, 0},       {Kind::OPCUA, 1, 0},        {Kind::PROFINET, 1, 0},
        {Kind::IOLinkMaster, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.kind));
        auto unit = MakeKind(c.kind);
        EXPECT_EQ(unit->MirrorFlag(), c.mirror);
        EXPECT_EQ(unit->ByteSwapFlag(), c.byteSwap);
        const auto clone = unit->Clone();
        // A class that inherited Clone from its parent would return the type of the parent.
        // Comparing the dynamic types catches that for a newly added kind, as long as it has a row
        // in the table.
        EXPECT_EQ(typeid(*clone), typeid(*unit));
        EXPECT_EQ(clone->GetUnitIdWord().dwWord, 0u) << "nothing of the prototype is copied";
    }
}

TEST(CUnitInfoTest, WritesOfUnknownKindsAreRefused) {
    auto unit = MakeKind(Kind::AnalogIN);
    uint8_t byte = 0;
    // Input data can be read through GetData but not written through SetData. StoreReply treats an
    // unknown kind differently: it returns true for 99.
    DataBlock block(&byte, 1, kUnitInputData, 0, 0, 0);
    EXPECT_FALSE(unit->SetData(&block));
    EXPECT_FALSE(unit->SetData(nullptr));
    EXPECT_TRUE(unit->StoreReply(DataBlock(&byte, 1, 99, 0, 0, 0)));
}

}  // namespace
