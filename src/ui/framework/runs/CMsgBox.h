#pragma once

#include <QPointer>
#include <QString>

class CMsgBoxStyle;
class QMessageBox;
class QWidget;

// Shows one message box over owner and waits for its answer. A box whose owner window is destroyed while it is open is closed with it and answers
// as a closed box does. Boxes captioned kSharedCaption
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
    static void ForgetSharedBox(const QPointer<QMessageBox>& box);
    static int AnswerOf(const QMessageBox& box, const CMsgBoxStyle& style);
};
