/*
 * Splits a line into rows of member and value and checks them against the members declared for its
 * command code. CheckCommon does what is the same for every line: length, checksum and splitting.
 * CheckCmd then picks the analyser by the code in the first row, runs the sent line through
 * CheckCommon as well, and lets the analyser judge the reply with both sets of rows at hand. The
 * constructor fills the map of analysers and then gives them their members from the declaration
 * table, so a code needs an entry in both tables before its replies can pass.
 */
#include "comm/serial/replies/CCmdCheck.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "comm/serial/replies/CAnalyzeCmd.h"
#include "comm/serial/replies/CAnalyzeCmd_GetForceData.h"
#include "comm/serial/replies/CAnalyzeCmd_GetForceManifold.h"
#include "comm/serial/replies/CAnalyzeCmd_GetLogData.h"
#include "comm/serial/replies/CAnalyzeCmd_Reply.h"
#include "comm/serial/replies/CAnalyzeCmd_SendAnyMail.h"
#include "comm/serial/ComErrInfo.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/replies/SetTypeInfo.h"
#include "comm/serial/replies/StrToNumStrict.h"

namespace {

// The colon is part of the tag, so the letters SUM inside a value do not end the summed text
// unless a colon follows them.
constexpr const char kSumTag[] = "SUM:";

void ClearTable(MemValSet (&table)[CCmdCheck::kMaxSets]) {
    for (MemValSet& set : table) set.Clear();
}

// The error names the command of the table's first set as it stands now.
void RecordError(const MemValSet (&table)[CCmdCheck::kMaxSets], uint8_t kind) {
    LogManager::GetInstance().SetComError(table[0].szValue, ComErrInfo::kNoUnit, kind);
}

}  // namespace

// Adds up the bytes in front of the first tag, the comma before it included, and keeps the low 8
// bits. For "CNT:01,SUM:" the bytes add up to 0x1AC, so the checksum is 0xAC. Without a tag the
// result is false and the checksum 0.
bool CCmdCheck::CalcCheckSum(const char* line, uint8_t& checksum) {
    checksum = 0;
    if (line == nullptr) return false;
    const char* sum = std::strstr(line, kSumTag);
    if (sum == nullptr) return false;
    for (const char* c = line; c != sum; ++c) checksum = static_cast<uint8_t>(checksum + static_cast<uint8_t>(*c));
    return true;
}

// Splits in place: commas become string ends and the pieces point into the line, so the buffer
// must outlive them. Two commas in a row give an empty piece, which counts here and is refused
// later by SepaMemVal for want of a colon. After a refusal the count may exceed kMaxSets, so it
// must not be used as an index.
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
        // The bound keeps the write inside the array while the count goes on.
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

// Splits at the first colon, so "A:B:C" gives the member A and the value "B:C". An empty name is
// refused, an empty value is only traced. The text is changed in place.
bool CCmdCheck::SepaMemVal(char* setText, MemValSet& set) {
    if (setText == nullptr) return false;
    char* colon = std::strchr(setText, ':');
    if (colon == nullptr) return false;
    *colon = '\0';
    const char* name = setText;
    const char* value = colon + 1;
    const size_t nameLength = static_cast<size_t>(colon - setText);
    // The length is tested before SetMemVal gets the name; a row that SetMemVal refuses is cleared
    // so that nothing half filled remains.
    if (nameLength == 0 || nameLength > MemValSet::kMaxMemberLength ||
        !set.SetMemVal({name, nameLength}, value)) {
        set.Clear();
        return false;
    }
    if (*value == '\0') DebugTrace("バリューが存在しなかった。%s:%s\n", name, value);
    return true;
}

