#pragma once

#include <QString>

#include "data/RefusedWrite.h"

// How the windows name a write the user made that did not end as made, one line each, in the
// language chosen.
class WriteTexts {
public:
    // The station refused it or failed on it.
    static QString Refused(const RefusedWrite& write);
    // The link ended before the station confirmed it.
    static QString Unanswered(const RefusedWrite& write);
    // The program never sent it: no link, or the send queue did not take it.
    static QString Unsent(const RefusedWrite& write);

private:
    static QString UnitNumber(const RefusedWrite& write);
};
