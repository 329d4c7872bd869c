#pragma once

#include <QString>

class QWidget;

// Shows one message box over owner and waits for its answer. Boxes captioned kSharedCaption
// are kept in a registry: opening one closes the earlier one first (its call then answers
// Cancel, or No for a Yes/No box), so at most one is open. Boxes with any other caption close
// nothing and are never closed this way.
class CMsgBox {
public:
    static constexpr const char* kSharedCaption = "KSVTools ";
    static constexpr const char* kPlainCaption = "KSVTools";

    static int Run(QWidget* owner, const QString& caption, const QString& text, unsigned flags);
    static int OpenSharedCount();

private:
    static void CloseOpenSharedBoxes();
};
