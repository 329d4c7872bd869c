#pragma once

#include <functional>

#include "ui/framework/CDialogWindow.h"
#include "ui/framework/WindowBands.h"

// The window of the main window and of the sub-windows: white, with two green bands painted
// across it, one near the top and one near the bottom, and a close that its owner may refuse.
class CBandedWindow : public CDialogWindow {
public:
    CBandedWindow(QWidget* parent, CWindowEvents* events, WindowBands bands);

    // Asked before the window closes through its close box; false keeps it open.
    void OnCloseRequest(std::function<bool()> allow) { m_allowClose = std::move(allow); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WindowBands m_bands;
    std::function<bool()> m_allowClose;
};
