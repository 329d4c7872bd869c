#pragma once

class CTmplDlg;

// Gives the dialog's window the application icon (picture 128), when the picture provider has it.
void SetDialogIcon(CTmplDlg& dialog);
