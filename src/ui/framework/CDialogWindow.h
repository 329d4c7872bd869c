#pragma once

#include <QDialog>

#include "ui/framework/CEventWindow.h"

// The window of a dialog. Closing it through its close box ends a modal run with 2, as
// Cancel does.
class CDialogWindow : public CEventWindow<QDialog> {
public:
    using CEventWindow<QDialog>::CEventWindow;

    void reject() override;
};
