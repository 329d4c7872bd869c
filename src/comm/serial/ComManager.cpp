#include "comm/serial/ComManager.h"

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"

void ComManager::SetTransport(UsbComMngIF* usb, HttpComMngIF* http) {
    m_pUsb = usb;
    m_pHttp = http;
}

void ComManager::SetDataIF(CComToDataIF* dataIF) {
    m_pUsb->SetDataIF(dataIF);
    m_pHttp->SetDataIF(dataIF);
}

bool ComManager::Connect(const std::string& target, ComMode mode) {
    // Every connect starts on a closed port. Opening an open one fails, and the mode it leaves
    // then would keep the port open with nothing left to close it: every later connect would
    // fail on it.
    if (m_pUsb->IsPortOpen()) ClosePort();
    bool connected = false;
    if (mode == ComMode::Usb) {
        connected = m_pUsb->OpenPort(target);
        if (!connected) LogManager::GetInstance().WriteLog(FATAL, "ポート接続できなかった。");
    } else if (mode == ComMode::Http) {
        m_pHttp->SetAddress(target);
        connected = true;
    }
    m_mode = connected ? mode : ComMode::Closed;
    return connected;
}

void ComManager::Disconnect() {
    if (m_mode == ComMode::Usb) {
        ClosePort();
    } else if (m_mode == ComMode::Http) {
        m_pHttp->Close();
    }
    m_mode = ComMode::Closed;
}

void ComManager::ClosePort() {
    if (!m_pUsb->ClosePort()) LogManager::GetInstance().WriteLog(FATAL, "ポートが閉じれなかった。");
}

bool ComManager::Receive() {
    switch (m_mode) {
        case ComMode::Usb:
            // A failed port read shows in the trace only; the link ends through the send-failed
            // flag or the time-outs instead.
            m_pUsb->Receive();
            return true;
        case ComMode::Http:
            return m_pHttp->Receive();
        default:
            return true;
    }
}

bool ComManager::AnalyzeReceived() {
    switch (m_mode) {
        case ComMode::Usb:
            return m_pUsb->AnalyzeReceived();
        case ComMode::Http:
            return m_pHttp->AnalyzeReceived();
        default:
            return false;
    }
}

bool ComManager::SendNext() { return m_mode == ComMode::Usb ? m_pUsb->SendNext() : m_pHttp->SendNext(); }

int32_t ComManager::CheckTimeout() {
    return m_mode == ComMode::Usb ? m_pUsb->CheckTimeout() : m_pHttp->CheckTimeout();
}

bool ComManager::ReserveSend(uint16_t code, const CmdParamMap& params, SendQueuePosition position,
                             uint32_t asker, uint32_t request) {
    // Each transport counts the requests it queued that await a reply. A request asked with no
    // link up has none to go out on: kept in a transport, it would go out first on a later link
    // of that road, asked for a link that ended.
    switch (m_mode) {
        case ComMode::Usb:
            return m_pUsb->ReserveSend(code, params, position, asker, request);
        case ComMode::Http:
            return m_pHttp->ReserveSend(code, params, position, asker, request);
        default:
            DebugTrace("接続がないので %04X を送信予約しない\r\n", code);
            return false;
    }
}

size_t ComManager::WithdrawQueuedReads(uint32_t asker) {
    switch (m_mode) {
        case ComMode::Usb:
            return m_pUsb->WithdrawQueuedReads(asker);
        case ComMode::Http:
            return m_pHttp->WithdrawQueuedReads(asker);
        default:
            return 0;
    }
}

bool ComManager::IsRequestUnsent(uint32_t request) {
    switch (m_mode) {
        case ComMode::Usb:
            return m_pUsb->IsRequestUnsent(request);
        case ComMode::Http:
            return m_pHttp->IsRequestUnsent(request);
        default:
            return false;
    }
}

// Only one transport was open at a time; the other has none to tell.
std::vector<uint32_t> ComManager::TakeUnsentAtClose() {
    std::vector<uint32_t> unsent = m_pUsb->TakeUnsentAtClose();
    const std::vector<uint32_t> web = m_pHttp->TakeUnsentAtClose();
    unsent.insert(unsent.end(), web.begin(), web.end());
    return unsent;
}

void ComManager::SetUserAndPassword(std::string user, std::string password) {
    m_pHttp->SetUserAndPassword(user, password);
}
