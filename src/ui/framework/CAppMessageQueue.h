#pragma once

#include <QObject>
#include <functional>

// Window messages a dialog posts to itself: Post may be called from any thread; each number
// reaches the handler on the UI thread, in the order posted.
class CAppMessageQueue : public QObject {
public:
    explicit CAppMessageQueue(std::function<void(int)> onMessage);

    void Post(int number);

protected:
    bool event(QEvent* event) override;

private:
    std::function<void(int)> m_onMessage;
};
