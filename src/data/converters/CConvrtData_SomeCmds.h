#pragma once

#include <vector>

#include "data/converters/ConvertData_Base.h"

// Base of the converters that also take multi-part replies: the sets of all parts, flat, in
// arrival order, each part's sets in line order with CMD first.
class CConvrtData_SomeCmds : public ConvertData_Base {
public:
    using ConvertData_Base::ConvertData_Base;

    int32_t Convert() override;
    void SetReply(const MemValSet* sets, int count) override;
    virtual void SetMultiReply(const std::vector<MemValSet>& list);
    virtual void Build();
    virtual DataBlock ParseMulti(const std::vector<MemValSet>& list) = 0;

    // GetUnitValue of the first set of that name that answers 0 or more; -1 when none.
    static int32_t GetUnitFromList(const std::vector<MemValSet>& list, const char* name);
    // The values of every set of that name, concatenated in list order.
    static std::string JoinValues(const std::vector<MemValSet>& list, const char* name);

protected:
    const std::vector<MemValSet>& List() const { return m_list; }

private:
    std::vector<MemValSet> m_list;
};
