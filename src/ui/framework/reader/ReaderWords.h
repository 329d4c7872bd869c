#pragma once

#include <QString>

// The words a screen reader is told for what the windows show only by colour or by a drawn mark.
namespace ReaderWords {
constexpr unsigned kOn = 1410;
constexpr unsigned kForced = 1411;
constexpr unsigned kForcedOn = 1412;
constexpr unsigned kForcedOff = 1480;
constexpr unsigned kError = 1413;
constexpr unsigned kChanged = 1414;
constexpr unsigned kChangedSending = 1427;
constexpr unsigned kWrittenNotCurrent = 1428;
constexpr unsigned kNotCurrent = 1415;
constexpr unsigned kOutsideValid = 1416;
constexpr unsigned kMarked = 1417;
constexpr unsigned kUnit = 1418;
constexpr unsigned kUnitStrip = 1419;
constexpr unsigned kUnitInformation = 1420;
constexpr unsigned kExpandedOneRow = 1421;
constexpr unsigned kExpandedRows = 1422;  // %1: how many
constexpr unsigned kCollapsed = 1423;
constexpr unsigned kGroup = 1426;

// The word in the window's language.
QString Word(unsigned id);
}  // namespace ReaderWords
