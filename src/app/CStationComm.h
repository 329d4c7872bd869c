#pragma once

#include <cstddef>
#include <memory>

#include "app/CCommStack.h"

class CDataMgr;
class ComManager;
class HttpComManager;
class UsbComMng;

namespace platform {
class HttpTransport;
}

// The program's communication objects, made in the order USB transport, web-API transport,
// switch, hub and wired together; destroyed hub first, then the switch, the web-API transport and
// the USB transport.
class CStationComm : public CCommStack {
public:
    CStationComm();
    ~CStationComm() override;
    CStationComm(const CStationComm&) = delete;
    CStationComm& operator=(const CStationComm&) = delete;

    CUItoDataIF& Hub() override;
    // What the two transports' lists hold: requests waiting and on the wire, replies not yet
    // analysed and exchanges failed. Any thread.
    size_t ListedCount();

private:
    std::unique_ptr<platform::HttpTransport> m_pHttpTransport;
    std::unique_ptr<UsbComMng> m_pUsb;
    std::unique_ptr<HttpComManager> m_pHttp;
    std::unique_ptr<ComManager> m_pSwitch;
    std::unique_ptr<CDataMgr> m_pHub;
};
