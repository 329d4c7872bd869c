#pragma once

#include <QString>

// Words after the name they belong to, as a screen reader hears them ("Error: 3"), joined the way
// the current language writes it; the words alone where there is no name or no words.
QString WordsAfterName(const QString& name, const QString& words);
