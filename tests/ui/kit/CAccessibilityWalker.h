#pragma once

#include <QObject>

class QAccessibleInterface;

// Plays a screen reader inside a GUI test program: before every input, show, hide, focus and
// deferred-delete event it reads the whole accessible tree of the shown top-level windows (each
// node's name, value, description, role, state and place, its text, table size and children), so
// Qt makes and keeps an accessible interface for every control as the test steps through the
// windows. An object freed behind the back of Qt's accessible cache then shows up in the sanitizer
// build as a use after free. On when the environment variable KSV_TEST_ACCESSIBILITY is set to a
// value other than 0 (tests/ui/kit/README.md).
class CAccessibilityWalker : public QObject {
public:
    static bool IsWanted();
    // Installs one walker on the application, which owns it.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CAccessibilityWalker(QObject* parent) : QObject(parent) {}
    void WalkShownWindows();
    void Read(QAccessibleInterface* node, int depth);

    bool m_bWalking = false;
};
