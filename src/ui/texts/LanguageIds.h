#pragma once

#include <cstdint>

// Language indexes (0 English, 1 Japanese, 2 Chinese, -1 none chosen), Windows-style language
// and locale identifiers, and the table each identifier's texts come from.

enum class TextLanguage { English, Japanese, Chinese };

// 0 -> 0x0009, 1 -> 0x0011, 2 -> 0x20004; any other index -> 0.
uint32_t LanguageIdFromIndex(int32_t languageIndex);

// Exactly 0x0004 -> 2, exactly 0x0411 -> 1, every other locale (0x0804 included) -> 0.
int32_t LanguageIndexFromLocaleId(uint32_t localeId);

// A POSIX locale name ("ja_JP.UTF-8", "zh", "zh_CN.GB2312", "C") as a locale identifier:
// Japanese 0x0411, neutral Chinese 0x0004, the Chinese regions their own identifiers,
// anything else 0x0409.
uint32_t LocaleIdFromLocaleName(const char* localeName);

// The user's default locale: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty, as a locale identifier (0x0409 when none is).
uint32_t GetUserDefaultLocaleId();

// The table texts come from: the identifier's primary language (its low 10 bits), with
// English for every language the table does not hold.
TextLanguage TextLanguageOfId(uint32_t languageId);
