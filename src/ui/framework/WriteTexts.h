#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "data/RefusedWrite.h"

// How the windows name the writes the user made that did not end as made, in the language chosen:
// one line for each kind of write told alike, naming every unit it was for, so that the writes of
// one action (the releases of every unit) are read at a glance. A line for one unit reads as it
// always did.
class WriteTexts {
public:
    // The station refused them or failed on them, or its replies to them could not be read.
    static QStringList Refused(const std::vector<RefusedWrite>& writes);
    // The link ended before the station confirmed them.
    static QStringList Unanswered(const std::vector<RefusedWrite>& writes);
    // The program never sent them: no link, or the send queue did not take them.
    static QStringList Unsent(const std::vector<RefusedWrite>& writes);
    // A unit's number as it follows "NO." in a box, held to it so that the name never breaks there.
    static QString JoinedUnitNumber(uint8_t unit);

private:
    // The texts of one kind of write: for one unit (its number in %1), for several (their list in
    // %1), or for the clock or the error log, which name no unit; `why` goes in the next place.
    struct Wording {
        unsigned oneUnit = 0;
        unsigned units = 0;
        QString why;
    };
    using WordingOf = Wording (*)(const RefusedWrite& write);

    static QStringList Lines(const std::vector<RefusedWrite>& writes, WordingOf wordingOf);
    // The writes of the same kind and reason, each unit once and in ascending order; the kinds in
    // the order their first write came.
    static std::vector<std::vector<RefusedWrite>> Grouped(const std::vector<RefusedWrite>& writes);
    static QString Line(const std::vector<RefusedWrite>& group, const Wording& wording);
    static QString UnitList(const std::vector<RefusedWrite>& group);
    static Wording RefusedWording(const RefusedWrite& write);
    static Wording UnansweredWording(const RefusedWrite& write);
    static Wording UnsentWording(const RefusedWrite& write);
};
