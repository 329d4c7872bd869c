#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "comm/serial/MemValSet.h"
#include "comm/serial/replies/PartCmdEntry.h"
#include "comm/serial/replies/ReplyHandOverIF.h"

// Collects the parts of a multi-part reply (parts count down from PALL - 1 to 0), checks that
// they come in order, and hands all their sets over in one list after the last part. Only the
// codes whose replies come in parts have an entry. The reply analysis fills it on the UI thread
// while the worker clears an entry as it writes that command again: every operation holds the
// store's lock.
class CPartCmdStore {
public:
    CPartCmdStore();

    void SetOwner(ReplyHandOverIF* owner) { m_owner = owner; }

    // Stored parts; -1 when the code has no entry.
    int GetCount(uint16_t code) const;
    // Empties the entry's sets and stored parts; -1 when the code has no entry, else 0.
    int Clear(uint16_t code);
    // Starts a new collection of pall parts; -1 when the code has no entry, else 0.
    int Begin(uint16_t code, uint16_t pall);
    // Whether part is the next part expected for the code, with the same part count.
    bool CheckPart(uint16_t code, uint16_t part, uint16_t pall) const;
    // Appends the table's first count sets to the entry of the first set's code. The new number
    // of stored parts; 0 when the first value is not a hexadecimal number, -1 without an entry.
    int StorePart(const MemValSet* sets, int count);
    // Passes a copy of every stored set to the owner; the entry keeps them.
    bool HandOver(uint16_t code);

private:
    int ClearEntry(uint16_t code);

    mutable std::mutex m_mutex;
    std::map<uint16_t, PartCmdEntry> m_mapEntries;
    ReplyHandOverIF* m_owner = nullptr;
};
