#pragma once

#include <cstdint>

class IoddCondition;
class IoddDocument;

// Whether a Condition of a menu reference or of a ProcessData entry holds for the value the device
// sent of the Condition's variable.
class ConditionCheck {
public:
    explicit ConditionCheck(const IoddDocument& document) : m_document(document) {}

    // bytes: the device's value as read for the Condition's subindex: the item's own value, or the
    // whole record when that item travels with its record. A Condition that is not present holds.
    bool Holds(const IoddCondition& condition, const uint8_t* bytes, uint8_t byteCount) const;

private:
    const IoddDocument& m_document;
};