// On success the table holds the sets in the order of the line and count says how many; on failure
// count is 0. Rows past count are not cleared here, so callers must go by count or clear the rows
// themselves. A null line is treated as an empty one and fails for want of a checksum.
bool CCmdCheck::CheckCommon(const char* line, MemValSet (&table)[kMaxSets], int& count) {
    count = 0;
    const char* text = line != nullptr ? line : "";
    // Looks one character past the limit and no further, which is enough to tell a line that is
    // too long from one that just fits.
    const size_t length = strnlen(text, kMaxLineLength + 1);
    // This refusal records no error and leaves the table as it was.
    if (length > kMaxLineLength) return false;
    char copy[kMaxLineLength + 1];
    // Splitting writes into the text, so it works on a copy and the caller's line stays whole.
    std::memcpy(copy, text, length);
    copy[length] = '\0';

    uint8_t checksum = 0;
    // Has to come before the split, which overwrites the commas that the checksum includes.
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
            // The rows filled before the bad piece go too, and the error recorded next names the
            // cleared first row instead of text from the refused line.
            ClearTable(table);
            DebugTrace("!!メンバとバリューに分割できなかった!!\n");
            RecordError(table, ComErrInfo::kUnreadable);
            return false;
        }
    }
    const MemValSet* sum = nullptr;
    // The tag search also matches a longer name that ends in SUM, so a row named exactly SUM still
    // has to be found; the first one counts.
    for (int i = 0; i < pieceCount && sum == nullptr; ++i) {
        if (std::strcmp(table[i].szMember, "SUM") == 0) sum = &table[i];
    }
    // The whole number is compared, not its low byte: with a checksum of 0xAC the value AC passes
    // and 1AC does not. An unreadable value gives -1, which no checksum equals.
    if (sum == nullptr || StrToNumStrict(sum->szValue, true) != checksum) {
        ClearTable(table);
        DebugTrace("!!チェックサムの値が違った!!\n");
        RecordError(table, ComErrInfo::kChecksum);
        return false;
    }
    // Set only now, so that a count above 0 means that every check passed.
    count = pieceCount;
    return true;
}

