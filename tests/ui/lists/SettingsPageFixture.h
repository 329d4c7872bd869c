#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "ui/kit/CFakeHub.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"
#include "ui/lists/pages/CTestSettingsPage.h"

class CCloseUpComboBox;
class QLineEdit;

// A settings test page over the settings station, shown, with the hub's calls cleared.
class SettingsPageFixture : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void SetUp() override;
    void TearDown() override;

    // Opens the page of the kind on the unit with the connection state (0 none, 1 USB, 2 network).
    void Open(int pageKind, uint8_t unit, int connection = 1);
    // The same over another station: the unit with that word at that index.
    void OpenOn(CFakeHub& station, int pageKind, uint32_t word, uint8_t unit, int connection);
    CSetList& List();
    // The list row of the setting on the element, its group opened by a click on its header when
    // closed; fails the test when absent.
    int RowOf(int settingNo, int element = 0);
    int ValueColumn() const;
    QString SetValue(int settingNo, int element = 0);
    QString CurrentValue(int settingNo, int element = 0);
    void ClickValue(int listRow);
    void RightClick(int listRow);
    // A right click on the row, then a click on the context menu's item (0 copy, 1 paste).
    void ChooseFromMenu(int listRow, int item);
    // Types the text into the open box key by key and presses Enter, which ends the input.
    void EnterInto(QLineEdit* editor, const QString& text);
    // Clicks the choice in the open pop-up.
    void Choose(const QString& text);
    // Clicks the page's "Batch change mode" box.
    void ClickBatchBox();
    int SetUnitDataCalls() const;
    std::vector<uint8_t> EditBytes(int offset, int n);

    CFakeHub hub;
    std::unique_ptr<CTestSettingsPage> page;
};
