/*
 * Records a language choice in one shared object, whichever CLanguage it was called on, and
 * forwards it to the setting LoadStringById reads.
 */
#include "ui/texts/CLanguage.h"

#include "ui/texts/LoadStringById.h"
#include "ui/texts/ThreadUiLanguage.h"

QString& CLanguage::LoadStringText(QString& out, unsigned textId) const { return LoadStringById(out, textId); }

void CLanguage::SetUiLanguage(int32_t languageId) {
  GetLanguageHolder().m_languageId = languageId;
  SetThreadUiLanguage(static_cast<uint16_t>(languageId & 0xFFFF));
}

CLanguage& GetLanguageHolder() {
  static CLanguage holder;
  return holder;
}
