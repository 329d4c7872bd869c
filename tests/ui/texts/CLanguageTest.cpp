/*
 * Tests how the interface language selects the string table, how missing texts are reported and
 * how a table is read from JSON. The first group works on the process-wide language holder and
 * compares loaded texts with direct look-ups in the table. The second group builds small tables
 * from literals and needs no language setting.
 */
#include <QByteArray>

#include "TextsTestSupport.h"
#include "ui/texts/CStringTable.h"

namespace {

constexpr unsigned kNoCommunication = 463;
constexpr unsigned kIdWithoutText = 999;

// Looks the expected text up in the table directly, past the language selection under test; a
// missing text becomes an empty string.
QString TableText(unsigned textId, TextLanguage language) {
  const QString* text = CStringTable::Get().FindText(textId, language);
  return text != nullptr ? *text : QString();
}

TEST_F(TextsTest, ChineseIsStoredWholeAndLaterTextsComeFromTheChineseTable) {
  GetLanguageHolder().SetUiLanguage(0x20004);
  EXPECT_EQ(GetLanguageHolder().m_languageId, 0x20004);
  // The thread gets only the low 16 bits: 0x20004 becomes 0x0004, while the holder keeps the full
  // value.
  EXPECT_EQ(GetThreadUiLanguage(), 0x0004);
  QString text;
  EXPECT_EQ(GetLanguageHolder().LoadStringText(text, kNoCommunication),
            TableText(kNoCommunication, TextLanguage::Chinese));
  // If both languages had the same text here, the check above could not tell which table was used.
  EXPECT_NE(text, TableText(kNoCommunication, TextLanguage::English));
}

TEST_F(TextsTest, EachLanguageIdentifierLoadsItsOwnTable) {
  // The low ten bits of a Windows language identifier name the primary language: 0x0411 gives
  // 0x11, Japanese, and 0x0804 gives 0x04, Chinese. 0x0407 gives 0x07, which has no table of its
  // own, and is expected to load English.
  const std::vector<std::pair<int32_t, TextLanguage>> cases{
      {0x0009, TextLanguage::English}, {0x0011, TextLanguage::Japanese}, {0x20004, TextLanguage::Chinese},
      {0x0411, TextLanguage::Japanese}, {0x0804, TextLanguage::Chinese}, {0x0409, TextLanguage::English},
      {0x0407, TextLanguage::English}};
  for (const auto& [id, language] : cases) {
    GetLanguageHolder().SetUiLanguage(id);
    QString text;
    EXPECT_EQ(LoadStringById(text, kNoCommunication), TableText(kNoCommunication, language)) << std::hex << id;
  }
}

TEST_F(TextsTest, LoadingFollowsTheUiLanguageNotTheStoredIdentifier) {
  GetLanguageHolder().SetUiLanguage(0x0009);
  // Writes the member past SetUiLanguage, so the stored identifier and the UI language disagree;
  // the text has to stay English.
  GetLanguageHolder().m_languageId = 0x0011;
  QString text;
  EXPECT_EQ(GetLanguageHolder().LoadStringText(text, kNoCommunication), "No communication with KS.");
}

TEST_F(TextsTest, AnyLanguageObjectStoresTheIdentifierInTheProcessWideHolder) {
  CLanguage other;
  other.SetUiLanguage(0x0011);
  EXPECT_EQ(GetLanguageHolder().m_languageId, 0x0011);
  // The object through which the call was made keeps its own member unchanged.
  EXPECT_EQ(other.m_languageId, 0);
  EXPECT_EQ(&GetLanguageHolder(), &GetLanguageHolder());
}

TEST_F(TextsTest, AnIdWithoutTextLoadsEmptyAndIsRecordedOnceUntilRead) {
  GetLanguageHolder().SetUiLanguage(0x0009);
  QString text = "earlier text";
  QString& result = LoadStringById(text, kIdWithoutText);
  EXPECT_EQ(&result, &text);
  EXPECT_TRUE(text.isEmpty());
  LoadStringById(text, 101);
  LoadStringById(text, 212);
  LoadStringById(text, kIdWithoutText);
  // 999 was asked for twice but is listed once, and it comes before 212 because it was missed
  // first. 101 has a text and does not appear.
  EXPECT_EQ(TakeMissingTextIds(), (std::vector<unsigned>{kIdWithoutText, 212}));
  // Taking the list also empties it.
  EXPECT_TRUE(TakeMissingTextIds().empty());
}

TEST(StringTableJson, TextsKeepTheirBlanksAndLineBreaks) {
  // In a raw string the backslashes reach the JSON parser, which turns them into the line break
  // and the quotes.
  const CStringTable table = CStringTable::FromJson(
      R"([{"id": 7, "en": " Unit SETS ", "ja": "a\r\nb", "zh": "\"x\""}])");
  EXPECT_EQ(*table.FindText(7, TextLanguage::English), " Unit SETS ");
  EXPECT_EQ(*table.FindText(7, TextLanguage::Japanese), "a\r\nb");
  EXPECT_EQ(*table.FindText(7, TextLanguage::Chinese), "\"x\"");
}

TEST(StringTableJson, BadEntriesAreSkippedAndTheRestKept) {
  const CStringTable table = CStringTable::FromJson(R"([
    {"id": 1, "en": "one", "ja": "ichi", "zh": "yi"},
    {"en": "no id"},
    {"id": -2, "en": "negative"},
    {"id": 2.5, "en": "fraction"},
    {"id": 1e20, "en": "too large"},
    {"id": "3", "en": "id as text"},
    {"id": 4, "en": 4},
    {"id": 1, "en": "repeated"},
    {"id": 5, "zh": "only Chinese"},
    7
  ])");
  // The first entry with id 1 wins over the repeated one. Id 4 is dropped because its only text is
  // a number, while id 5 stays with a single language.
  EXPECT_EQ(table.TextIds(), (std::vector<unsigned>{1, 5}));
  EXPECT_EQ(*table.FindText(1, TextLanguage::English), "one");
  // A language without a text gives a null pointer, not an empty string, so callers have to check
  // before they use the result.
  EXPECT_EQ(table.FindText(5, TextLanguage::English), nullptr);
  EXPECT_EQ(*table.FindText(5, TextLanguage::Chinese), "only Chinese");
}

TEST(StringTableJson, ATableThatIsNotAJsonArrayIsEmpty) {
  // Covers an object in place of an array and an array that is cut off: even its complete first
  // text must not be kept.
  for (const char* json : {"", "{\"id\": 1}", "[{\"id\": 1, \"en\": \"x\"", "not json"})
    EXPECT_TRUE(CStringTable::FromJson(json).TextIds().empty()) << json;
}

}  // namespace
