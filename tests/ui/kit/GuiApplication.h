#pragma once

class QApplication;

// The one QApplication of a GUI program of the tests, made on first use on the offscreen
// platform (set here, so nothing needs a display), with the dialog font's substitution.
QApplication& EnsureGuiApplication();
