#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <tuple>

#include "ui/kit/CScreenReader.h"

// Plays a screen reader that keeps what it read of each table cell, as one on the accessibility
// bus does: it reads a cell the first time it is told of it, then only takes the name or the
// description a change event tells. It heeds only the events Qt's bridge carries to the bus (the
// focus, a new name, a new description), none of a table's rows or of a state. What it says: a
// cell told as focused with the name and description it keeps; a new name of the focused cell
// with the description it keeps then; a new description of the focused cell alone, if any.
class CCachingReader {
public:
    // Takes in order what the listener heard since it last forgot, and makes it forget.
    void Take(CScreenReader& listener);
    // What it said since it last forgot, each as "name / description" or a description alone.
    const QStringList& Said() const { return m_said; }
    void Forget() { m_said.clear(); }

private:
    struct Kept {
        QString name;
        QString description;
    };
    using CellKey = std::tuple<const QObject*, int, int>;

    Kept& KeptOf(const CScreenReader::Heard& heard);
    void Say(const Kept& kept) { m_said.append(kept.name + QStringLiteral(" / ") + kept.description); }

    std::map<CellKey, Kept> m_kept;
    CellKey m_focused{nullptr, -1, -1};
    QStringList m_said;
};
