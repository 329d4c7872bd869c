#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <functional>

class QEvent;
class QWidget;

// The screen of one widget as a window system keeps it: a whole drawing once the paints asked
// for before were made, then only what the widget's paints during the ticks drew over it. A refresh that redraws less than what it
// changed leaves stale pixels, which Stale() finds against a whole drawing of the widget now.
class CKeptScreen : public QObject {
public:
    explicit CKeptScreen(QWidget& widget);

    // Runs the tick (a timer fired, the paints it asked for made), then draws the regions its
    // paints covered over the kept pixels; true when the tick painted anything.
    bool Tick(const std::function<void()>& tick);
    // The bounding box of the pixels where the kept screen differs from a whole drawing now;
    // empty when the screen shows what the widget holds.
    QRect Stale();
    const QRegion& LastPainted() const { return m_lastPainted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage Drawing(const QRegion& region);

    QWidget& m_widget;
    QImage m_pixels;
    QRegion m_lastPainted;
    bool m_recording = false;
};
