#pragma once

#include <chrono>

#include "comm/serial/UsbComMng.h"
#include "comm/webapi/HttpComManager.h"
#include "data/CDataMgr.h"

// The worker's send and receive steps and the UI's 100 ms steps, until every queued request has
// been answered and swept; false when a step fails, a command times out or the generous bound
// against hanging (never a speed goal) passes.
inline bool RunUntilQuiet(CDataMgr& hub, UsbComMng& usb) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (usb.GetReservedCount() > 0 || usb.GetSentCount() > 0 || usb.GetReceivedCount() > 0) {
        if (!hub.SendNext()) return false;
        hub.Receive();
        if (usb.GetReceivedCount() > 0) hub.AnalyzeReceived();
        if (hub.CheckTimeout() != 0) return false;
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
    return true;
}

// The same over the web API: until every request has been answered and taken.
inline bool RunUntilQuiet(CDataMgr& hub, const HttpComManager& http) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (http.SendQueue().GetCount() > 0 || http.SentList().GetCount() > 0 || http.ReceivedList().GetCount() > 0) {
        hub.SendNext();
        hub.Receive();
        hub.AnalyzeReceived();
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
    return true;
}
