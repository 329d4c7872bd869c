/*
 * Parses the embedded JSON once into a map from text id to up to three texts, and answers lookups
 * from that map. Get builds the table through FromJson, which hands each array element to
 * ReadEntry and keeps the entries it accepts. Unreadable JSON leaves a trace line and an empty
 * table, so lookups then give nullptr.
 */
#include "ui/texts/CStringTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "comm/serial/trace/DebugTrace.h"
#include "ui/texts/StringTableJson.h"

namespace {

// The order must match TextLanguage, because FindText uses the enum value as index into the arrays
// filled in this order.
constexpr std::array<const char*, 3> kLanguageKeys{"en", "ja", "zh"};
constexpr double kMaxTextId = 0xFFFF;

}  // namespace

const CStringTable& CStringTable::Get() {
  // fromRawData does not copy, so the bytes must outlive the parse, as static data does.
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
    unsigned id = 0;
    Texts texts;
    if (!ReadEntry(value.toObject(), id, texts)) continue;
    // emplace leaves an existing id alone, so the first of two entries with the same id wins.
    if (!table.m_texts.emplace(id, texts).second) DebugTrace("string table entry %u repeated: skipped\n", id);
  }
  return table;
}

bool CStringTable::ReadEntry(const QJsonObject& entry, unsigned& id, Texts& texts) {
  const double number = entry.value("id").toDouble(-1);
  // A missing or non-numeric id arrives as -1 and fails the range test; 12.5 fails the floor test.
  if (!(number >= 0 && number <= kMaxTextId) || number != std::floor(number)) {
    DebugTrace("string table entry without a valid id skipped\n");
    return false;
  }
  id = static_cast<unsigned>(number);
  for (std::size_t i = 0; i < kLanguageKeys.size(); ++i) {
    const QJsonValue text = entry.value(kLanguageKeys[i]);
    // A language may be absent: its present flag stays false and FindText gives nullptr, whereas
    // an empty string counts as a text.
    if (text.isUndefined()) continue;
    if (!text.isString()) {
      DebugTrace("string table entry %u skipped: its \"%s\" is not a text\n", id, kLanguageKeys[i]);
      return false;
    }
    texts.byLanguage[i] = text.toString();
    texts.present[i] = true;
  }
  return true;
}
