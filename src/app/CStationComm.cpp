/*
 * Owns the transports, the switch and the hub and wires them with plain pointers: the hub is given
 * the other three, and the switch is given the hub.
 */
#include "app/CStationComm.h"

#include "comm/serial/ComManager.h"
#include "comm/serial/UsbComMng.h"
#include "comm/webapi/HttpComManager.h"
#include "data/CDataMgr.h"
#include "platform/CurlHttpTransport.h"

CStationComm::CStationComm()
    : m_pHttpTransport(std::make_unique<platform::CurlHttpTransport>()),
      m_pUsb(std::make_unique<UsbComMng>()),
      m_pHttp(std::make_unique<HttpComManager>(*m_pHttpTransport)),
      m_pSwitch(std::make_unique<ComManager>()),
      m_pHub(std::make_unique<CDataMgr>()) {
    m_pHub->SetComManager(m_pSwitch.get(), m_pUsb.get(), m_pHttp.get());
    m_pSwitch->SetDataIF(m_pHub.get());
}

CStationComm::~CStationComm() {
    // The HTTP transport object is not reset here: m_pHttp was built on a reference to it, and as
    // the first member it goes last, after this body.
    m_pHub.reset();
    m_pSwitch.reset();
    m_pHttp.reset();
    m_pUsb.reset();
}

CUItoDataIF& CStationComm::Hub() { return *m_pHub; }

size_t CStationComm::ListedCount() {
    return m_pUsb->GetReservedCount() + m_pUsb->GetSentCount() + m_pUsb->GetReceivedCount() +
           m_pHttp->SendQueue().GetCount() + m_pHttp->SentList().GetCount() + m_pHttp->ReceivedList().GetCount() +
           m_pHttp->FailedList().GetCount();
}
