#pragma once

#include <QJsonObject>
#include <QString>
#include <array>
#include <map>
#include <vector>

#include "ui/texts/LanguageIds.h"

// The program's string table, compiled in from res/strings.json: per text id an English,
// a Japanese and a Chinese text. Loaded once, on first use, and read-only afterwards.
class CStringTable {
 public:
  static const CStringTable& Get();

  // The text of textId in language, or nullptr when the table holds none.
  const QString* FindText(unsigned textId, TextLanguage language) const;
  std::vector<unsigned> TextIds() const;

  // Reads the table's JSON; an entry that is not an object with a numeric "id" and string
  // "en", "ja", "zh" members, or that repeats an id, is skipped with a trace line.
  static CStringTable FromJson(const QByteArray& json);

 private:
  struct Texts {
    std::array<QString, 3> byLanguage;
    std::array<bool, 3> present{};
  };
  static bool ReadEntry(const QJsonObject& entry, unsigned& id, Texts& texts);

  std::map<unsigned, Texts> m_texts;
};
