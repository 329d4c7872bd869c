/*
 * Gives a control its accessible name and keeps a hidden buddy label beside it with the same text.
 * The id variant loads the string and takes the same path. Each text is compared before it is set,
 * so a repeated call with an unchanged name sets nothing.
 */
#include "ui/framework/reader/LabelForReader.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include "ui/texts/LoadStringById.h"

namespace {

QLabel* HiddenLabelOf(QWidget* control) {
    QWidget* parent = control->parentWidget();
    // Finds the label an earlier call made, so repeated calls add no second one; a shown label
    // bound to the control is passed over.
    for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == control && label->isHidden()) return label;
    auto* label = new QLabel(parent);
    label->hide();
    label->setBuddy(control);
    return label;
}

}  // namespace

void LabelForReader(const QString& name, QWidget* control) {
    if (control == nullptr || control->parentWidget() == nullptr) return;
    if (control->accessibleName() != name) control->setAccessibleName(name);
    // A drop-down's open list is a window of its own, heard by its own name.
    if (auto* box = qobject_cast<QComboBox*>(control); box != nullptr && box->view()->accessibleName() != name)
        box->view()->setAccessibleName(name);
    QLabel* label = HiddenLabelOf(control);
    if (label->text() != name) label->setText(name);
}

void LabelForReaderFromId(unsigned stringId, QWidget* control) {
    QString name;
    LabelForReader(LoadStringById(name, stringId), control);
}
