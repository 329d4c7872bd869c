#pragma once

#include <functional>

class QAccessibleEvent;

// The events a control sends to a screen reader pass here: to Qt's accessibility bridge while a
// reader listens, and to the one listener a test program installs. Off-screen there is no bridge,
// so a test hears them only here. A control builds an event only when IsListened() says
// someone hears it.
namespace AccessibleEvents {

bool IsListened();
void Send(QAccessibleEvent& event);
// Installs the test program's listener; an empty function removes it.
void SetTestListener(std::function<void(QAccessibleEvent&)> listener);

}  // namespace AccessibleEvents
