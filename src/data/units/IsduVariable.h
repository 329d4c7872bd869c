#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "data/units/DatatypeSizeInfo.h"
#include "data/units/IolinkDeviceQuery.h"
#include "data/units/IsduParam.h"

// One named IO-Link device variable with its registered subindexes.
class IsduVariable {
public:
    explicit IsduVariable(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    // False when the subindex is registered already with that index and length, which keeps its
    // values; registered with another index or length, it starts anew.
    bool AddParam(uint16_t index, uint8_t subindex, uint8_t length);
    bool GetParamInfo(DatatypeSizeInfo* info, IolinkDeviceQuery* query);
    bool GetValueAndStatus(DatatypeSizeInfo* info, IolinkDeviceQuery* query);
    // The outcome of the last write reply and its codes, in the query's state and codes.
    bool GetWriteStatus(DatatypeSizeInfo* info, IolinkDeviceQuery* query);
    bool SetEditValue(DatatypeSizeInfo* info);
    // A write's outcome is kept as the write status too.
    bool SetStatus(uint8_t subindex, int32_t state, uint8_t errorCode, uint8_t additionalCode, bool write = false);
    // Stores a read value and commits it.
    bool SetReceivedValue(uint8_t subindex, const uint8_t* value, uint8_t length);
    bool Matches(uint16_t index, uint8_t subindex) const;
    void Clear();
    // The port's change count at the variable's last change.
    uint64_t ChangeCount() const { return m_changeCount; }
    void SetChangeCount(uint64_t count) { m_changeCount = count; }

private:
    IsduParam* Find(uint8_t subindex) const;

    std::string m_name;
    uint16_t m_wIndex = 0;
    std::map<uint8_t, std::unique_ptr<IsduParam>> m_params;
    uint64_t m_changeCount = 0;
};
