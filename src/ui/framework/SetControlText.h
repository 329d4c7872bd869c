#pragma once

#include <QString>

class QWidget;

// The window text of a control: a label's, a button's, a line edit's, a group box's title,
// a window's caption.
void SetControlText(QWidget* control, const QString& text);
QString ControlText(const QWidget* control);
