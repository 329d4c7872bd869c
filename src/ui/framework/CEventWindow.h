#pragma once

#include <QResizeEvent>
#include <QWidget>

#include "ui/framework/CWindowEvents.h"

// A window that tells the object owning it when it is shown, hidden or resized, until that
// object detaches.
template <typename Base>
class CEventWindow : public Base {
public:
    CEventWindow(QWidget* parent, CWindowEvents* events) : Base(parent), m_pEvents(events) {}

    void Detach() { m_pEvents = nullptr; }

protected:
    void showEvent(QShowEvent* event) override {
        Base::showEvent(event);
        if (m_pEvents) m_pEvents->WindowShown(true);
    }
    void hideEvent(QHideEvent* event) override {
        Base::hideEvent(event);
        if (m_pEvents) m_pEvents->WindowShown(false);
    }
    void resizeEvent(QResizeEvent* event) override {
        Base::resizeEvent(event);
        if (m_pEvents) m_pEvents->WindowResized(event->size().width(), event->size().height());
    }

private:
    CWindowEvents* m_pEvents;
};

// A tab page's window: a child widget.
using CPageWindow = CEventWindow<QWidget>;
