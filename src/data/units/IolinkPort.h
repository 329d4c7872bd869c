#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/units/IsduVariable.h"

// The device parameters registered for one port of an IO-Link master, by variable name.
// A name that is not registered makes every operation answer false without effect.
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
    // The first variable, in name order, registered with that index and subindex; empty when none.
    std::string FindVariableName(uint16_t index, uint8_t subindex) const;
    void Clear();
    // Moves with every registration, stored reply, edit, status and clearing: all a window shows
    // of the port's parameters. Counts are drawn from one sequence for every port of every master,
    // so that a port made anew never repeats a count another port had.
    uint64_t ChangeCount() const { return m_changeCount; }
    // The names of the variables changed after the count; false when the port was made or cleared
    // since, which no name tells.
    bool GetNamesChangedSince(uint64_t count, std::vector<std::string>& names) const;

private:
    IsduVariable* Find(const std::string& name) const;
    // A change of one variable (nullptr: of none the port knows).
    void NoteChange(IsduVariable* variable = nullptr);

    std::map<std::string, std::unique_ptr<IsduVariable>> m_variables;
    uint64_t m_changeCount = 0;
    uint64_t m_clearedAt = 0;
};
