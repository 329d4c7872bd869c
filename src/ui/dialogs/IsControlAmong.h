#pragma once

#include <initializer_list>

class CTmplDlg;
class QWidget;

// Whether the control is one of the dialog's controls registered under the ids.
bool IsControlAmong(const CTmplDlg& dialog, const QWidget* control, std::initializer_list<int> controlIds);
