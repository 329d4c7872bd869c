#pragma once

#include <QString>

// What a unit icon shows, in words of the current language, for a screen reader: the kind of
// unit (digital I/O, analog, valve interface, IO-Link) or the terminal's network; empty for an
// icon id no unit uses.
QString UnitIconKind(int iconId);
