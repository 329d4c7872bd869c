/*
 * Holds the UI language in one atomic, wider than 16 bits so that -1 can mean "not set" without
 * clashing with a language id, even 0xFFFF.
 */
#include "ui/texts/ThreadUiLanguage.h"

#include <atomic>

#include "ui/texts/LanguageIds.h"

namespace {

constexpr int32_t kSystemDefault = -1;
std::atomic<int32_t> g_threadUiLanguage{kSystemDefault};

}  // namespace

uint16_t GetThreadUiLanguage() {
  const int32_t language = g_threadUiLanguage.load();
  if (language == kSystemDefault) return static_cast<uint16_t>(GetUserDefaultLocaleId());
  return static_cast<uint16_t>(language);
}

void SetThreadUiLanguage(uint16_t languageId) { g_threadUiLanguage.store(languageId); }
