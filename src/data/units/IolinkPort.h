#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/units/IsduVariable.h"

// The parameters of the device on one port of an IO-Link master, by variable name, with the ISDU
// requests sent for them that have no answer yet. A name that is not registered makes every
// operation answer false without effect.
class IolinkPort {
public:
    IolinkPort();

    void AddParameter(const std::string& name, DatatypeSizeInfo* info);
    bool GetParameterInfo(const std::string& name, DatatypeSizeInfo* info, IolinkDeviceQuery* query);
    bool GetValueAndStatus(const std::string& name, DatatypeSizeInfo* info, IolinkDeviceQuery* query);
    bool GetWriteStatus(const std::string& name, DatatypeSizeInfo* info, IolinkDeviceQuery* query);
    bool SetEditValue(const std::string& name, DatatypeSizeInfo* info);
    bool SetStatus(const std::string& name, uint8_t subindex, int32_t state, uint8_t errorCode,
                   uint8_t additionalCode, bool write = false);
    bool SetReceivedValue(const std::string& name, uint8_t subindex, const uint8_t* value, uint8_t length);
    // The device whose parameters the port holds, as its registration names it (ids and device
    // file): another one starts them anew, its requests sent for the former one's variables
    // forgotten. True when they were started anew.
    bool StartDevice(const std::string& device);
    // A request went out for the variable's subindex: its reply is filed there. A read marks the
    // parameter pending, so that a value never read is asked once while its answer is on its way.
    void RequestSent(const std::string& name, uint16_t index, uint8_t subindex, bool write);
    // The variables a reply (or refusal) of that request belongs to: the one the oldest request of
    // that kind, index and subindex was sent for, then every other registered at that index and
    // subindex. A reply no request for the port's present variables asked for (the ISDU page's
    // own, or one sent before another device was found) belongs to every variable at that index
    // and subindex.
    std::vector<std::string> TakeReplyVariables(uint16_t index, uint8_t subindex, bool write);
    void Clear();
    // Moves with every registration, stored reply, edit, status and clearing: all a window shows
    // of the port's parameters. Counts are drawn from one sequence for every port of every master,
    // so that a port made anew never repeats a count another port had.
    uint64_t ChangeCount() const { return m_changeCount; }
    // The names of the variables changed after the count; false when the port was made or cleared
    // since, which no name tells.
    bool GetNamesChangedSince(uint64_t count, std::vector<std::string>& names) const;

private:
    struct SentRequest {
        std::string name;
        uint16_t index = 0;
        uint8_t subindex = 0;
        bool write = false;
    };
    // Requests whose answer was lost stay behind; the oldest go beyond this many.
    static constexpr size_t kMaxSentRequests = 64;

    IsduVariable* Find(const std::string& name) const;
    std::vector<std::string> VariablesAt(uint16_t index, uint8_t subindex) const;
    // A change of one variable (nullptr: of none the port knows).
    void NoteChange(IsduVariable* variable = nullptr);

    std::map<std::string, std::unique_ptr<IsduVariable>> m_variables;
    std::string m_device;
    std::deque<SentRequest> m_sent;
    uint64_t m_changeCount = 0;
    uint64_t m_clearedAt = 0;
};
