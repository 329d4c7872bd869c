#pragma once

#include <QString>
#include <cstdint>

// The language last applied. One process-wide instance (GetLanguageHolder); the connection
// dialog also derives from it.
class CLanguage {
 public:
  int32_t m_languageId = 0;

  // The text of textId in the current UI language; does not read m_languageId.
  QString& LoadStringText(QString& out, unsigned textId) const;

  // Stores languageId in the process-wide instance and makes its low 16 bits the UI language
  // later texts are loaded in.
  void SetUiLanguage(int32_t languageId);
};

CLanguage& GetLanguageHolder();
