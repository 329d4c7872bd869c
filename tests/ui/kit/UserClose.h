#pragma once

class QWidget;

// Closes the widget's top-level window as its close box and Alt+F4 do: the window system's close
// request goes to the window, which handles it as any spontaneous close.
void CloseAsWindowSystem(QWidget* widget);
