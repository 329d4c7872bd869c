#pragma once

#include "ui/dialogs/CTemplateLayout.h"

// A tab page's template layout: the controls at their places in dialog units, the page window
// at the template's size to start with but free to follow its tab control.
class CPageLayout : public CTemplateLayout {
public:
    CPageLayout(CTmplDlg& page, int width, int height);
};
