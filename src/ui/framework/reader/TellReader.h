#pragma once

class QAccessibleEvent;
class QAccessibleInterface;

// Whether a screen reader listens: through the platform's accessibility bridge, or through an
// update handler the program installed (QAccessible::installUpdateHandler).
bool IsReaderListening();
// Tells the event to whoever listens. Qt drops events while no platform bridge is active; a
// handler of the program's own then hears them straight from here, after a table was handed its
// model change as Qt hands it.
void TellReader(QAccessibleEvent& event);
// Tells that the node's description and name may have changed, in that order.
void TellRenamed(QAccessibleInterface* node);
