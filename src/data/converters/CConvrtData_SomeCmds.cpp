/*
 * Converts a reply held either as one table or as a list of value sets; an empty m_list selects
 * the single table, so each setter clears the other form.
 */
#include "data/converters/CConvrtData_SomeCmds.h"

#include <cstring>
#include <string>

int32_t CConvrtData_SomeCmds::Convert() {
    const int32_t unit = m_list.empty() ? GetUnitValue(ReplyTable(), SetCount(), "UNIT")
                                        : GetUnitFromList(m_list, "UNIT");
    Build();
    return unit;
}

void CConvrtData_SomeCmds::SetReply(const MemValSet* sets, int count) {
    m_list.clear();
    ConvertData_Base::SetReply(sets, count);
}

void CConvrtData_SomeCmds::SetMultiReply(const std::vector<MemValSet>& list) {
    ConvertData_Base::SetReply(nullptr, 0);
    m_list = list;
}

void CConvrtData_SomeCmds::Build() {
    m_block = m_list.empty() ? Parse(ReplyTable(), SetCount()) : ParseMulti(m_list);
}

// The first set with a value of 0 or more wins: -1, 4, 7 gives 4.
int32_t CConvrtData_SomeCmds::GetUnitFromList(const std::vector<MemValSet>& list, const char* name) {
    for (const MemValSet& set : list) {
        const int32_t value = GetUnitValue(&set, 1, name);
        if (value >= 0) return value;
    }
    return -1;
}

// Values are joined in list order without a separator: "12" and "34" give "1234".
std::string CConvrtData_SomeCmds::JoinValues(const std::vector<MemValSet>& list, const char* name) {
    std::string joined;
    for (const MemValSet& set : list) {
        if (std::strcmp(set.szMember, name) == 0) joined += set.szValue;
    }
    return joined;
}
