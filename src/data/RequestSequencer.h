#pragma once

#include <cstdint>

#include "data/SendCmdCode.h"
#include "data/SendCmdParams.h"

class CDataMgr;

// Turns a request group into the series of commands that keeps the program's picture of the
// station current. What goes out depends on the station model at that moment and on whether the
// link is the USB port or the web API.
class RequestSequencer {
public:
    static constexpr uint8_t kUnitsPerDiagPass = 5;
    // Channel counts above this are the placeholder of a unit without any (an end unit's 255).
    static constexpr uint8_t kMaxChannels = 64;

    explicit RequestSequencer(CDataMgr& hub) : m_hub(hub) {}

    void RequestSequence(int32_t group);

    void RequestCyclic();
    void RequestChecksums();
    void RequestKeepAlive();
    void RequestOnConnect();
    void RequestUnitsKnown();
    void RequestNoUnits();
    void ReportCommandError();

private:
    void RequestStationState(bool usb);
    void RequestErrorLog(bool usb);
    void RequestUnitDiag(int32_t count);
    void RequestUnitConf(int32_t unit);
    void RequestForceState(bool usb);
    bool IsStationDiagSet();
    bool IsUsbLink();
    void Send(SendCmdCode code, SendCmdParams params = {});

    CDataMgr& m_hub;
    // Where the next unit-diagnosis pass starts.
    uint8_t m_byDiagIndex = 0;
};
