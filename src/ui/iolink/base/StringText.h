#pragma once

#include <QString>

// The text of a string id in the current language.
QString StringText(unsigned stringId);
