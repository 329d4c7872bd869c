#pragma once

class QWidget;

// Whether a window manager keeps the window above a shown window of the program: it is transient
// for one. A dialog transient for nothing, or for a hidden window, may open under the window it
// blocks.
bool IsAboveAShownWindow(const QWidget& window);
