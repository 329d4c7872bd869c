#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "IolinkStation.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"

class CIolinkDlgTmpTab;
class CDlgTmpTab;
class QWidget;

// A page of the kit's IO-Link master, shown at its template's size over the station's hub, with
// the connection state USB and the hub's calls cleared.
class IolinkPageTest : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void Open(CDlgTmpTab& page, int widthUnits = 292, int heightUnits = 252);
    void Close(CDlgTmpTab& page);

    std::vector<std::string> Sent() const { return station.hub.CallsStartingWith("ComSendData"); }
    // The unit's stored request mail, as E210 carries it.
    std::vector<uint8_t> RequestMail();
    static QString TextOf(QWidget* control);

    IolinkStation station;
};
