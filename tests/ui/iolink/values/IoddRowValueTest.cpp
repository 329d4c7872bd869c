/*
 * Checks the way between a device's bytes and the text of a row in both directions, against IODD
 * example files altered in places for a case. To show a value, Decode and then ShownForm turn the
 * bytes into the row's text. To edit one, ReadTyped turns the typed text into a raw value and
 * Encode packs it into bytes, which are then shown again to close the circle. The tests are
 * skipped when the shared example files are absent.
 */
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "ValueDocument.h"
#include "ui/iolink/values/IoddRowValue.h"

// Failures name the texts, not their code units.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using Edits = std::vector<DerivedIodd::Edit>;

// Example 10's mixed record (an enumeration at bit 56, a 16-bit integer at 32, a float at 0),
// which the device only sends whole.
const Edits kMixedRecordSentWhole{
    {"<Datatype xsi:type=\"RecordT\" bitLength=\"64\">",
     "<Datatype xsi:type=\"RecordT\" bitLength=\"64\" subindexAccessSupported=\"false\">"}};
// The same with a two-character text in place of the integer.
const Edits kTextItemSentWhole{
    kMixedRecordSentWhole[0],
    {"<SimpleDatatype xsi:type=\"IntegerT\" bitLength=\"16\">", "<SimpleDatatype xsi:type=\"StringT\" fixedLength=\"2\"/>",
     "</SimpleDatatype>"}};
// Example 10's record of booleans (sent whole) whose first item names the values written "0" and "1".
const Edits kBooleanNamesAsNumbers{{"<Variable index=\"65\" id=\"V_X_ParamRecordBool\"", "<Variable index=\"65\" id=\"V_X_ParamRecordBool\""},
                                   {"<SingleValue value=\"false\">", "<SingleValue value=\"0\">"},
                                   {"<SingleValue value=\"true\">", "<SingleValue value=\"1\">"}};
// Example 16's teach-in choice with a value whose SingleValue has no name.
const Edits kNamelessSingleValue{{"<Name textId=\"TN_SV_X_TeachinSelect_channnel1\"/>", ""}};
// Example 16's teach-in choice with a name that starts with digits, as "4mA - 20mA" does.
const Edits kNameStartingWithDigits{
    {"<Text id=\"TN_SV_X_TeachinSelect_channnel2\" value=\"Param channel 2\"/>",
     "<Text id=\"TN_SV_X_TeachinSelect_channnel2\" value=\"4mA - 20mA\"/>"}};
// Example 16's uptime counter retyped.
Edits UptimeAs(const std::string& datatype) {
    // The first edit puts the same text back and so changes nothing by itself; the second one
    // swaps the datatype.
    return {{"<Variable index=\"100\" id=\"V_X_Uptime\"", "<Variable index=\"100\" id=\"V_X_Uptime\""},
            {"<Datatype xsi:type=\"UIntegerT\" bitLength=\"32\"/>", datatype}};
}
// The named value 4294967301 is 0x100000005 and needs more than 32 bits. Cut to 32 bits it would
// be 5, and clamped to them 4294967295, which is the value that must stay without a name below.
const Edits kUptime64WithName = UptimeAs(
    "<Datatype xsi:type=\"UIntegerT\" bitLength=\"64\"><SingleValue value=\"4294967301\">"
    "<Name textId=\"TN_SV_X_TeachinStatus_ok\"/></SingleValue></Datatype>");
const Edits kUptimeAsTime = UptimeAs("<Datatype xsi:type=\"TimeT\"/>");
// Example 16's function tag longer than one ISDU request carries.
const Edits kLongFunctionTag{{"<Variable id=\"V_CP_FunctionTag\"", "<Variable id=\"V_CP_FunctionTag\""},
                             {"fixedLength=\"32\"", "fixedLength=\"240\""}};

// Bit offsets count from the end of the record, high byte first. Bit 56 is the first byte, 0x01;
// the 16 bits from 32 up are the third and fourth bytes, 0x00FA or 250; the last four bytes,
// 0x47435000, are the float 50000.
const std::vector<uint8_t> kMixedRecordBytes{0x01, 0x00, 0x00, 0xFA, 0x47, 0x43, 0x50, 0x00};

struct ShownCase {
    const char* construct;
    const char* example;
    Edits edits;
    const char* variableId;
    // Empty for the variable as a whole, otherwise the record item to pick out of it.
    const char* subindex;
    RowFormat format;
    std::vector<uint8_t> bytes;
    const char* shown;
};

