/*
 * Converts between language indexes, locale names and numeric identifiers, and picks the text
 * language for an identifier. GetUserDefaultLocaleId passes the first non-empty environment value
 * to LocaleIdFromLocaleName, which cuts it up with SplitLocaleName and sends Chinese names on to
 * ChineseLocaleId. Names that match nothing end at US English, so callers need no error path.
 */
#include "ui/texts/LanguageIds.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

constexpr uint32_t kEnglishUs = 0x0409;
constexpr uint32_t kJapanese = 0x0411;
constexpr uint32_t kChineseNeutral = 0x0004;
constexpr uint32_t kPrimaryLanguageMask = 0x03FF;

struct ChineseRegion {
  std::string_view territory;
  uint32_t localeId;
};

constexpr std::array<ChineseRegion, 5> kChineseRegions{{
    {"CN", 0x0804},
    {"TW", 0x0404},
    {"HK", 0x0C04},
    {"SG", 0x1004},
    {"MO", 0x1404},
}};

// "language[_territory][.codeset][@modifier]" split into its language and territory.
void SplitLocaleName(std::string_view name, std::string_view& language, std::string_view& territory) {
  // "zh_CN.GB2312" becomes "zh_CN"; with neither mark present, find_first_of gives npos and substr
  // keeps the whole name.
  name = name.substr(0, name.find_first_of(".@"));
  const auto underscore = name.find('_');
  language = name.substr(0, underscore);
  territory = underscore == std::string_view::npos ? std::string_view{} : name.substr(underscore + 1);
}

uint32_t ChineseLocaleId(std::string_view territory) {
  if (territory.empty()) return kChineseNeutral;
  for (const auto& region : kChineseRegions)
    if (region.territory == territory) return region.localeId;
  // A territory outside the table falls back to English, not to neutral Chinese.
  return kEnglishUs;
}

}  // namespace

uint32_t LanguageIdFromIndex(int32_t languageIndex) {
  switch (languageIndex) {
    case 0: return 0x0009;
    case 1: return 0x0011;
    case 2: return 0x20004;
    default: return 0;
  }
}

int32_t LanguageIndexFromLocaleId(uint32_t localeId) {
  if (localeId == kChineseNeutral) return 2;
  if (localeId == kJapanese) return 1;
  return 0;
}

uint32_t LocaleIdFromLocaleName(const char* localeName) {
  if (localeName == nullptr) return kEnglishUs;
  std::string_view language;
  std::string_view territory;
  SplitLocaleName(localeName, language, territory);
  if (language == "ja") return kJapanese;
  if (language == "zh") return ChineseLocaleId(territory);
  return kEnglishUs;
}

uint32_t GetUserDefaultLocaleId() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty is passed over, so LANG still counts when LC_ALL is "".
    if (value != nullptr && *value != '\0') return LocaleIdFromLocaleName(value);
  }
  return kEnglishUs;
}

TextLanguage TextLanguageOfId(uint32_t languageId) {
  // 0x0411 and 0x0011 both reduce to 0x11; 0x0804, 0x0004 and 0x20004 all reduce to 0x04.
  switch (languageId & kPrimaryLanguageMask) {
    case 0x11: return TextLanguage::Japanese;
    case 0x04: return TextLanguage::Chinese;
    default: return TextLanguage::English;
  }
}
