#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/lists/CListTmpDlg.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"

class CSetList;
class QAbstractButton;

// A settings page of the "settings_pages" station, shown at a fixed size, with the hub's calls
// cleared.
class SettingsPagesFixture : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void SetUp() override;
    void TearDown() override;

    // Opens the page on the unit with the connection state (0 none, 1 USB, 2 network).
    template <typename Page>
    Page& Open(uint8_t unit, int connection = 1) {
        auto* made = new Page();
        page.reset(made);
        Show(unit, connection);
        return *made;
    }
    CSetList& List() const;
    QAbstractButton* Button(int controlId) const;
    // A user's click on the page's control.
    void Press(int controlId) const;
    // The texts of the columns of the visible row.
    QStringList Row(int listRow) const;
    // The visible rows' texts of a column.
    QStringList Column(int column) const;
    QStringList Headings() const;
    // Opens or closes the group of the visible header row, as a click on it does.
    void ClickRow(int listRow) const;
    std::vector<std::string> Sends() const { return hub.CallsStartingWith("ComSendData"); }
    std::vector<uint8_t> Settings(uint8_t unit, bool deviceCopy = false);

    CFakeHub hub;
    std::unique_ptr<CListTmpDlg> page;

private:
    void Show(uint8_t unit, int connection);
};