namespace {

// One expected member, passed on to AddSetType field by field. The same name may appear more than
// once for a code under different patterns, as DATA does for 0x3010, once with pattern 1 and once
// with eSOME.
struct MemberDeclaration {
    const char* member;
    int32_t kind;
    int32_t param;
    int32_t pattern;
};

// A code with an empty list, such as 0x4100, still expects the three common members.
struct CodeDeclaration {
    uint16_t code;
    std::vector<MemberDeclaration> members;  // after CNT, SUM and CMD, which every code requires
};

// The expected reply members of each code, in declaration order.
const std::vector<CodeDeclaration>& CodeDeclarations() {
    // Built at the first call and shared by later ones. Each code listed needs a row in kAnalyzers
    // too, because InitSetTypes stops at the first one without an analyser.
    static const std::vector<CodeDeclaration> declarations = {
        {0x0000, {}},
        {0x0004, {{"DATA", kKindHexFixed, 8, eREQUIRED}}},
        {0x0010, {{"RES", kKindResult, 0, eREQUIRED}, {"UNIT", kKindHexFixed, 2, eREQUIRED}, {"DATA", kKindHexFixed, 12, 1}}},
        {0x0100, {{"DATA", kKindDateTime, 12, eREQUIRED}}},
        {0x0200, {{"DATA", kKindHexFixed, 2, eREQUIRED}}},
        {0x1000, {{"DATA", kKindHexFixed, 2, eREQUIRED}}},
        {0x1010, {{"UNIT", kKindHexFixed, 2, eREQUIRED}, {"DATA", kKindHexFixed, 4, eREQUIRED}, {"RES", kKindResult, 0, eREQUIRED}}},
        {0x1020, {{"UNIT", kKindHexFixed, 2, eREQUIRED}, {"RES", kKindResult, 0, eREQUIRED}, {"DATA", kKindHexList, 4, eREQUIRED}}},
        {0x1100, {{"RES", kKindResult, 0, eREQUIRED}}},
        {0x2000, {{"DATA", kKindHexListOrEmpty, 10, eREQUIRED}}},
        {0x3000, {{"RES", kKindResult, 0, eREQUIRED}, {"DATA", kKindHexList, 8, eREQUIRED}}},
        {0x3010, {{"LEN", kKindHexFixed, 4, eREQUIRED}, {"POS", kKindHexFixed, 4, eREQUIRED}, {"UNIT", kKindHexFixed, 2, eREQUIRED},
                  {"RES", kKindResult, 0, eREQUIRED}, {"DATA", kKindHexAny, 0, 1},
                  {"PART", kKindHexFixed, 2, eSOME}, {"PALL", kKindHexFixed, 2, eSOME}, {"DATA", kKindHexAny, 0, eSOME}}},
        {0x3110, {{"UNIT", kKindHexFixed, 2, eREQUIRED}, {"RES", kKindResultOrNext, 0, eREQUIRED}}},
        {0x4000, {{"REQ", kKindHexFixed, 2, eREQUIRED}, {"POS", kKindHexFixed, 4, eREQUIRED}, {"NUM", kKindHexFixed, 2, eREQUIRED},
                  {"RES", kKindResult, 0, eREQUIRED}, {"DATA", kKindHexList, 32, 1},
                  {"PART", kKindHexFixed, 2, eSOME}, {"PALL", kKindHexFixed, 2, eSOME}, {"DATA", kKindHexList, 32, eSOME}}},
        {0x4100, {}},
        {0x5001, {{"RES", kKindResult, 0, eREQUIRED}, {"NUM", kKindDigitFixed, 2, 1},
                  {"NUM", kKindDigitFixed, 2, eSOME_FIRST}, {"PART", kKindHexFixed, 2, eSOME_FIRST}, {"PALL", kKindHexFixed, 2, eSOME_FIRST},
                  {"UNIT", kKindHexFixed, 2, eSOME_AFTER}, {"PART", kKindHexFixed, 2, eSOME_AFTER}, {"PALL", kKindHexFixed, 2, eSOME_AFTER},
                  {"DATA", kKindHexAny, 0, eSOME_AFTER}, {"DATA2", kKindHexAny, 0, eSOME_AFTER}}},
        {0x5002, {{"RES", kKindResult, 0, eREQUIRED}, {"NUM", kKindDigitFixed, 2, 1},
                  {"NUM", kKindDigitFixed, 2, eSOME_FIRST}, {"PART", kKindHexFixed, 2, eSOME_FIRST}, {"PALL", kKindHexFixed, 2, eSOME_FIRST},
                  {"UNIT", kKindHexFixed, 2, eSOME_AFTER}, {"PART", kKindHexFixed, 2, eSOME_AFTER}, {"PALL", kKindHexFixed, 2, eSOME_AFTER},
                  {"DATA", kKindHexAny, 0, eSOME_AFTER}, {"DATA2", kKindHexAny, 0, eSOME_AFTER}}},
        {0x5021, {{"UNIT", kKindHexFixed, 2, eREQUIRED}, {"RES", kKindResultOrNext, 0, eREQUIRED},
                  {"DATA", kKindHexAny, 0, 1}, {"DATA2", kKindHexAny, 0, 1}}},
        {0x5022, {{"UNIT", kKindHexFixed, 2, eREQUIRED}, {"RES", kKindResultOrNext, 0, eREQUIRED},
                  {"DATA", kKindHexAny, 0, 1}, {"DATA2", kKindHexAny, 0, 1}}},
        {0x5121, {{"UNIT", kKindHexFixed, 2, eREQUIRED}, {"RES", kKindResultOrNext, 0, eREQUIRED}}},
        {0x5122, {{"UNIT", kKindHexFixed, 2, eREQUIRED}, {"RES", kKindResultOrNext, 0, eREQUIRED}}},
        {0x6000, {{"DATA", kKindHexAny, 0, 1}, {"DATA2", kKindHexAny, 0, 2},
                  {"DATA", kKindHexAny, 0, 3}, {"DATA2", kKindHexAny, 0, 3},
                  {"PART", kKindHexFixed, 2, eSOME}, {"PALL", kKindHexFixed, 2, eSOME}, {"DATA", kKindHexAny, 0, eSOME},
                  {"DATA2", kKindHexAny, 0, eSOME}}},
        {0x6010, {{"UNIT", kKindHexFixed, 2, eREQUIRED}, {"RES", kKindResult, 0, eREQUIRED}, {"DATA", kKindHexAny, 0, eREQUIRED}}},
        {0x7010, {{"RES", kKindResult, 0, eREQUIRED}, {"DATA", kKindHexFixed, 512, eREQUIRED}}},
        {0xE210, {{"UNIT", kKindHexFixed, 2, eREQUIRED}, {"RES", kKindResult, 0, 4},
                  {"LEN", kKindHexFixed, 4, 1}, {"DATA", kKindHexAny, 0, 1}}},
        {0xF010, {{"POS", kKindHexFixed, 4, eREQUIRED}, {"LEN", kKindHexFixed, 4, eREQUIRED}, {"DATA", kKindHexAny, 0, eREQUIRED},
                  {"RES", kKindResult, 0, eREQUIRED}}},
        {0xF110, {{"POS", kKindHexFixed, 4, eREQUIRED}, {"RES", kKindResult, 0, eREQUIRED}, {"LEN", kKindHexFixed, 4, eREQUIRED},
                  {"DATA", kKindHexAny, 0, eREQUIRED}}},
        {0xF113, {{"UNIT", kKindHexFixed, 2, eREQUIRED}, {"DATA", kKindHexFixed, 2, eREQUIRED}, {"RES", kKindResult, 0, eREQUIRED}}},
        {0x9130, {{"RES", kKindResult, 0, eREQUIRED}}},
        {0x9330, {{"RES", kKindResult, 0, eREQUIRED}}},
        {0x9430, {{"RES", kKindResult, 0, eREQUIRED}}},
        {0x9530, {{"RES", kKindResult, 0, eREQUIRED}}},
        {0xE1E0, {{"RES", kKindResult, 0, eREQUIRED}}},
    };
    return declarations;
}

// Four upper-case digits with leading zeros: 0x10 becomes "0x0010". CheckCmd puts "0x" before the
// received text and looks that up, so a reply has to write its code in just this form; "e210" or
// "10" would find nothing. The longest key takes 7 bytes with its closing zero.
std::string AnalyzerKey(uint16_t code) {
    char key[8];
    std::snprintf(key, sizeof key, "0x%04X", static_cast<unsigned>(code));
    return key;
}

// Gives each analyser class a plain function of the same type, so the table below can hold
// pointers to them and be a constant.
template <class Analyzer>
std::unique_ptr<CAnalyzeCmd> Make() {
    return std::make_unique<Analyzer>();
}

using AnalyzerFactory = std::unique_ptr<CAnalyzeCmd> (*)();

// Holds how to make the analyser, not the analyser itself, so each CCmdCheck gets its own set of
// objects.
struct AnalyzerEntry {
    uint16_t code;
    AnalyzerFactory make;
};

// E110 has no analyser: its replies are refused as unknown. E100 has one without members, so
// every reply to it is refused as invalid.
constexpr AnalyzerEntry kAnalyzers[] = {
    {0x0000, Make<CAnalyzeCmd>},
    {0x0004, Make<CAnalyzeCmd>},
    {0x0010, Make<CAnalyzeCmd>},
    {0x0100, Make<CAnalyzeCmd>},
    {0x0200, Make<CAnalyzeCmd>},
    {0x1000, Make<CAnalyzeCmd>},
    {0x1010, Make<CAnalyzeCmd_Reply>},
    {0x1020, Make<CAnalyzeCmd_Reply>},
    {0x1100, Make<CAnalyzeCmd>},
    {0x2000, Make<CAnalyzeCmd>},
    {0x3000, Make<CAnalyzeCmd>},
    {0x3010, Make<CAnalyzeCmd_Reply>},
    {0x3110, Make<CAnalyzeCmd_Reply>},
    {0x4000, Make<CAnalyzeCmd_GetLogData>},
    {0x4100, Make<CAnalyzeCmd>},
    {0x5001, Make<CAnalyzeCmd_GetForceManifold>},
    {0x5002, Make<CAnalyzeCmd_GetForceManifold>},
    {0x5021, Make<CAnalyzeCmd_GetForceData>},
    {0x5022, Make<CAnalyzeCmd_GetForceData>},
    {0x5121, Make<CAnalyzeCmd_Reply>},
    {0x5122, Make<CAnalyzeCmd_Reply>},
    {0x6000, Make<CAnalyzeCmd>},
    {0x6010, Make<CAnalyzeCmd_Reply>},
    {0x7010, Make<CAnalyzeCmd>},
    {0xE100, Make<CAnalyzeCmd>},
    {0xE210, Make<CAnalyzeCmd_SendAnyMail>},
    {0xF110, Make<CAnalyzeCmd>},
    {0xF010, Make<CAnalyzeCmd>},
    {0xF113, Make<CAnalyzeCmd>},
    {0x9330, Make<CAnalyzeCmd>},
    {0x9130, Make<CAnalyzeCmd>},
    {0x9430, Make<CAnalyzeCmd>},
    {0x9530, Make<CAnalyzeCmd>},
    {0xE1E0, Make<CAnalyzeCmd>},
};

}  // namespace

