#pragma once

#include <QString>

// A text of a display table: a string-table text, a fixed text, or a string-table text followed
// directly by a second string-table text or by a fixed text. Loaded at each use, so it follows a
// language change.
class UnitTextRef {
public:
    constexpr UnitTextRef() = default;
    constexpr UnitTextRef(unsigned id) : m_id(id) {}
    constexpr UnitTextRef(const char* fixed) : m_fixed(fixed) {}
    constexpr UnitTextRef(unsigned id, unsigned suffixId) : m_id(id), m_suffixId(suffixId) {}
    constexpr UnitTextRef(unsigned id, const char* fixedSuffix) : m_id(id), m_fixed(fixedSuffix) {}

    QString Load() const;

    // The string-table text of id in the current language.
    static QString Text(unsigned id);

private:
    unsigned m_id = 0;
    unsigned m_suffixId = 0;
    const char* m_fixed = "";
};
