/*
 * Carries numbers through Qt's event queue: Post wraps one in an event, and event() unwraps it in
 * the thread the object lives in and calls the handler.
 */
#include "ui/framework/CAppMessageQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

#include "ui/framework/runs/CTickScope.h"

namespace {

// Registered at run time, so that it clashes with no other registered event type.
const QEvent::Type kAppMessageType = static_cast<QEvent::Type>(QEvent::registerEventType());

class CAppMessageEvent : public QEvent {
public:
    explicit CAppMessageEvent(int number) : QEvent(kAppMessageType), m_number(number) {}
    int Number() const { return m_number; }

private:
    int m_number;
};

}  // namespace

CAppMessageQueue::CAppMessageQueue(std::function<void(int)> onMessage) : m_onMessage(std::move(onMessage)) {}

// Qt owns the posted event and deletes it after delivery.
void CAppMessageQueue::Post(int number) { QCoreApplication::postEvent(this, new CAppMessageEvent(number)); }

bool CAppMessageQueue::event(QEvent* event) {
    if (event->type() != kAppMessageType) return QObject::event(event);
    const CTickScope message;
    m_onMessage(static_cast<CAppMessageEvent*>(event)->Number());
    return true;
}
