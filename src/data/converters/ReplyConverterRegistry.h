#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comm/serial/MemValSet.h"
#include "data/converters/ConvertData_Base.h"
#include "data/DataBlock.h"

class CDataMgr;
class CUnitInfo;
class StationImage;

// Picks the converter of each reply by its CMD value, stores the converted block into the
// addressed unit or the station image, and runs the hub's post-reply step.
class ReplyConverterRegistry {
public:
    using UnitList = std::vector<std::unique_ptr<CUnitInfo>>;

    ReplyConverterRegistry();
    ~ReplyConverterRegistry();
    ReplyConverterRegistry(const ReplyConverterRegistry&) = delete;
    ReplyConverterRegistry& operator=(const ReplyConverterRegistry&) = delete;

    void SetHub(CDataMgr* hub) { m_pHub = hub; }
    void SetImage(StationImage* image) { m_pImage = image; }
    void SetUnitList(UnitList* units) { m_pUnits = units; }

    bool ConvertReply(const MemValSet* sets, int count);
    bool ConvertMultiReply(const std::vector<MemValSet>& list);
    // The part of a station store that concerns every unit.
    bool ApplyStationBlock(DataBlock block);
    bool ConvertOneUnit(const std::vector<MemValSet>& list);
    bool ConvertPerUnit(const std::vector<MemValSet>& list);

private:
    ConvertData_Base* Find(const char* code) const;
    class CConvrtData_SomeCmds* FindMulti(const std::vector<MemValSet>& list) const;
    // The unit at that index of the list, or null when the index is not below the unit count.
    CUnitInfo* UnitAt(int32_t index) const;
    bool StoreIntoUnit(int32_t index, const DataBlock& block) const;
    void ApplyForcingEnabled(const DataBlock& block);

    CDataMgr* m_pHub = nullptr;
    StationImage* m_pImage = nullptr;
    UnitList* m_pUnits = nullptr;
    std::map<std::string, std::unique_ptr<ConvertData_Base>> m_converters;
};
