#pragma once

#include <atomic>

#include "comm/serial/ComManager_IF.h"

// Holds both transports and forwards each link operation to the one the mode selects. A request
// is queued only in the transport of the link that is up; with none up it is not queued at all.
class ComManager : public ComManager_IF {
public:
    void SetTransport(UsbComMngIF* usb, HttpComMngIF* http) override;
    void SetDataIF(CComToDataIF* dataIF) override;
    bool Connect(const std::string& target, ComMode mode) override;
    void Disconnect() override;
    bool Receive() override;
    bool AnalyzeReceived() override;
    bool SendNext() override;
    int32_t CheckTimeout() override;
    bool ReserveSend(uint16_t code, const CmdParamMap& params, SendQueuePosition position,
                     uint32_t asker = RequestAsker::kProgram, uint32_t request = 0) override;
    size_t WithdrawQueuedReads(uint32_t asker) override;
    bool IsRequestUnsent(uint32_t request) override;
    std::vector<uint32_t> TakeUnsentAtClose() override;
    bool IsConnected() override { return m_mode != ComMode::Closed; }
    ComMode GetComMode() override { return m_mode; }
    void SetUserAndPassword(std::string user, std::string password) override;

private:
    void ClosePort();

    UsbComMngIF* m_pUsb = nullptr;
    HttpComMngIF* m_pHttp = nullptr;
    // Written on the UI thread, read by the worker too.
    std::atomic<ComMode> m_mode{ComMode::Closed};
};