// The map has to be filled before InitSetTypes, which looks up the analysers to give them their
// members. When memory runs out, the analysers made so far are kept.
CCmdCheck::CCmdCheck() {
    try {
        for (const AnalyzerEntry& entry : kAnalyzers) m_mapAnalyzeCmd.emplace(AnalyzerKey(entry.code), entry.make());
    } catch (const std::bad_alloc&) {
        // The codes left without an analyser are refused as unknown.
        DebugTrace("NEW ERORR\r\n");
    }
    InitSetTypes();
}

// Deleting through unique_ptr needs the complete CAnalyzeCmd, which the includes above provide.
CCmdCheck::~CCmdCheck() = default;

// Gives each analyser the three common members first and then its own in table order. For 0x0004
// that makes CNT, SUM, CMD and DATA. Calling it a second time would add them all again.
void CCmdCheck::InitSetTypes() {
    for (const CodeDeclaration& declaration : CodeDeclarations()) {
        const auto analyzer = m_mapAnalyzeCmd.find(AnalyzerKey(declaration.code));
        if (analyzer == m_mapAnalyzeCmd.end()) return;
        CAnalyzeCmd& target = *analyzer->second;
        target.AddSetType("CNT", kKindHexFixed, 2, eREQUIRED);
        target.AddSetType("SUM", kKindHexFixed, 2, eREQUIRED);
        // The parameter is the code itself, so a reply must carry the number its analyser was
        // registered under.
        target.AddSetType("CMD", kKindExactNumber, declaration.code, eREQUIRED);
        for (const MemberDeclaration& member : declaration.members) {
            target.AddSetType(member.member, member.kind, member.param, member.pattern);
        }
    }
}

