#pragma once

#include <chrono>

#include "comm/serial/UsbComMng.h"
#include "comm/webapi/HttpComManager.h"
#include "data/CDataMgr.h"

#include <cstddef>

// The worker's send and receive steps and the UI's 100 ms steps, until no more than `left`
// requests wait in the queue and every one sent has been answered and swept; false when a step
// fails, a command times out or the generous bound against hanging (never a speed goal) passes.
inline bool RunUntilQueued(CDataMgr& hub, UsbComMng& usb, size_t left) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (usb.GetReservedCount() > left || usb.GetSentCount() > 0 || usb.GetReceivedCount() > 0) {
        if (usb.GetReservedCount() > left && !hub.SendNext()) return false;
        hub.Receive();
        if (usb.GetReceivedCount() > 0) hub.AnalyzeReceived();
        if (hub.CheckTimeout() != 0) return false;
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
    return true;
}

// The same over the web API.
inline bool RunUntilQueued(CDataMgr& hub, const HttpComManager& http, size_t left) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (http.SendQueue().GetCount() > left || http.SentList().GetCount() > 0 || http.ReceivedList().GetCount() > 0) {
        if (http.SendQueue().GetCount() > left) hub.SendNext();
        hub.Receive();
        hub.AnalyzeReceived();
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
    return true;
}

// Until every queued request has been answered and swept.
inline bool RunUntilQuiet(CDataMgr& hub, UsbComMng& usb) { return RunUntilQueued(hub, usb, 0); }
inline bool RunUntilQuiet(CDataMgr& hub, const HttpComManager& http) { return RunUntilQueued(hub, http, 0); }
