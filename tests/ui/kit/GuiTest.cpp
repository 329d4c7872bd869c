/*
 * Turns Qt messages into GoogleTest failures while a test runs and reports each top-level window
 * still visible at its end.
 */
#include "ui/kit/GuiTest.h"

#include <QApplication>
#include <QWidget>

namespace {

bool IsOffscreenNotice(const QString& message) {
    return message.startsWith(QLatin1String("This plugin does not support")) ||
           message.contains(QLatin1String("offscreen"), Qt::CaseInsensitive);
}

void FailOnWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Critical and fatal messages fail the test too.
    if (type == QtDebugMsg || type == QtInfoMsg || IsOffscreenNotice(message)) return;
    ADD_FAILURE() << "Qt warning: " << message.toStdString();
}

}  // namespace

void GuiTest::SetUp() {
    EnsureGuiApplication();
    // Installed after the application exists, so messages from its creation fail no test.
    qInstallMessageHandler(FailOnWarning);
}

void GuiTest::TearDown() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) ADD_FAILURE() << "window left shown: " << window->metaObject()->className();
}
