#pragma once

#include <QString>

class QWidget;

// The name a screen reader speaks for a control that has no text of its own: its own accessible
// name, else the label bound to it, else the group box it lies in, else the label standing
// closest above it, else the title of the tab its page belongs to, else its window's title.
QString ListAccessibleName(const QWidget* control);
