#include "ui/texts/CStringTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "comm/serial/DebugTrace.h"
#include "ui/texts/StringTableJson.h"

namespace {

constexpr std::array<const char*, 3> kLanguageKeys{"en", "ja", "zh"};
constexpr double kMaxTextId = 0xFFFF;

}  // namespace

const CStringTable& CStringTable::Get() {
  static const CStringTable table = FromJson(QByteArray::fromRawData(
      reinterpret_cast<const char*>(g_stringTableJson), static_cast<qsizetype>(g_stringTableJsonSize)));
  return table;
}

const QString* CStringTable::FindText(unsigned textId, TextLanguage language) const {
  const auto found = m_texts.find(textId);
  const auto index = static_cast<std::size_t>(language);
  if (found == m_texts.end() || !found->second.present[index]) return nullptr;
  return &found->second.byLanguage[index];
}

std::vector<unsigned> CStringTable::TextIds() const {
  std::vector<unsigned> ids;
  ids.reserve(m_texts.size());
  for (const auto& [id, texts] : m_texts) ids.push_back(id);
  return ids;
}

CStringTable CStringTable::FromJson(const QByteArray& json) {
  CStringTable table;
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError) {
    DebugTrace("string table unreadable at offset %d: %s\n", static_cast<int>(error.offset),
               qPrintable(error.errorString()));
    return table;
  }
  if (!document.isArray()) {
    DebugTrace("string table is not a list of entries\n");
    return table;
  }
  for (const QJsonValue& value : document.array()) {
    const QJsonObject entry = value.toObject();
    const double id = entry.value("id").toDouble(-1);
    if (!(id >= 0 && id <= kMaxTextId) || id != std::floor(id)) {
      DebugTrace("string table entry without a valid id skipped\n");
      continue;
    }
    Texts texts;
    bool valid = true;
    for (std::size_t i = 0; i < kLanguageKeys.size(); ++i) {
      const QJsonValue text = entry.value(kLanguageKeys[i]);
      if (text.isUndefined()) continue;
      valid = valid && text.isString();
      texts.byLanguage[i] = text.toString();
      texts.present[i] = true;
    }
    if (!valid || !table.m_texts.emplace(static_cast<unsigned>(id), texts).second)
      DebugTrace("string table entry %u skipped: repeated id or a text that is not a string\n",
                 static_cast<unsigned>(id));
  }
  return table;
}
