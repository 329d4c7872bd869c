/*
 * Checks how a locale becomes a UI language. A locale name from the environment gives a locale
 * identifier, that gives a language index, and the index gives the language identifier; a separate
 * function picks the text table from an identifier. The first tests feed each function a table of
 * inputs, and the last one runs environment variables through to the index. The variables belong
 * to the whole process, so a fixture saves and restores them.
 */
#include <cstdlib>
#include <optional>
#include <vector>

#include "TextsTestSupport.h"
#include "ui/texts/LanguageIds.h"

namespace {

TEST(LanguageIds, IndexGivesItsLanguageIdentifier) {
  // Indexes outside 0 to 2, on either side, give identifier 0.
  const std::vector<std::pair<int32_t, uint32_t>> cases{
      {0, 0x0009}, {1, 0x0011}, {2, 0x20004}, {-1, 0}, {3, 0}, {4, 0}};
  for (const auto& [index, id] : cases) EXPECT_EQ(LanguageIdFromIndex(index), id) << index;
}

TEST(LanguageIds, OnlyTheNeutralChineseAndTheJapaneseLocaleChooseTheirLanguage) {
  // The match is on the whole identifier: 0x0804 and 0x0404 share their primary language with
  // 0x0004 yet give 0, and so does the neutral Japanese 0x0011.
  const std::vector<std::pair<uint32_t, int32_t>> cases{
      {0x0004, 2}, {0x0411, 1}, {0x0804, 0}, {0x0404, 0}, {0x0409, 0}, {0x0009, 0}, {0x0011, 0}, {0, 0}};
  for (const auto& [locale, index] : cases) EXPECT_EQ(LanguageIndexFromLocaleId(locale), index) << locale;
}

TEST(LanguageIds, LocaleNameGivesItsLocaleIdentifier) {
  // An encoding or modifier after the name is ignored. "jam" shows that starting with "ja" is not
  // enough, and "zh_XX" that an unlisted region gets the default 0x0409, not neutral Chinese.
  const std::vector<std::pair<const char*, uint32_t>> cases{
      {"ja_JP.UTF-8", 0x0411}, {"ja", 0x0411},         {"ja_JP@euro", 0x0411}, {"zh", 0x0004},
      {"zh.UTF-8", 0x0004},    {"zh_CN.UTF-8", 0x0804}, {"zh_CN", 0x0804},      {"zh_TW.UTF-8", 0x0404},
      {"zh_HK", 0x0C04},       {"zh_SG", 0x1004},       {"zh_MO", 0x1404},      {"zh_XX", 0x0409},
      {"en_US.UTF-8", 0x0409}, {"de_DE", 0x0409},       {"jv_ID", 0x0409},      {"jam", 0x0409},
      {"C", 0x0409},           {"POSIX", 0x0409},       {"", 0x0409},           {nullptr, 0x0409},
  };
  for (const auto& [name, id] : cases) EXPECT_EQ(LocaleIdFromLocaleName(name), id) << (name ? name : "null");
}

TEST(LanguageIds, PrimaryLanguagePicksTheTextTable) {
  // The primary language is the low ten bits: 0x0411 and 0x0011 both give 0x11, and 0x20004 gives
  // 0x04 like 0x0804. Other languages, such as 0x0407, and 0 use the English table.
  const std::vector<std::pair<uint32_t, TextLanguage>> cases{
      {0x0009, TextLanguage::English},  {0x0409, TextLanguage::English}, {0x0809, TextLanguage::English},
      {0x0011, TextLanguage::Japanese}, {0x0411, TextLanguage::Japanese}, {0x0004, TextLanguage::Chinese},
      {0x0804, TextLanguage::Chinese},  {0x0404, TextLanguage::Chinese},  {0x20004, TextLanguage::Chinese},
      {0x0407, TextLanguage::English},  {0, TextLanguage::English},
  };
  for (const auto& [id, language] : cases) EXPECT_EQ(TextLanguageOfId(id), language) << std::hex << id;
}

// Sets LC_ALL, LC_MESSAGES and LANG for one test and puts the previous values back.
class LocaleEnvironment : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

  void SetUp() override {
    for (std::size_t i = 0; i < 3; ++i) {
      const char* value = std::getenv(kVariables[i]);
      // Copied into a string because later setenv calls may invalidate getenv's pointer. An unset
      // variable leaves the optional empty, which keeps it distinct from one set to "".
      if (value != nullptr) m_saved[i] = value;
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < 3; ++i) Put(kVariables[i], m_saved[i] ? m_saved[i]->c_str() : nullptr);
  }
  static void Put(const char* variable, const char* value) {
    // Null removes the variable; the final 1 makes setenv overwrite an existing value.
    if (value != nullptr)
      setenv(variable, value, 1);
    else
      unsetenv(variable);
  }

 private:
  std::optional<std::string> m_saved[3];
};

TEST_F(LocaleEnvironment, StartLanguageFromTheUsersLocale) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    int32_t index;
  };
  // LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty value counts as unset, so {"",
  // "", "ja_JP.UTF-8"} gives 1, while "C" is a real value and stops the search with 0.
  const std::vector<Case> cases{
      {nullptr, nullptr, "ja_JP.UTF-8", 1},
      {nullptr, nullptr, "zh", 2},
      {nullptr, nullptr, "zh_CN.UTF-8", 0},
      {nullptr, nullptr, "en_US.UTF-8", 0},
      {nullptr, nullptr, nullptr, 0},
      {"ja_JP.UTF-8", "zh", "en_US.UTF-8", 1},
      {nullptr, "zh", "ja_JP.UTF-8", 2},
      {"", "", "ja_JP.UTF-8", 1},
      {"C", nullptr, "ja_JP.UTF-8", 0},
  };
  for (const auto& c : cases) {
    // All three are written for each row, nulls included, so nothing carries over from the row
    // before.
    Put("LC_ALL", c.lcAll);
    Put("LC_MESSAGES", c.lcMessages);
    Put("LANG", c.lang);
    EXPECT_EQ(LanguageIndexFromLocaleId(GetUserDefaultLocaleId()), c.index)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
