/*
 * Checks one received line and splits it into a table of member and value sets. CheckCommon works
 * on its own copy of the line: it adds up the bytes, cuts the copy at the commas, cuts each piece
 * at its colon and at last compares the sum with the SUM set. The count stays 0 unless the whole
 * line passes, and a refusal after the length test is recorded with LogManager.
 */
#include "comm/serial/CCmdCheck.h"

#include <cstring>

#include "comm/serial/ComErrInfo.h"
#include "comm/serial/DebugTrace.h"
#include "comm/serial/LogManager.h"
#include "comm/serial/StrToNumStrict.h"

namespace {

constexpr const char kSumTag[] = "SUM:";

void ClearTable(MemValSet (&table)[CCmdCheck::kMaxSets]) {
    for (MemValSet& set : table) set.Clear();
}

// The error names the command of the table's first set as it stands now.
void RecordError(const MemValSet (&table)[CCmdCheck::kMaxSets], uint8_t kind) {
    LogManager::GetInstance().SetComError(table[0].szValue, ComErrInfo::kNoUnit, kind);
}

}  // namespace

// Adds up the bytes before the first "SUM:", the comma included, modulo 256: "A:1,SUM:D8" gives 65
// + 58 + 49 + 44 = 216, which is D8.
bool CCmdCheck::CalcCheckSum(const char* line, uint8_t& checksum) {
    checksum = 0;
    if (line == nullptr) return false;
    const char* sum = std::strstr(line, kSumTag);
    if (sum == nullptr) return false;
    for (const char* c = line; c != sum; ++c) checksum = static_cast<uint8_t>(checksum + static_cast<uint8_t>(*c));
    return true;
}

// Cuts the line in place: the pieces point into the caller's buffer and last only as long as it
// does. "A:1,B:2" gives two pieces, and a comma at the end would add an empty one.
bool CCmdCheck::SeparateSet(char* line, char* (&sets)[kMaxSets], int& count) {
    count = 0;
    if (line == nullptr) {
        DebugTrace("pBuff == nullptr\r\n");
        return false;
    }
    if (std::strchr(line, ',') == nullptr) {
        DebugTrace("pNextptr == nullptr\r\n");
        return false;
    }
    // Past the 32nd piece the pieces are only counted, so that the line is refused as too many.
    for (char* piece = line;;) {
        if (count < kMaxSets) sets[count] = piece;
        ++count;
        char* comma = std::strchr(piece, ',');
        if (comma == nullptr) break;
        *comma = '\0';
        piece = comma + 1;
    }
    if (count < kMinSets) {
        DebugTrace("nSetNum < Min \r\n");
        return false;
    }
    if (count > kMaxSets) {
        DebugTrace("nSetNum > Max \r\n");
        return false;
    }
    return true;
}

// Only the first colon separates, so "T:12:30" becomes T with the value "12:30". An empty value is
// accepted, an empty name is not.
bool CCmdCheck::SepaMemVal(char* setText, MemValSet& set) {
    if (setText == nullptr) return false;
    char* colon = std::strchr(setText, ':');
    if (colon == nullptr) return false;
    *colon = '\0';
    const char* name = setText;
    const char* value = colon + 1;
    const size_t nameLength = static_cast<size_t>(colon - setText);
    if (nameLength == 0 || nameLength > MemValSet::kMaxMemberLength ||
        !set.SetMemVal({name, nameLength}, value)) {
        set.Clear();
        return false;
    }
    if (*value == '\0') DebugTrace("バリューが存在しなかった。%s:%s\n", name, value);
    return true;
}

bool CCmdCheck::CheckCommon(const char* line, MemValSet (&table)[kMaxSets], int& count) {
    count = 0;
    const char* text = line != nullptr ? line : "";
    // Looks at most one byte past the limit, which is enough to tell that a line is too long.
    const size_t length = strnlen(text, kMaxLineLength + 1);
    if (length > kMaxLineLength) return false;
    char copy[kMaxLineLength + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';

    uint8_t checksum = 0;
    // Must come before the split: that puts terminators in place of the commas, and the search for
    // the SUM tag would end at the first of them.
    if (!CalcCheckSum(copy, checksum)) {
        DebugTrace("!!チェックサム計算できなかった!!\n");
        RecordError(table, ComErrInfo::kChecksum);
        return false;
    }
    char* pieces[kMaxSets] = {};
    int pieceCount = 0;
    if (!SeparateSet(copy, pieces, pieceCount)) {
        DebugTrace("!!セットに分割できなかった!!\n");
        RecordError(table, ComErrInfo::kUnreadable);
        return false;
    }
    for (int i = 0; i < pieceCount; ++i) {
        if (!SepaMemVal(pieces[i], table[i])) {
            // One bad piece refuses the whole line, so the sets already filled from it go too.
            ClearTable(table);
            DebugTrace("!!メンバとバリューに分割できなかった!!\n");
            RecordError(table, ComErrInfo::kUnreadable);
            return false;
        }
    }
    const MemValSet* sum = nullptr;
    for (int i = 0; i < pieceCount && sum == nullptr; ++i) {
        if (std::strcmp(table[i].szMember, "SUM") == 0) sum = &table[i];
    }
    if (sum == nullptr || StrToNumStrict(sum->szValue, true) != checksum) {
        ClearTable(table);
        DebugTrace("!!チェックサムの値が違った!!\n");
        RecordError(table, ComErrInfo::kChecksum);
        return false;
    }
    count = pieceCount;
    return true;
}
