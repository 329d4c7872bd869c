#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/units/CUnitInfo.h"
#include "data/units/IolinkPort.h"

// The IO-Link master unit with 8 ports. Its settings memory is 8 port blocks of 31 bytes, so an
// element number is a port number; it keeps the registered device parameters of every port and
// updates them from the ISDU replies that arrive as reply mails.
class IOLinkMasterUnit : public CUnitInfo {
public:
    static constexpr uint8_t kPortCount = 8;
    static constexpr uint16_t kPortBlockSize = 31;
    // Kinds of SetIolinkdevice and GetIolinkdevice.
    static constexpr int32_t kRegisterParameter = 1;
    static constexpr int32_t kParameterInfo = 2;
    static constexpr int32_t kEditValue = 2;
    static constexpr int32_t kValueAndStatus = 3;
    // The outcome of the parameter's last write reply, kept apart from the read-back that follows.
    static constexpr int32_t kWriteStatus = 4;

    ~IOLinkMasterUnit() override;
    void CopyProcessData(const uint8_t* inputImage, uint32_t inputLength, const uint8_t* outputImage,
                         uint32_t outputLength) override;
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    bool GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) override;
    void InitMemMap() override;
    void GetChangedRange(uint16_t* length, uint16_t* start) override;
    bool HandleIolinkData(DataBlock block) override;

    bool SetIolinkdevice(uint8_t port, const std::string& name, DatatypeSizeInfo* info, int32_t kind);
    bool GetIolinkdevice(uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                         IolinkDeviceQuery* query, int32_t kind);
    bool SetIsduStatus(uint8_t port, const std::string& name, uint8_t subindex, int32_t state,
                       uint8_t errorCode, uint8_t additionalCode);
    // See IolinkPort::ChangeCount; 0 for a port out of range.
    uint64_t IsduChangeCount(uint8_t port) const { return port < kPortCount ? m_ports[port].ChangeCount() : 0; }
    bool GetIsduNamesChangedSince(uint8_t port, uint64_t count, std::vector<std::string>& names) const {
        return port < kPortCount && m_ports[port].GetNamesChangedSince(count, names);
    }
    // The station refused the mail of this request: the parameter fails with no device error.
    bool FailRefusedRequest(uint8_t port, bool write, uint16_t index, uint8_t subindex);
    // See IolinkPort::StartDevice; false for a port out of range.
    bool SetPortDevice(uint8_t port, const std::string& device);
    // See IolinkPort::RequestSent.
    bool NoteIsduRequest(uint8_t port, const std::string& name, uint16_t index, uint8_t subindex, bool write);

private:
    struct IsduReply {
        uint8_t port = 0;
        bool write = false;
        uint8_t status = 0;
        uint8_t errorCode = 0;
        uint8_t additionalCode = 0;
        uint16_t index = 0;
        uint8_t subindex = 0;
    };

    void HandleIsduReply(const DataBlock& block);
    static bool ParseIsduReply(const DataBlock& block, IsduReply* reply);
    void StoreIsduValue(const DataBlock& block, const IsduReply& reply, const std::vector<std::string>& names);
    void StoreIsduStatus(const IsduReply& reply, const std::vector<std::string>& names);

    std::array<IolinkPort, kPortCount> m_ports;
};
