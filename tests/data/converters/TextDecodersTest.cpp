/*
 * Checks the decoders that turn hexadecimal, decimal and separated text into bytes and values,
 * then the masking that keeps login bytes out of the trace. The decoder tests call one function at
 * a time and check what it returns, what it leaves in the output and, for some refusals, the text
 * it sends to stderr. The masking tests go from single byte positions to whole command lines and
 * end with a hub, where the trace captured from stderr must be masked while the stored or queued
 * bytes stay complete.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/HubFixtures.h"
#include "comm/serial/trace/SettingsTraceMask.h"
#include "data/converters/ConvertData_Base.h"
#include "data/converters/DumpHexBlock.h"
#include "data/converters/HexTextToBytes.h"
#include "data/converters/SplitText.h"

namespace {

TEST(HexTextToBytes, DecodesPairsAndRefusesWhatDoesNotFit) {
    std::array<uint8_t, 4> out{};
    EXPECT_EQ(HexTextToBytes("0aFF", out.data(), 4), 2);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[1], 0xFF);
    // Googletest allows one stderr capturer at a time, so GetCapturedStderr has to end this
    // capture before the next CaptureStderr call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(HexTextToBytes("0A1", out.data(), 4), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("割り切れない"), std::string::npos);
    testing::internal::CaptureStderr();
    EXPECT_EQ(HexTextToBytes(nullptr, out.data(), 4), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(" GetPtr == NnullPtr "), std::string::npos);
    // Empty text also gives 0 but prints nothing, so the count alone does not tell empty text from
    // refused text.
    testing::internal::CaptureStderr();
    EXPECT_EQ(HexTextToBytes("", out.data(), 4), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The 0x55 filling shows whether a refused call touched the buffer. With the bad digit G the
    // first byte becomes 0x00 although the count is 0.
    out.fill(0x55);
    EXPECT_EQ(HexTextToBytes("0G", out.data(), 4), 0);
    EXPECT_EQ(out[0], 0x00);
    out.fill(0x55);
    // Two bytes do not fit a capacity of 1. This refusal comes before any write, so the filling
    // survives.
    EXPECT_EQ(HexTextToBytes("0A0B", out.data(), 1), 0);
    EXPECT_EQ(out[0], 0x55);
}

TEST(SplitText, PiecesAndTheEmptyFieldThatFails) {
    const auto split = [](const char* text) {
        std::vector<std::string_view> pieces;
        const bool ok = SplitText(text, ';', pieces);
        std::vector<std::string> copies(pieces.begin(), pieces.end());
        return std::make_pair(ok, copies);
    };
    // A separator at the end adds no empty piece, while one at the start does. An empty field in
    // the middle makes the whole split fail and leaves no pieces, not even the A before it.
    EXPECT_EQ(split("A;B;"), std::make_pair(true, std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(split(";A"), std::make_pair(true, std::vector<std::string>{"", "A"}));
    EXPECT_EQ(split("A;;B"), std::make_pair(false, std::vector<std::string>{}));
    EXPECT_EQ(split(""), std::make_pair(true, std::vector<std::string>{}));
    std::vector<std::string_view> pieces;
    EXPECT_FALSE(SplitText(nullptr, ';', pieces));
}

TEST(ConverterListDecoders, HexAndDecimalLists) {
    std::array<uint8_t, 8> out{};
    // The piece XX is no hexadecimal text and adds no bytes, so the result is 2 + 0 + 1 = 3. An
    // empty piece is different: it fails the split and gives -1.
    EXPECT_EQ(ConvertData_Base::HexListToBytes(out.data(), 8, "0102;XX;03", 0), 3);
    EXPECT_EQ(HexOf({out.begin(), out.begin() + 3}), "010203");
    EXPECT_EQ(ConvertData_Base::HexListToBytes(out.data(), 8, "01;;02", 0), -1);
    EXPECT_EQ(ConvertData_Base::HexListToBytes(out.data(), 2, "0102;03", 0), 2);
    out.fill(0);
    // The last argument is the number of bytes per value. With one byte, 300 = 0x12C keeps its low
    // byte 0x2C. With two bytes the low byte comes first, so 258 = 0x0102 becomes 02 01, and 2.9
    // is cut to 2.
    EXPECT_EQ(ConvertData_Base::DecimalListToBytes(out.data(), 8, "1;12;300", 0, 1), 3);
    EXPECT_EQ(HexOf({out.begin(), out.begin() + 3}), "010C2C");
    EXPECT_EQ(ConvertData_Base::DecimalListToBytes(out.data(), 8, "258;2.9", 0, 2), 4);
    EXPECT_EQ(HexOf({out.begin(), out.begin() + 4}), "02010200");
    EXPECT_EQ(ConvertData_Base::DecimalListToBytes(out.data(), 2, "1;2;3", 0, 1), 2);
}

TEST(ConverterListDecoders, UnitValueReadsHexadecimalFirst) {
    const std::vector<MemValSet> sets = Reply({{"CMD", "1010"}, {"UNIT", "zz"}, {"UNIT", "10"}, {"POS", "-5"}});
    // The first UNIT entry, zz, is no number, so the search goes on to the second, and 10 is read
    // as hexadecimal 16. GetValueText does not parse and therefore stops at zz.
    EXPECT_EQ(ConvertData_Base::GetUnitValue(sets.data(), 4, "UNIT"), 0x10);
    EXPECT_EQ(ConvertData_Base::GetUnitValue(sets.data(), 4, "POS"), -5);
    EXPECT_EQ(ConvertData_Base::GetUnitValue(sets.data(), 4, "LEN"), -1);
    EXPECT_STREQ(ConvertData_Base::GetValueText(sets.data(), 4, "UNIT"), "zz");
}

TEST(SettingsTraceMask, LoginBytesOfSettingsBlocksAreMasked) {
    EXPECT_FALSE(SettingsTraceMask::IsSecretByte(63));
    EXPECT_TRUE(SettingsTraceMask::IsSecretByte(64));
    EXPECT_TRUE(SettingsTraceMask::IsSecretByte(95));
    EXPECT_FALSE(SettingsTraceMask::IsSecretByte(96));
    EXPECT_TRUE(SettingsTraceMask::IsSecretByte(207));
    EXPECT_FALSE(SettingsTraceMask::IsSecretByte(208));
    // The second argument is the position of the first byte. The three bytes lie at 63, 64 and 65,
    // so the first stays readable and the other two become stars.
    EXPECT_EQ(SettingsTraceMask::MaskHexText("414243", 63), "41****");
}

TEST(SettingsTraceMask, LinesOfSettingsCommandsAreMaskedOthersKept) {
    // Two digits per byte: 64 zero bytes, 32 bytes of 0xAA at positions 64 to 95, and 160 zero
    // bytes, 256 in all.
    const std::string settings = std::string(2 * 64, '0') + std::string(64, 'A') + std::string(2 * 160, '0');
    const std::string reply = "CMD:3010,CNT:01,UNIT:00,LEN:FF,POS:0000,RES:OK,DATA:" + settings + ",SUM:12";
    const std::string masked = SettingsTraceMask::MaskLine(reply);
    EXPECT_EQ(masked.find("AA"), std::string::npos);
    EXPECT_NE(masked.find(std::string(2 * 64, '0') + std::string(64, '*')), std::string::npos);
    // A write of bytes 0x3F to 0x41: the line's POS is the start minus one.
    EXPECT_EQ(SettingsTraceMask::MaskLine("CMD:3110,CNT:02,LEN:0003,POS:003E,ALL:0003,UNIT:00,DATA:616263,SUM:00"),
              "CMD:3110,CNT:02,LEN:0003,POS:003E,ALL:0003,UNIT:00,DATA:61****,SUM:00");
    // With a PART field the whole DATA field is masked, even the first byte, which the line before
    // keeps for the same POS.
    EXPECT_EQ(SettingsTraceMask::MaskLine("CMD:3110,CNT:02,PART:01,POS:003E,DATA:616263,END:"),
              "CMD:3110,CNT:02,PART:01,POS:003E,DATA:******,END:");
    const std::string other = "CMD:6000,CNT:03,DATA:4142,SUM:00";
    EXPECT_EQ(SettingsTraceMask::MaskLine(other), other);
}

TEST(SettingsTraceMask, SettingsReplyTraceShowsNoLoginBytes) {
    CDataMgr hub;
    ASSERT_TRUE(DeliverUnitOrder(hub, {0x07010000}));
    const std::string settings = std::string(2 * 64, '0') + std::string(64, 'A') + std::string(2 * 160, '0');
    testing::internal::CaptureStderr();
    // The dump row labelled 0x40 starts at byte 64, the first masked one. In the hexadecimal text
    // of the model the same bytes start at character 128.
    ASSERT_TRUE(Deliver(hub, {{"CMD", "3010"}, {"UNIT", "00"}, {"LEN", "FF"}, {"POS", "00"}, {"DATA", settings}}));
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("0x40 ** ** **"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("AA"), std::string::npos);
    // The model keeps the bytes themselves.
    EXPECT_EQ(HexOf(UnitBytes(hub, 0, kUnitSettings, DataBlock::kSelectorDevice)).substr(128, 64),
              std::string(64, 'A'));
}

TEST(SettingsTraceMask, SettingsWriteTraceShowsNoLoginBytes) {
    HubWithQueue link;
    ASSERT_TRUE(DeliverUnitOrder(link.hub, {0x07010000}));
    // The letter p is 0x70, so an unmasked trace would contain 7070. The bytes go to offset 64,
    // where the masked range begins.
    std::vector<uint8_t> login(32, 'p');
    ASSERT_TRUE(link.hub.SetUnitData(0, DataBlock(login.data(), 32, kUnitSettings, 0, 64, 3)));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(link.hub.ComSendData({3, 1, 1, 0}, SendCmdParams{0, 0, 0, 3}, SendQueuePosition::Back));
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(trace.find("7070"), std::string::npos) << trace;
    EXPECT_NE(trace.find("****"), std::string::npos);
    ASSERT_EQ(link.Queue().size(), 1u);
    std::string written;
    for (int i = 0; i < 32; ++i) written += "70";
    // Only the trace is masked: the request carries the bytes.
    EXPECT_EQ(link.Queue()[0].params.at("DATA"), written);
}

TEST(DumpHexBlock, RowsOfSixteen) {
    // Seventeen bytes are one more than a row holds, which forces a second row with the label 0x10
    // and a single byte.
    std::vector<uint8_t> bytes(17);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    testing::internal::CaptureStderr();
    DumpHexBlock(static_cast<uint32_t>(bytes.size()), bytes.data());
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("0x00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \r\n"), std::string::npos);
    EXPECT_NE(trace.find("0x10 10 \r\n"), std::string::npos);
    EXPECT_NE(trace.find("     00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n"), std::string::npos);
}

}  // namespace
