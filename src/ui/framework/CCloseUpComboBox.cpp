#include "ui/framework/CCloseUpComboBox.h"

void CCloseUpComboBox::hidePopup() {
    QComboBox::hidePopup();
    emit closedUp();
}
