/*
 * Checks the contents of the string table in three languages. The quoted list supplies the
 * expected English texts and, with one id added, the exact set of ids the table may hold. Most
 * checks load texts through the fixture's TextIn, which follows the UI language; one reads
 * CStringTable directly. Further tests cover ids that must have no text, a line composed of two
 * texts, and the station's name in message boxes.
 */
#include <cstdio>
#include <set>
#include <vector>

#include "TextsTestSupport.h"
#include "QuotedEnglishTexts.h"
#include "ui/texts/CStringTable.h"

namespace {

// Ids whose English text is ours to write, and ids that must stay out of the table.
constexpr unsigned kErrorCountLead = 106;
constexpr unsigned kErrorCountTail = 279;
// Keep the order: the last step of the test that uses this list compares it element by element
// with the missing-id record.
const std::vector<unsigned> kIdsWithoutText{192, 208, 209, 210, 212};

TEST_F(TextsTest, EveryQuotedIdHasItsEnglishTextByteForByteAndAJapaneseAndChineseText) {
  for (const auto& quoted : QuotedEnglishTexts()) {
    // Adds the id to the failure messages of this round, which otherwise show just the texts.
    SCOPED_TRACE(quoted.textId);
    EXPECT_EQ(TextIn(kEnglish, quoted.textId), quoted.english);
    EXPECT_FALSE(TextIn(kJapanese, quoted.textId).empty());
    EXPECT_FALSE(TextIn(kChinese, quoted.textId).empty());
  }
  EXPECT_TRUE(TakeMissingTextIds().empty());
}

TEST_F(TextsTest, QuotedTextsKeepTheirBlanksQuotesAndSpellings) {
  // Texts that a tidy-up would be likely to alter. Ids 525 and 527 differ in nothing but the
  // trailing blank, so neither may be trimmed or merged into the other.
  const std::vector<QuotedEnglishText> odd{
      {270, " Unit SETS "},
      {370, "The number of input characters are exceeded "},
      {525, "Turn the power off and on again. "},
      {527, "Turn the power off and on again."},
      {110, "Apply allms"},
      {484, "Vaue invalid."},
      {480, "Value\xEF\xBC\x9A"},
      {147, "Click on the \"Load IODD File\" button to register the IODD file."},
      {483, "The setting value exceeds the \"User set value upper/lower limit\". Proceed the setting?"},
      {544, "Change the \"Input size\" and \"Output size\" settings in accordance with the size of the "
            "connected IO-Link device."},
      {549, "If a device verification is not performed, change the \"Device verification\" setting to "
            "\"0\" (disable)."},
  };
  for (const auto& text : odd) EXPECT_EQ(TextIn(kEnglish, text.textId), text.english) << text.textId;
}

TEST_F(TextsTest, TheTableHoldsExactlyTheUsedIdsEachInAllThreeLanguages) {
  // The lead, 106, is added by hand; the tail, 279, has to come in through the quoted list.
  std::set<unsigned> used{kErrorCountLead};
  for (const auto& quoted : QuotedEnglishTexts()) used.insert(quoted.textId);
  const auto ids = CStringTable::Get().TextIds();
  // Equality works both ways: an id in the table that nothing uses fails just like a used id that
  // is absent.
  EXPECT_EQ(std::set<unsigned>(ids.begin(), ids.end()), used);
  for (const unsigned id : ids)
    for (const auto language : {TextLanguage::English, TextLanguage::Japanese, TextLanguage::Chinese}) {
      const QString* text = CStringTable::Get().FindText(id, language);
      // ASSERT, because the next line dereferences the pointer.
      ASSERT_NE(text, nullptr) << id;
      // Trimmed first, so a text of nothing but blanks counts as empty.
      EXPECT_FALSE(text->trimmed().isEmpty()) << id;
    }
}

TEST_F(TextsTest, IdsWithoutTextLoadEmptyInEveryLanguageAndAreRecordedAsMissing) {
  for (const int32_t language : {kEnglish, kJapanese, kChinese})
    for (const unsigned id : kIdsWithoutText) EXPECT_EQ(TextIn(language, id), "") << id;
  // Five ids loaded in three languages make 15 loads but five entries: a repeated id is recorded
  // once.
  EXPECT_EQ(TakeMissingTextIds(), kIdsWithoutText);
}

TEST_F(TextsTest, ErrorCountLineReadsWithTheCountBetweenItsTwoTexts) {
  const std::vector<std::pair<int32_t, std::string>> expected{
      {kEnglish, " Currently  3 errors are occurred."},
      {kJapanese, " 現在  3 件のエラーが発生しています。"},
      {kChinese, " 当前  3 个错误正在发生。"},
  };
  for (const auto& [language, line] : expected) {
    char formatted[128];
    // %3d pads the count to three places, so 3 becomes "  3" and supplies both blanks after
    // "Currently"; the lead text must not end in a blank. The strings returned by TextIn live
    // until the call ends, which keeps the c_str pointers valid.
    std::snprintf(formatted, sizeof formatted, " %s%3d%s", TextIn(language, kErrorCountLead).c_str(), 3,
                  TextIn(language, kErrorCountTail).c_str());
    EXPECT_EQ(formatted, line);
  }
}

// The boxes that tell a refusal or a missing answer name the station as the others do: "KS", in
// every language; the ISDU page's refusal, the device scan's, the ON-count clear's, the data
// storage clear's (refused, or its reply unreadable), a unit's settings and forced I/O, and a
// device window's refusal and give-up.
TEST_F(TextsTest, RefusalBoxesNameTheStationKsInEveryLanguage) {
  const std::vector<unsigned> boxes{2001, 2003, 2004, 2005, 2007, 2008, 1000, 1001, 683, 1990};
  const std::vector<std::pair<int32_t, std::vector<std::string>>> otherNames{
      {kEnglish, {"station"}},
      {kJapanese, {"ステーション"}},
      {kChinese, {"站点"}},
  };
  for (const auto& [language, names] : otherNames)
    for (const unsigned id : boxes) {
      const std::string text = TextIn(language, id);
      EXPECT_NE(text.find("KS"), std::string::npos) << id << ": " << text;
      // The search is case-sensitive, so the English check covers the lower-case word.
      for (const std::string& name : names) EXPECT_EQ(text.find(name), std::string::npos) << id << ": " << text;
    }
}

}  // namespace
