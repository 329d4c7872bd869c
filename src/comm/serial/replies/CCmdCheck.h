#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "comm/serial/MemValSet.h"

class CAnalyzeCmd;

// Checks received lines: checksum, split into sets, split of each set into member and value;
// then the members of the reply against the analyser of its command code.
// Every refused line leaves its error kind in LogManager's ComErrInfo.
class CCmdCheck {
public:
    static constexpr int kMinSets = 3;
    static constexpr int kMaxSets = 32;
    // Longest line the check accepts.
    static constexpr size_t kMaxLineLength = 2048;

    // The sum, modulo 256, of all bytes before the first "SUM:"; false when there is no "SUM:".
    static bool CalcCheckSum(const char* line, uint8_t& checksum);
    // Cuts the line at every ',' (the line is changed) and records where each piece starts.
    // Refuses fewer than kMinSets or more than kMaxSets pieces.
    static bool SeparateSet(char* line, char* (&sets)[kMaxSets], int& count);
    // Splits "NAME:VALUE" at its first ':' (the text is changed). A value may hold further ':'.
    static bool SepaMemVal(char* setText, MemValSet& set);
    // Runs every check on a private copy of the line. On success the table holds the line's
    // sets in order and count says how many; on failure count is 0.
    static bool CheckCommon(const char* line, MemValSet (&table)[kMaxSets], int& count);

    // Builds one analyser per command code that expects a checked reply, with its members.
    CCmdCheck();
    ~CCmdCheck();
    CCmdCheck(const CCmdCheck&) = delete;
    CCmdCheck& operator=(const CCmdCheck&) = delete;

    // The member check of a reply that passed CheckCommon, by the analyser of its CMD value.
    // sentFound and sentLine (with its CR LF) describe the sent command the reply answers. An
    // analyser may append sets: on success count says how many the table now holds.
    bool CheckCmd(MemValSet (&sets)[kMaxSets], int& count, bool sentFound, const char* sentLine);

private:
    void InitSetTypes();

    // Key "0x" and the code in four upper-case hexadecimal digits.
    std::map<std::string, std::unique_ptr<CAnalyzeCmd>> m_mapAnalyzeCmd;
    // The sets of the sent line, split again for each reply; all zero past m_sentRowsInUse, so
    // that only the rows the last line filled are cleared, not the whole table.
    MemValSet m_sentSets[kMaxSets];
    int m_sentRowsInUse = 0;
};
