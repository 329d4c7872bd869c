#pragma once

class QWidget;

// Names a control that has no text of its own or no label bound to it (an icon button, a lamp,
// a box beside no label) for a screen reader, with the string in the current language; called
// again on a language change. A name the control already has is not set again, since every set
// is an event the reader follows.
void SetAccessibleNameFromId(unsigned stringId, QWidget* control);
