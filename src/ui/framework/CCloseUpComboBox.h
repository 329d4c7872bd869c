#pragma once

#include <QComboBox>

// A combo box that reports every closing of its pop-up, whether or not the selection changed, once
// the item the user clicked or keyed is the current one; Escape or a click outside the list leave
// the selection as it was. A choice made with the keys on the closed box is reported the same way.
class CCloseUpComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CCloseUpComboBox(QWidget* parent = nullptr);

    void hidePopup() override;

signals:
    void closedUp();

private:
    void OnActivated();
    void ReportCloseUpLater();
    void ReportCloseUp();

    bool m_bCloseUpPending = false;
};
