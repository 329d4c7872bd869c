/*
 * Keeps one entry per multi-part command code and gathers the sets of its reply there until they
 * are handed over as one list. Begin empties the entry and notes the part count, CheckPart judges
 * an arriving part against that count, StorePart appends it, and HandOver passes the collection
 * on. StorePart does not check the order itself, so CheckPart has to come first. The entries are
 * made once in the constructor, and an unlisted code is refused by each operation.
 */
#include "comm/serial/replies/CPartCmdStore.h"

#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/replies/StrToNumStrict.h"

namespace {

constexpr uint16_t kMultiPartCodes[] = {0x3010, 0x4000, 0x5001, 0x5002, 0x6000};

}  // namespace

CPartCmdStore::CPartCmdStore() {
    for (const uint16_t code : kMultiPartCodes) m_mapEntries.emplace(code, PartCmdEntry{});
}

int CPartCmdStore::GetCount(uint16_t code) const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto entry = m_mapEntries.find(code);
    return entry == m_mapEntries.end() ? -1 : entry->second.wStoredParts;
}

int CPartCmdStore::Clear(uint16_t code) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return ClearEntry(code);
}

// The caller must already hold m_mutex, which is not recursive; locking it again here would hang
// Clear and Begin.
int CPartCmdStore::ClearEntry(uint16_t code) {
    const auto entry = m_mapEntries.find(code);
    if (entry == m_mapEntries.end()) return -1;
    entry->second.sets.clear();
    entry->second.wStoredParts = 0;
    return 0;
}

int CPartCmdStore::Begin(uint16_t code, uint16_t pall) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (ClearEntry(code) < 0) return -1;
    // ClearEntry has just found the code, so the index operator cannot add an entry here.
    m_mapEntries[code].wPall = pall;
    return 0;
}

bool CPartCmdStore::CheckPart(uint16_t code, uint16_t part, uint16_t pall) const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto entry = m_mapEntries.find(code);
    if (entry == m_mapEntries.end()) return false;
    if (entry->second.wPall != pall) {
        DebugTrace("PALLの値 不一致\r\n");
        return false;
    }
    // With PALL 3 and nothing stored the next part is 3 - 1 = 2, then 1, then 0. Once all three
    // are stored the result is -1, which no part number equals.
    const bool expected = int{pall} - (int{entry->second.wStoredParts} + 1) == int{part};
    DebugTrace("%s\r\n", expected ? "PART正しかった" : "PARTが違ったのでデータ更新しない");
    return expected;
}

int CPartCmdStore::StorePart(const MemValSet* sets, int count) {
    if (sets == nullptr || count < 1 || count > CCmdCheck::kMaxSets) return 0;
    const int32_t code = StrToNumStrict(sets[0].szValue, true);
    if (code < 0) return 0;
    const std::lock_guard<std::mutex> lock(m_mutex);
    // The range is tested before the cast, because 0x13010 cut to 16 bits would land in the entry
    // of 0x3010.
    const auto entry = code <= UINT16_MAX ? m_mapEntries.find(static_cast<uint16_t>(code)) : m_mapEntries.end();
    if (entry == m_mapEntries.end()) {
        LogManager::GetInstance().WriteLog(WARN, "NOT STORE DATA ");
        return -1;
    }
    entry->second.sets.insert(entry->second.sets.end(), sets, sets + count);
    return ++entry->second.wStoredParts;
}

bool CPartCmdStore::HandOver(uint16_t code) {
    std::vector<MemValSet> sets;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto entry = m_mapEntries.find(code);
        if (entry == m_mapEntries.end()) return false;
        // Copied under the lock but handed over after its release, so the owner may call the store
        // again without a deadlock.
        sets = entry->second.sets;
    }
    if (m_owner == nullptr) {
        DebugTrace("CPartCmdStore::HandOver(%d) no owner\r\n", __LINE__);
        return false;
    }
    return m_owner->HandOverMultiReply(sets);
}
