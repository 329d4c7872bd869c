/*
 * An event filter on the whole application catches each message box as it is shown. Answer and
 * Then queue steps; Opened records what the box displays, takes the oldest step and starts a zero
 * timer that runs it. Both return the object, so a test can chain its script before it triggers
 * the first box.
 */
#include "ui/kit/CMsgBoxAnswerer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "ui/framework/runs/CMsgBoxStyle.h"

CMsgBoxAnswerer::CMsgBoxAnswerer() { qApp->installEventFilter(this); }

// A step left over means an expected box never opened, so it fails the test without stopping it.
CMsgBoxAnswerer::~CMsgBoxAnswerer() {
    qApp->removeEventFilter(this);
    EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " scripted message-box answer(s) never used";
}

CMsgBoxAnswerer& CMsgBoxAnswerer::Answer(int result) {
    return Then([result](QMessageBox& box) { Click(box, result); });
}

CMsgBoxAnswerer& CMsgBoxAnswerer::Then(Action action) {
    m_steps.push_back(std::move(action));
    return *this;
}

// ASSERT_NE returns from Click alone: when the button is missing, the failure is reported and the
// box stays open.
void CMsgBoxAnswerer::Click(QMessageBox& box, int result) {
    QAbstractButton* button = box.button(CMsgBoxStyle::ButtonOf(result));
    ASSERT_NE(button, nullptr) << "the box has no button for answer " << result;
    button->click();
}

bool CMsgBoxAnswerer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        // The property marks a box already handled, so one hidden and shown again takes no second
        // step.
        if (auto* box = qobject_cast<QMessageBox*>(watched); box != nullptr && !box->property("ksvSeen").toBool()) {
            box->setProperty("ksvSeen", true);
            Opened(*box);
        }
    }
    return false;
}

void CMsgBoxAnswerer::Opened(QMessageBox& box) {
    SeenMsgBox seen;
    seen.caption = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    for (QAbstractButton* button : box.buttons()) seen.buttons.push_back(CMsgBoxStyle::ResultOf(box.standardButton(button)));
    // Sorting frees tests from the order the box lists its buttons in: Yes, No and Cancel always
    // read 2, 6, 7.
    std::sort(seen.buttons.begin(), seen.buttons.end());
    if (QAbstractButton* byDefault = box.defaultButton()) seen.defaultButton = CMsgBoxStyle::ResultOf(box.standardButton(byDefault));
    seen.owner = box.parentWidget();
    m_seen.push_back(seen);

    Action step;
    if (m_steps.empty()) {
        ADD_FAILURE() << "unscripted message box: \"" << seen.caption.toStdString() << "\" \""
                      << seen.text.toStdString() << "\"";
        step = [](QMessageBox& open) { open.done(0); };
    } else {
        step = std::move(m_steps.front());
        m_steps.pop_front();
    }
    // The box answers once its own modal loop runs.
    QPointer<QMessageBox> open(&box);
    QTimer::singleShot(0, &box, [open, step = std::move(step)] {
        if (!open.isNull()) step(*open);
    });
}