// A failed decode gives a marker text that no case expects, so it appears as a mismatch in the
// comparison. The length is passed in 8 bits, so a case can hold at most 255 bytes.
QString ShownText(const IoddRowValue& value, const std::vector<uint8_t>& bytes) {
    QString decoded;
    if (!value.Decode(bytes.data(), static_cast<uint8_t>(bytes.size()), decoded)) return QStringLiteral("<no decode>");
    return value.ShownForm(decoded, false);
}

// What a row shows: the device's bytes decoded by the file, scaled and formatted.
TEST(IoddRowValueTest, ShowsTheDevicesBytesAsTheFileDescribesThem) {
    // Asked before loading, so that absent example files skip the test instead of failing the
    // assertion on LoadExample.
    if (!ValueDocument::SharedFilesPresent()) GTEST_SKIP() << "the shared IODD files are missing";
    // The first boolean is the lowest bit: 0x01 sets it, while 0x02 sets only its neighbour and
    // leaves it false. The scaled rows multiply the raw integer: 0x19 is 25, and 25 * 0.1 shows
    // 2.500000; 0x075BCD15 is 123456789, and times 0.0001 with four decimals it shows 12345.6789.
    const std::vector<ShownCase> cases{
        {"record sent whole: enumeration item", "10", kMixedRecordSentWhole, "V_X_ParamRecordMixed", "1", {},
         kMixedRecordBytes, "Enabled"},
        {"record sent whole: integer item", "10", kMixedRecordSentWhole, "V_X_ParamRecordMixed", "3", {},
         kMixedRecordBytes, "250"},
        {"record sent whole: float item", "10", kMixedRecordSentWhole, "V_X_ParamRecordMixed", "4", {},
         kMixedRecordBytes, "50000.000000"},
        {"record sent whole: text item", "10", kTextItemSentWhole, "V_X_ParamRecordMixed", "3", {},
         {0x01, 0x00, 'O', 'K', 0x47, 0x43, 0x50, 0x00}, "OK"},
        {"record sent whole: boolean named by 1", "10", kBooleanNamesAsNumbers, "V_X_ParamRecordBool", "1", {},
         {0x01}, "Enabled"},
        {"record sent whole: boolean named by 0", "10", kBooleanNamesAsNumbers, "V_X_ParamRecordBool", "1", {},
         {0x02}, "Disabled"},
        {"32-bit counter with gradient 1", "16", {}, "V_X_Uptime", "", {"1", "0", ""}, {0x24, 0x92, 0x49, 0x24},
         "613566756"},
        {"integer scaled by gradient 0.1 keeps its fraction", "16", {}, "V_X_Uptime", "", {"0.1", "", ""},
         {0x00, 0x00, 0x00, 0x19}, "2.500000"},
        {"Dec.4 with gradient 0.0001", "16", {}, "V_X_Uptime", "", {"0.0001", "0", "Dec.4"},
         {0x07, 0x5B, 0xCD, 0x15}, "12345.6789"},
        {"SingleValue without a name", "16", kNamelessSingleValue, "V_X_TeachinSelect", "", {}, {0x01}, "1"},
        {"SingleValue with a name", "16", kNamelessSingleValue, "V_X_TeachinSelect", "", {}, {0x02},
         "Param channel 2"},
        {"SingleValue name that starts with digits", "16", kNameStartingWithDigits, "V_X_TeachinSelect", "", {},
         {0x02}, "4mA - 20mA"},
        {"64-bit SingleValue names its own value", "16", kUptime64WithName, "V_X_Uptime", "", {},
         {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05}, "Ok"},
        {"64-bit SingleValue names no other value", "16", kUptime64WithName, "V_X_Uptime", "", {},
         {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, "4294967295"},
    };
    for (const ShownCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + ", example " + test.example);
        // Each case loads its own document, so the edits of one do not reach the next.
        ValueDocument file;
        ASSERT_TRUE(file.LoadExample(test.example, test.edits));
        const IoddRowValue value(file.Document(), test.variableId, test.subindex, test.format);
        EXPECT_EQ(ShownText(value, test.bytes), QString::fromUtf8(test.shown));
    }
}

// The value choice names a value without a name by the value itself.
TEST(IoddRowValueTest, AChoiceWithoutANameShowsItsValue) {
    if (!ValueDocument::SharedFilesPresent()) GTEST_SKIP() << "the shared IODD files are missing";
    ValueDocument file;
    ASSERT_TRUE(file.LoadExample("16", kNamelessSingleValue));
    int32_t kind = 0;
    SingleValueMap values;
    ASSERT_TRUE(file.Document().GetVariableSingleValues("V_X_TeachinSelect", "", kind, values));
    const IoddRowValue value(file.Document(), "V_X_TeachinSelect", "");
    // The map is keyed by the value written as text, and at() throws if the file does not list
    // that value. Value 1 has lost its name through the edit, value 2 has kept it.
    EXPECT_EQ(value.ChoiceText("1", values.at("1")), QStringLiteral("1"));
    EXPECT_EQ(value.ChoiceText("2", values.at("2")), QStringLiteral("Param channel 2"));
}

