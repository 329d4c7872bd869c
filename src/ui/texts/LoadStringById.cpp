/*
 * Looks an id up in the string table under the current UI language, then copies the text out or
 * clears the caller's string and notes the miss.
 */
#include "ui/texts/LoadStringById.h"

#include "ui/texts/CStringTable.h"
#include "ui/texts/MissingTextIds.h"
#include "ui/texts/ThreadUiLanguage.h"

namespace {

constexpr qsizetype kMaxTextLength = 1023;

}  // namespace

QString& LoadStringById(QString& out, unsigned textId) {
  const QString* text = CStringTable::Get().FindText(textId, TextLanguageOfId(GetThreadUiLanguage()));
  if (text == nullptr) {
    RecordMissingTextId(textId);
    out.clear();
    return out;
  }
  out = text->left(kMaxTextLength);
  return out;
}
