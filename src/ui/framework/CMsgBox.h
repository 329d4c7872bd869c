#pragma once

#include <QString>

class QWidget;

// Shows one message box over owner and waits for its answer. Boxes captioned kSharedCaption
// are kept in a registry: opening one closes the earlier one first (its call then answers
// Cancel, or No for a Yes/No box), so at most one is open. Boxes with any other caption close
// nothing and are never closed this way. Asked inside a tick (see CTickScope), the box comes after
// the tick instead, and the call answers as a closed box does.
class CMsgBox {
public:
    static constexpr const char* kSharedCaption = "KSVTools ";
    static constexpr const char* kPlainCaption = "KSVTools";

    // What a window manager's title bar takes beside the caption: the icon, the buttons, the padding.
    static constexpr int kDecorationsMargin = 160;

    static int Run(QWidget* owner, const QString& caption, const QString& text, unsigned flags);
    // The least width of a box whose title bar shows the caption whole.
    static int CaptionWidth(const QString& caption);
    static int OpenSharedCount();

private:
    static void CloseOpenSharedBoxes();
};
