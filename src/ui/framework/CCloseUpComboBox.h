#pragma once

#include <QComboBox>

// A combo box that reports every closing of its pop-up, whether or not the selection changed.
class CCloseUpComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void hidePopup() override;

signals:
    void closedUp();
};
