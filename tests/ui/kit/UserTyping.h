#pragma once

#include <QString>

class QWidget;

// Text typed as a user types it, key by key, into the control that has the focus.

// Clicks into the editor unless it has the focus, selects what it holds (Ctrl+A), deletes it and
// types the text (none: the editor is left empty). The events its waits run may take the editor's
// window away: the typing then ends there, touching nothing of it.
void TypeInto(QWidget* editor, const QString& text);

// Presses Enter in the editor.
void CommitWithEnter(QWidget* editor);

// Moves the focus with Tab, from the control that has it, until it reaches the control.
void TabTo(QWidget* control);

// Clicks another control of the same window, which takes the focus from the editor as a user's
// click does; returns once the events the click caused have run.
void CommitByClickOn(QWidget* elsewhere);
