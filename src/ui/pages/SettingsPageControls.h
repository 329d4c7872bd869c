#pragma once

#include <vector>

class CListTmpDlg;

// The controls a settings page adds around the list of its base: one row of buttons over the
// list, which fills the rest of the page. From the left: the push buttons in order, the revert
// button with its arrow picture, the "Batch change mode" check box where the page has one; the
// page's own extra button at the right end.
struct SettingsPageControls {
    std::vector<int> buttonIds;
    int revertId = 0;
    bool batchCheck = false;
    int extraButtonId = 0;

    // Makes and registers the controls and lays the page out; the base's list must exist.
    void Build(CListTmpDlg& page) const;
};
