#pragma once

#include <QString>

class QComboBox;

// Drop-down choices made as a user makes them, with the events a pointer and a keyboard send.
// A closed box is opened by a click on it; a box the program has already opened (an editor over a
// list cell) is used as it is. Each call returns once the pop-up is closed and the events it
// caused (the close-up's handlers among them) have run. The box's window must be shown. The events
// run on the way may take the box's window away: the choice then ends there, touching nothing of
// it, and the caller looks its controls up again.

// Clicks the item in the open pop-up: the pointer moves onto the item's rectangle, then clicks.
void ChooseItemByClick(QComboBox* combo, const QString& itemText);
void ChooseItemByClickAt(QComboBox* combo, int row);

// Moves through the open pop-up with Down (steps > 0) or Up (steps < 0), then presses Enter.
void ChooseItemByKeys(QComboBox* combo, int steps);

// Types the text (an item's first letters) into the open pop-up, then presses Enter.
void ChooseItemByTyping(QComboBox* combo, const QString& typed);

// Ends the open pop-up without a choice: Escape, or a click outside the list.
void DismissByEscape(QComboBox* combo);
void DismissByClickOutside(QComboBox* combo);

// Opens the pop-up with a click on the closed box; returns once its list is shown.
void OpenPopup(QComboBox* combo);
