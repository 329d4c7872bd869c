#pragma once

#include "ui/dialogs/CTemplateLayout.h"

class CDlgTmpTab;

// A tab page's template layout: the controls at their places in dialog units, the page window
// at the template's size to start with but free to follow its tab control; the template size is
// the size from which the page's anchored controls follow it.
class CPageLayout : public CTemplateLayout {
public:
    CPageLayout(CDlgTmpTab& page, int width, int height);
};
