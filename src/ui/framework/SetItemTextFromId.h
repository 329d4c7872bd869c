#pragma once

class CTmplDlg;

// Sets the text of the dialog's control to the string in the current language; a control the
// dialog lacks changes nothing. The control keeps the string id (property "ksvStringId"), so
// the screenshot check can name the control of a missing text.
void SetItemTextFromId(unsigned stringId, int controlId, CTmplDlg* dialog);
