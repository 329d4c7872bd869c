#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Counts the times a window is hidden from the moment it is watched, so that a test can tell that
// a window stayed in view through a whole exchange, not only at the moments it looked.
class HideCounter : public QObject {
public:
    void Watch(QWidget& window) {
        m_window = &window;
        window.installEventFilter(this);
    }
    int Hides() const { return m_hides; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Hide) ++m_hides;
        return false;
    }

private:
    QPointer<QWidget> m_window;
    int m_hides = 0;
};
