#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/serial/CmdParamMap.h"
#include "comm/serial/MemValSet.h"
#include "comm/serial/SendCmdInfo.h"

// Base of the line commands. One object per command code builds every request of that code: its
// sets follow the CMD set, the line writer turns them into "MEMBER:VALUE," pieces closed by
// "SUM:%02X\r\n", and the record template carries how many replies to await and for how long.
class CMakeCmd {
public:
    // Longest written line, checksum set and CR LF included.
    static constexpr size_t kMaxLineLength = 2048;
    // The line counters PART and PALL are one byte each.
    static constexpr uint32_t kMaxLines = 255;

    virtual ~CMakeCmd() = default;
    CMakeCmd(const CMakeCmd&) = delete;
    CMakeCmd& operator=(const CMakeCmd&) = delete;

    // Appends the command's sets after CMD. False, with nothing appended, when a parameter the
    // command needs is missing; false also when a value does not fit into a set.
    virtual bool MakeSets(uint8_t cnt, const CmdParamMap& params) = 0;
    // Whether the last MakeSets listed the sets of several lines.
    bool IsMultiLine() const { return m_bMultiLine; }
    // The record becomes a copy of the record template with the line as its text. False when the
    // line is too long. The sets are cut back to CMD either way.
    bool MakeLine(SendCmdInfo& record);
    // Writes one line per END group. The first line goes into record; each following line is
    // appended to following in a copy of record as the caller passed it, marked as following. The
    // sets are cut back to CMD.
    bool MakeLines(std::vector<SendCmdInfo>& following, SendCmdInfo& record);
    // Drops every set but CMD.
    void CutBackToCmd();
    // False, leaving the record as it was, for a text over kMaxLineLength characters.
    static bool CopyLineText(SendCmdInfo& record, std::string_view text);

    // Sum of all bytes of the text, modulo 256.
    static uint8_t CalcSum(std::string_view text);
    // One line from all sets; nothing when the line would be longer than kMaxLineLength.
    static std::optional<std::string> BuildLine(const std::vector<MemValSet>& sets);
    // One line per group of sets closed by the pseudo member "END", which is never written;
    // sets after the last "END" are dropped. Nothing when any line would be too long.
    static std::optional<std::vector<std::string>> BuildLines(const std::vector<MemValSet>& sets);

protected:
    // Starts with the CMD set of code and a record template awaiting one reply within 3000 ms.
    explicit CMakeCmd(uint16_t wCode);

    static bool HasParams(const CmdParamMap& params, std::initializer_list<const char*> keys);
    // The parameter's text; empty when the key is missing.
    static std::string ParamText(const CmdParamMap& params, const char* key);
    // The leading number of the parameter's text in base (strtol); 0 when missing or not a number.
    static long ParamNumber(const CmdParamMap& params, const char* key, int base = 16);

    bool AddSet(std::string_view member, std::string_view value);
    bool AddSetIfNotEmpty(std::string_view member, std::string_view value);
    // value as upper-case hexadecimal of at least digits digits.
    bool AddHex(std::string_view member, uint32_t value, int digits);
    bool AddCnt(uint8_t cnt);
    // UNIT: the 8-bit value of "Unit".
    bool AddUnit(const CmdParamMap& params);
    // POS: the 8-bit value of "Pos" as four digits.
    bool AddBytePos(const CmdParamMap& params);
    // The sets of the commands that address one unit and nothing more: CNT and UNIT, with "Unit"
    // required.
    bool MakeUnitSets(uint8_t cnt, const CmdParamMap& params);
    // Closes the current line of a multi-line request.
    bool AddLineEnd();

    void SetMultiLine(bool bMultiLine) { m_bMultiLine = bMultiLine; }
    // Reply expectations; they stay in the template for later builds of the command.
    void SetReplyExpectation(int32_t replies);
    void SetTimeout(uint32_t timeoutMs);

private:
    std::vector<MemValSet> m_vecSet;
    SendCmdInfo m_infoTemplate;
    bool m_bMultiLine = false;
};