// Expects rows that CheckCommon has accepted. The analyser may add sets and raise count, so the
// caller has to read count again afterwards.
bool CCmdCheck::CheckCmd(MemValSet (&sets)[kMaxSets], int& count, bool sentFound, const char* sentLine) {
    if (count < 1 || count > kMaxSets) {
        RecordError(sets, ComErrInfo::kUnreadable);
        return false;
    }
    // The code is taken from the first row without a look at its name, so CMD must be the first
    // member of a line: "CMD:E210" in front looks up "0xE210".
    const auto analyzer = m_mapAnalyzeCmd.find(std::string("0x") + sets[0].szValue);
    if (analyzer == m_mapAnalyzeCmd.end()) {
        DebugTrace("そもそも存在していない\r\n");
        RecordError(sets, ComErrInfo::kNoAnalyser);
        return false;
    }
    // The sent line without its CR LF; an empty one (no sent command found) fails its own check.
    const std::string_view line = sentLine != nullptr ? sentLine : "";
    // A line shorter than two characters becomes empty, which keeps the subtraction from wrapping
    // around.
    const std::string sentText(line.substr(0, line.size() >= 2 ? line.size() - 2 : 0));
    // The sent rows outlive the call, so those of the previous reply are cleared before this sent
    // line is split.
    for (int i = 0; i < m_sentRowsInUse; ++i) m_sentSets[i].Clear();
    int sentCount = 0;
    // The result is not needed: a failed check leaves sentCount at 0, and that is what the
    // analyser gets.
    CheckCommon(sentText.c_str(), m_sentSets, sentCount);
    // Also right after a failure, since CheckCommon then leaves the rows untouched or clears the
    // whole table.
    m_sentRowsInUse = sentCount;
    if (!analyzer->second->Analyze(sets, count, sentFound, m_sentSets, sentCount)) {
        DebugTrace("チェックしたけど　違う\r\n");
        RecordError(sets, ComErrInfo::kWrongMembers);
        return false;
    }
    return true;
}
