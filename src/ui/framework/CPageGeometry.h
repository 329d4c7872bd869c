#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// How one control follows its page's size: the share, in per cent, of the page's change from its
// template size by which the control moves right, moves down, widens and grows taller. A list
// that fills the page grows both ways; a button under it moves down; a button in the bottom
// right corner moves both ways.
struct ControlAnchor {
    int moveX = 0;
    int moveY = 0;
    int sizeX = 0;
    int sizeY = 0;
};

namespace Anchor {
constexpr ControlAnchor kGrow{0, 0, 100, 100};
constexpr ControlAnchor kGrowWidth{0, 0, 100, 0};
constexpr ControlAnchor kRight{100, 0, 0, 0};
constexpr ControlAnchor kBottom{0, 100, 0, 0};
constexpr ControlAnchor kBottomRight{100, 100, 0, 0};
constexpr ControlAnchor kBottomGrowWidth{0, 100, 100, 0};
}  // namespace Anchor

// The controls of a page that follow its size, each with its place at the template size. A page
// smaller than its template (the smallest window) takes the shortfall from the growing controls,
// which keep at least their minimum height, so the controls below them stay in the page.
class CPageGeometry {
public:
    // A new window: its template size, and no control anchored yet.
    void Reset(const QSize& templateSize);
    const QSize& TemplateSize() const { return m_templateSize; }
    // The control's present geometry is its place at the template size.
    void Anchor(QWidget* control, ControlAnchor anchor);
    void Apply(const QSize& pageSize) const;

private:
    struct Anchored {
        QPointer<QWidget> control;
        QRect templateRect;
        ControlAnchor anchor;
    };

    std::vector<Anchored> m_controls;
    QSize m_templateSize;
};
