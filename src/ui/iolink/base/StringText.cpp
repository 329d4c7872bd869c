#include "ui/iolink/base/StringText.h"

#include "ui/texts/LoadStringById.h"

// Supplies the buffer that LoadStringById needs, for callers without one.
QString StringText(unsigned stringId) {
    QString text;
    return LoadStringById(text, stringId);
}
