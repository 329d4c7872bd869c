#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

// Where each sub-window opens the first time it is shown: a step right and down from the one
// opened last (from the main window for the first), so that no window hides another whole;
// back at the top or the left of the screen's free area when the step would leave it. A window
// that has been placed keeps where the user left it.
class SubWindowCascade {
public:
    // Between one window and the next: about a title bar.
    static constexpr int kStep = 32;

    void Place(QWidget& window, const QWidget& mainWindow);

private:
    bool IsPlaced(const QWidget& window) const;

    std::optional<QPoint> m_last;
    std::vector<QPointer<QWidget>> m_placed;
};
