#include "ui/framework/CCloseUpComboBox.h"

#include <QAbstractItemView>

CCloseUpComboBox::CCloseUpComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, &CCloseUpComboBox::OnActivated);
}

// Qt hides the pop-up first and only then makes the clicked or keyed item current, in the same
// event: the report waits for the event loop, by which time the choice is applied.
void CCloseUpComboBox::hidePopup() {
    QComboBox::hidePopup();
    ReportCloseUpLater();
}

void CCloseUpComboBox::OnActivated() {
    if (!view()->isVisible()) ReportCloseUpLater();
}

void CCloseUpComboBox::ReportCloseUpLater() {
    if (m_bCloseUpPending) return;
    m_bCloseUpPending = true;
    QMetaObject::invokeMethod(this, &CCloseUpComboBox::ReportCloseUp, Qt::QueuedConnection);
}

void CCloseUpComboBox::ReportCloseUp() {
    m_bCloseUpPending = false;
    emit closedUp();
}
