#pragma once

#include <QString>
#include <cstdint>

// One row of the unit catalogue: the model code and the texts that name a unit type. The text
// fields hold the texts in the language current when the row was looked up; the pointer fields
// point to fixed texts.
struct UnitCatalogueEntry {
    uint32_t id = 0;  // type code; 0 marks the no-match row
    const char* model = nullptr;
    QString name;
    QString category;
    QString connector;
    const char* count = nullptr;  // right-aligned to two characters, or empty
    QString countUnitText;        // in the current language
    const char* countUnit = nullptr;  // in fixed English
    const char* polarity = nullptr;
    const char* kind = nullptr;

    UnitCatalogueEntry() = default;
    UnitCatalogueEntry(uint32_t id, const char* model, const QString& name, const QString& category,
                       const QString& connector, const char* count, const QString& countUnitText,
                       const char* countUnit, const char* polarity, const char* kind)
        : id(id),
          model(model),
          name(name),
          category(category),
          connector(connector),
          count(count),
          countUnitText(countUnitText),
          countUnit(countUnit),
          polarity(polarity),
          kind(kind) {}
};
