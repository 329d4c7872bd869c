/*
 * Guards the column headings of the list pages against two columns with the same name. A table
 * holds, for each list, headings built from a fixed text, a text id or both; the test resolves
 * them in English, Japanese and Chinese and collects them in a set that refuses repeats. Resolving
 * goes through the shared fixture, which sets the UI language and whose record of missing ids is
 * checked at the end.
 */
#include <set>
#include <string>
#include <vector>

#include "TextsTestSupport.h"

namespace {

// A column heading: a fixed text shown the same in every language, followed by the text of
// an id (0 for none).
struct Heading {
  std::string fixed;
  unsigned textId = 0;
};

Heading Id(unsigned textId) { return {{}, textId}; }
Heading Fixed(const char* text) { return {text, 0}; }
// The fixed part comes first: FixedThenId("CH/", 386) reads as "CH/" directly followed by text
// 386, with no blank between.
Heading FixedThenId(const char* text, unsigned textId) { return {text, textId}; }

struct ColumnTable {
  // Serves as the label in failure messages; no lookup depends on it.
  const char* list;
  std::vector<Heading> headings;
};

// Every list's column table. Pages find their cells by heading text, so the non-empty headings
// of one list must differ in each language.
const std::vector<ColumnTable> kColumnTables{
    {"channel selection", {Id(323)}},
    {"I/O monitor", {Fixed("NO."), Id(118), Id(231), Fixed("IO"), Id(243)}},
    {"I/O memory units", {Fixed("NO."), Id(230), Id(231), Id(288), Id(289), Id(238), Id(272)}},
    {"current errors", {Id(239), Fixed("NO."), Id(231), FixedThenId("CH/", 386), Id(241), Id(242)}},
    {"error detail", {Fixed(""), Fixed("")}},
    {"error log", {Id(235), Id(236), Id(237), Id(238), Id(231), Fixed("NO."), Fixed("CH")}},
    {"export/import units", {Id(229), Id(230)}},
    {"unit settings", {Fixed("NO."), Id(270), Id(260), Id(259)}},
    {"point settings", {Fixed("NO."), Id(386), Id(271), Id(260), Id(259)}},
    {"channel settings", {Fixed("NO."), Fixed("CH"), Id(271), Id(260), Id(259)}},
    {"port settings", {Fixed("NO."), Fixed("Port"), Id(271), Id(260), Id(259)}},
    {"connector settings", {Fixed("NO."), Id(232), Id(270), Id(260), Id(259)}},
    {"forced I/O device", {Fixed("IO"), Id(260)}},
    {"forced I/O edit", {Fixed("IO"), Id(325)}},
    {"status detail, terminal", {Fixed("NO."), Id(399), Id(561)}},
    {"status detail, digital", {Id(386), Id(256), Id(187), Id(237), Id(238)}},
    {"status detail, analog", {Fixed("CH"), Id(256), Id(237), Id(238)}},
    {"status detail, IO-Link master", {Fixed("Port"), Id(305), Id(288), Id(289), Id(237), Id(238)}},
    {"IO-Link ports", {Fixed("PORT"), Id(555), Id(556), Id(557), Id(288), Id(289)}},
    {"IO-Link port details", {Fixed("NO."), Id(399), Id(561)}},
    {"IODD parameters", {Id(568), Fixed("R/W"), Id(260), Id(259), Id(569), Id(570)}},
    {"port diagnosis", {Id(424), Fixed("Event Qualifier"), Fixed("Event code")}},
    {"port ISDU errors", {Id(424), Fixed("I-Service"), Fixed("Error code"), Fixed("Additional code")}},
    {"device identification", {Id(564), Id(399), Id(242)}},
    {"device IODD file", {Id(399), Id(242)}},
    {"device connection", {Id(564), Id(565), Id(566), Id(567)}},
    {"device process data", {Id(568), Id(260), Id(570)}},
};

TEST_F(TextsTest, ColumnHeadingsOfEveryListDifferInEachLanguage) {
  for (const int32_t language : {kEnglish, kJapanese, kChinese})
    for (const auto& table : kColumnTables) {
      // A new set for each list and language, so a heading such as text 260 may recur in other
      // lists.
      std::set<std::string> seen;
      for (const auto& heading : table.headings) {
        // Id 0 must not reach TextIn, since it stands for "no id" and not for a text to look up.
        const std::string idText = heading.textId != 0 ? TextIn(language, heading.textId) : "";
        if (heading.textId != 0) {
          // Checked apart from the joined heading: a blank text would be skipped below, and behind
          // "CH/" it would be hidden by the fixed part.
          EXPECT_FALSE(idText.empty()) << table.list << " " << heading.textId;
        }
        const std::string text = heading.fixed + idText;
        if (!text.empty()) {
          // The second member of insert's result is false when the set already holds that text.
          EXPECT_TRUE(seen.insert(text).second)
              << table.list << ": heading \"" << text << "\" twice in language " << std::hex << language;
        }
      }
    }
  EXPECT_TRUE(TakeMissingTextIds().empty());
}

}  // namespace
