#pragma once

class QString;
class QWidget;

// Names a control for a screen reader after what it edits, where no label on screen is bound to
// it: its accessible name, and a hidden label bound to it. On Linux Qt answers a drop-down's name
// with its current text and a reader takes what it edits from the label bound to it, so a
// drop-down is heard as "what it edits, its value, combo box" only through the label; its open
// list is named too. Called
// again on a language change; a text the control already has is not set again.
void LabelForReader(const QString& name, QWidget* control);
// The same with the string in the current language.
void LabelForReaderFromId(unsigned stringId, QWidget* control);
