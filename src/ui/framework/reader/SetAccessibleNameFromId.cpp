/*
 * Loads the string on each call and sets it only where it differs from the present name; a null
 * control returns before the load.
 */
#include "ui/framework/reader/SetAccessibleNameFromId.h"

#include <QWidget>

#include "ui/texts/LoadStringById.h"

void SetAccessibleNameFromId(unsigned stringId, QWidget* control) {
    if (control == nullptr) return;
    QString name;
    LoadStringById(name, stringId);
    if (control->accessibleName() != name) control->setAccessibleName(name);
}
