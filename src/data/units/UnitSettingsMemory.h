#pragma once

#include <cstdint>
#include <vector>

#include "data/DataBlock.h"

// A block of unit bytes held three times: as received from the station, as last committed
// (device copy) and as the windows edit it (edit copy). Used for the settings memory and the
// force blocks of every unit.
class UnitSettingsMemory {
public:
    // Allocates and zeroes the three copies; nothing when n is 0 or the copies exist.
    void Allocate(uint16_t n);
    void Release();
    uint16_t Size() const { return m_wSize; }

    // Empties the received copy and marks it as holding nothing to commit.
    void ClearReceived();
    bool WriteReceived(const uint8_t* data, uint16_t offset, uint16_t count);
    bool WriteEdit(const uint8_t* data, uint16_t offset, uint16_t count);
    void MarkPending() { m_byCleared = 0; }
    bool IsCleared() const { return m_byCleared != 0; }

    bool IsUnchanged() const;
    // The edits are dropped: the edit copy is again the device copy.
    void DropEdits() { m_edit = m_device; }
    // A range beyond the copies holds no change.
    bool IsRangeUnchanged(uint16_t length, uint16_t offset) const;
    // Received into device, and into edit too unless the edit copy holds pending changes.
    bool Commit();

    // Both views report the bytes that remain from the offset; past the end they answer null.
    void GetDeviceView(uint16_t offset, uint8_t** data, uint16_t* length);
    void GetEditView(uint16_t offset, uint8_t** data, uint16_t* length);
    // Selector 2 answers the device view, 3 the edit view, any other null and 0.
    void GetView(DataBlock* block, uint16_t offset, int32_t selector);

    // Every byte from start whose group byte equals group takes its default, in the edit copy.
    // Group 0 is refused: its bytes are never reset.
    bool ResetGroup(const uint8_t* defaults, uint16_t start, uint16_t length, const uint8_t* groups,
                    uint8_t group);

private:
    static void ViewOf(std::vector<uint8_t>& copy, uint16_t offset, uint8_t** data, uint16_t* length);

    uint16_t m_wSize = 0;
    uint8_t m_byCleared = 0;
    std::vector<uint8_t> m_received;
    std::vector<uint8_t> m_device;
    std::vector<uint8_t> m_edit;
};
