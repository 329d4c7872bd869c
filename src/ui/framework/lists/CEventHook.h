#pragma once

#include <QObject>
#include <functional>

// An event filter that hands every event of the objects it watches to one function, for window
// classes that are not QObjects themselves. The function answers true to consume the event.
class CEventHook : public QObject {
public:
    using Handler = std::function<bool(QObject* watched, QEvent* event)>;

    CEventHook(QObject* owner, Handler handler) : QObject(owner), m_handler(std::move(handler)) {}

    void Watch(QObject* object) { object->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};