struct EditCase {
    const char* construct;
    const char* example;
    Edits edits;
    const char* variableId;
    const char* subindex;
    RowFormat format;
    const char* typed;
    // The raw text of the value the typed one replaces; empty for a value never read.
    const char* replaced;
    // The bytes of the whole record as the device holds them, in which the edit replaces one item;
    // empty where there is no record around the value.
    std::vector<uint8_t> held;
    IoddRowValue::Encoding encoding;
    // Empty where the bytes are not compared: the date cases are checked by what they show back,
    // the text that is too long by its encoding result.
    std::vector<uint8_t> bytes;
    const char* shownBack;
};

// Editing: a text typed in the row's shown form becomes the bytes the device gets, and those
// bytes show what was typed.
TEST(IoddRowValueTest, WritesWhatIsTypedInTheRowsOwnForm) {
    if (!ValueDocument::SharedFilesPresent()) GTEST_SKIP() << "the shared IODD files are missing";
    using Encoding = IoddRowValue::Encoding;
    // The Hex row with gradient 2 takes a decimal number: 50 / 2 is 25, or 0x19. In the mixed
    // record 300 becomes 0x012C in the third and fourth bytes and the other six stay as held; in
    // the boolean record 0x0E becomes 0x0F, with only the lowest bit changed. The typed "tag" is
    // short, so it is the declared length of 240 that makes it too long.
    const std::vector<EditCase> cases{
        {"date typed alone on a row never read", "16", kUptimeAsTime, "V_X_Uptime", "", {}, "2024/05/31", "", {},
         Encoding::kDone, {}, "2024/05/31 00:00:00"},
        {"date typed alone keeps the time it replaces", "16", kUptimeAsTime, "V_X_Uptime", "", {}, "2024/05/31",
         "2023/02/28 03:21:33", {}, Encoding::kDone, {}, "2024/05/31 03:21:33"},
        {"Hex row with a gradient", "16", {}, "V_X_Uptime", "", {"2", "", "Hex"}, "50.000000", "", {},
         Encoding::kDone, {0x00, 0x00, 0x00, 0x19}, "50.000000"},
        {"Dec.4 with gradient 0.0001", "16", {}, "V_X_Uptime", "", {"0.0001", "0", "Dec.4"}, "12345.6789", "", {},
         Encoding::kDone, {0x07, 0x5B, 0xCD, 0x15}, "12345.6789"},
        {"integer item of a record sent whole", "10", kMixedRecordSentWhole, "V_X_ParamRecordMixed", "3", {}, "300",
         "250", kMixedRecordBytes, Encoding::kDone, {0x01, 0x00, 0x01, 0x2C, 0x47, 0x43, 0x50, 0x00}, "300"},
        {"boolean item named by 1", "10", kBooleanNamesAsNumbers, "V_X_ParamRecordBool", "1", {}, "1", "false",
         {0x0E}, Encoding::kDone, {0x0F}, "Enabled"},
        {"text longer than one request carries", "16", kLongFunctionTag, "V_CP_FunctionTag", "", {}, "tag", "", {},
         Encoding::kTooLong, {}, ""},
    };
    for (const EditCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + ", example " + test.example);
        ValueDocument file;
        ASSERT_TRUE(file.LoadExample(test.example, test.edits));
        const IoddRowValue value(file.Document(), test.variableId, test.subindex, test.format);
        std::string raw;
        // The replaced value supplies what the typed text leaves out: 2024/05/31 typed over
        // 2023/02/28 03:21:33 keeps 03:21:33, while on a row never read the time comes out as
        // 00:00:00.
        ASSERT_TRUE(value.ReadTyped(test.typed, test.replaced, raw));
        std::vector<uint8_t> bytes;
        IsduItemInfo size;
        ASSERT_EQ(value.Encode(raw, test.held.data(), static_cast<uint8_t>(test.held.size()), bytes, size),
                  test.encoding);
        // The checks that follow need encoded bytes, so a case that expects a refusal ends here.
        if (test.encoding != Encoding::kDone) continue;
        if (!test.bytes.empty()) {
            EXPECT_EQ(bytes, test.bytes);
        }
        EXPECT_EQ(size.byteLength, bytes.size());
        // What comes back need not be the typed text itself: 1 typed into the named boolean shows
        // as Enabled.
        EXPECT_EQ(ShownText(value, bytes), QString::fromUtf8(test.shownBack));
    }
}

}  // namespace
