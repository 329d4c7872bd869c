#pragma once

#include <cstdint>

// The UI language texts are loaded in (the thread UI language of the Windows program; only the
// UI thread loads texts). Until it is first set it is the user's default locale.
uint16_t GetThreadUiLanguage();
void SetThreadUiLanguage(uint16_t languageId);
