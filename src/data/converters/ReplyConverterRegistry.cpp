/*
 * Takes a parsed reply from its command code to the place its data belongs. The code in the first
 * set picks a converter, which gets the reply, converts it and answers a unit index or -1; the
 * block then goes into that unit or into the station image. Multi-part replies run the same way,
 * once or unit by unit. The converters are built once and reused, so each keeps state from its
 * last reply, and a block has to be stored before its converter is freed or used again.
 */
#include "data/converters/ReplyConverterRegistry.h"

#include <algorithm>
#include <cstring>

#include "comm/serial/trace/DebugTrace.h"
#include "data/converters/CConvrtData_SomeCmds.h"
#include "data/CDataMgr.h"
#include "data/converters/CHDiag_Data.h"
#include "data/units/CUnitInfo.h"
#include "data/converters/GetCurrentUnitData_Data.h"
#include "data/converters/GetForceEnabledUnit_Data.h"
#include "data/converters/GetLogData_Data.h"
#include "data/converters/GetManifoldForce_Data.h"
#include "data/converters/GetPrcData_Data.h"
#include "data/converters/GetReadOnlyDatas_Data.h"
#include "data/converters/GetUnitCheckSum_Data.h"
#include "data/converters/GetUnitConf_Data.h"
#include "data/converters/GetUnitForce_Data.h"
#include "data/converters/ManifoldDiag_Data.h"
#include "data/converters/ReadCURegistar_Data.h"
#include "data/converters/SendAnyMail_Data.h"
#include "data/StationImage.h"
#include "data/converters/TerminalSwitch.h"
#include "data/converters/UnitDiag_Data.h"
#include "data/converters/UnitOrder_Data.h"
#include "data/converters/UnitVersion_Data.h"
#include "data/converters/WriteCURegistar_Data.h"

namespace {

constexpr uint32_t kCheckValueBytesPerUnit = 4;

}  // namespace

// The force commands come in pairs that share a class; the argument is true for the input side and
// false for the output side.
ReplyConverterRegistry::ReplyConverterRegistry() {
    m_converters["0004"] = std::make_unique<TerminalSwitch>();
    m_converters["0010"] = std::make_unique<UnitVersion_Data>();
    m_converters["1000"] = std::make_unique<ManifoldDiag_Data>();
    m_converters["1010"] = std::make_unique<UnitDiag_Data>();
    m_converters["1020"] = std::make_unique<CHDiag_Data>();
    m_converters["2000"] = std::make_unique<UnitOrder_Data>();
    m_converters["3000"] = std::make_unique<GetUnitCheckSum_Data>();
    m_converters["3010"] = std::make_unique<GetUnitConf_Data>();
    m_converters["4000"] = std::make_unique<GetLogData_Data>();
    m_converters["5001"] = std::make_unique<GetManifoldForce_Data>(true);
    m_converters["5002"] = std::make_unique<GetManifoldForce_Data>(false);
    m_converters["5021"] = std::make_unique<GetUnitForce_Data>(true);
    m_converters["5022"] = std::make_unique<GetUnitForce_Data>(false);
    m_converters["5201"] = std::make_unique<GetForceEnabledUnit_Data>(true);
    m_converters["5202"] = std::make_unique<GetForceEnabledUnit_Data>(false);
    m_converters["6000"] = std::make_unique<GetPrcData_Data>();
    m_converters["6010"] = std::make_unique<GetCurrentUnitData_Data>();
    m_converters["7010"] = std::make_unique<GetReadOnlyDatas_Data>();
    m_converters["E210"] = std::make_unique<SendAnyMail_Data>();
    m_converters["F010"] = std::make_unique<ReadCURegistar_Data>();
    m_converters["F110"] = std::make_unique<WriteCURegistar_Data>();
}

ReplyConverterRegistry::~ReplyConverterRegistry() = default;

// The registry keeps ownership; the pointer holds as long as the registry does. An unknown code is
// traced and answers null.
ConvertData_Base* ReplyConverterRegistry::Find(const char* code) const {
    const auto found = m_converters.find(code);
    if (found == m_converters.end()) {
        DebugTrace("ReplyConverterRegistry::Find(%d) no converter for %s\r\n", __LINE__, code);
        return nullptr;
    }
    return found->second.get();
}

CConvrtData_SomeCmds* ReplyConverterRegistry::FindMulti(const std::vector<MemValSet>& list) const {
    if (list.empty()) return nullptr;
    ConvertData_Base* converter = Find(list.front().szValue);
    // dynamic_cast passes null through, so an unknown code and a converter without a multi-part
    // form both answer null; the trace below is for the second case alone.
    auto* multi = dynamic_cast<CConvrtData_SomeCmds*>(converter);
    if (converter != nullptr && multi == nullptr) {
        DebugTrace("ReplyConverterRegistry::FindMulti(%d) %s has no multi-part form\r\n", __LINE__,
                   list.front().szValue);
    }
    return multi;
}

CUnitInfo* ReplyConverterRegistry::UnitAt(int32_t index) const {
    // The index must lie below both the hub's unit count and the size of the unit list, as the two
    // are kept apart. The sign is tested first because the cast would turn -1 into a huge index.
    if (index < 0 || index >= m_pHub->GetUnitCount() || static_cast<size_t>(index) >= m_pUnits->size()) {
        return nullptr;
    }
    return (*m_pUnits)[static_cast<size_t>(index)].get();
}

bool ReplyConverterRegistry::ConvertReply(const MemValSet* sets, int count) {
    if (sets == nullptr || count < 1) return false;
    ConvertData_Base* converter = Find(sets[0].szValue);
    if (converter == nullptr) return false;
    // SetReply has to precede Convert: it replaces the sets of the former reply and resets the
    // error flag tested below.
    converter->SetReply(sets, count);
    const int32_t unit = converter->Convert();
    bool result = false;
    if (!converter->HasError()) {
        const DataBlock block = converter->GetBlock();
        if (unit >= 0) {
            result = StoreIntoUnit(unit, block);
        } else if (block.nKind == kStoreUnitOrder && !m_pUnits->empty() && m_pHub->GetComMode() != ComMode::Closed) {
            // Read again on a running link: the units built at the connect stay as they are.
            result = m_pHub->CompareUnitOrder(block);
        } else {
            // The order matters: ApplyStationBlock compares the new diagnosis byte with the one
            // still in the image, which StoreData would already have replaced. A block it refuses
            // does not reach the image.
            result = ApplyStationBlock(block) && m_pImage->StoreData(block);
        }
        // The update runs only after a successful store, for the one unit or for the whole
        // station, and its failure makes the reply fail too.
        if (result && !m_pHub->UpdateAfterReply(unit >= 0 ? unit : CDataMgr::kWholeStation)) result = false;
    }
    // Reached on success and on error alike, and only after the block has been used, since its
    // bytes may lie in the converter's heap buffer.
    converter->FreeBuffer();
    return result;
}

bool ReplyConverterRegistry::ConvertMultiReply(const std::vector<MemValSet>& list) {
    // Counts the UNIT sets over all parts. A long reply about one unit, or about the station, has
    // at most one and is converted as a whole; two or more mean that each unit needs its own
    // Convert.
    const auto units = std::count_if(list.begin(), list.end(),
                                     [](const MemValSet& set) { return std::strcmp(set.szMember, "UNIT") == 0; });
    const bool result = units < 2 ? ConvertOneUnit(list) : ConvertPerUnit(list);
    // Unlike ConvertReply, this updates whatever the result, and the result of the update is not
    // taken into account.
    m_pHub->UpdateAfterReply();
    return result;
}

bool ReplyConverterRegistry::ConvertOneUnit(const std::vector<MemValSet>& list) {
    CConvrtData_SomeCmds* converter = FindMulti(list);
    if (converter == nullptr) return false;
    converter->SetMultiReply(list);
    // The clearing comes before the store, so that it cannot wipe what this reply brings.
    // Converters without a force side pass -1.
    m_pHub->ClearUnitBlocks(converter->GetSide());
    const int32_t unit = converter->Convert();
    bool result = false;
    if (!converter->HasError()) {
        const DataBlock block = converter->GetBlock();
        if (unit < 0) {
            // Station data from parts goes straight to the image, without the ApplyStationBlock
            // step of the single-line path.
            result = m_pImage->StoreData(block);
        } else {
            result = StoreIntoUnit(unit, block);
        }
    }
    converter->FreeBuffer();
    return result;
}

// Repeats Convert on one converter, which moves through the list by itself. The first unit that
// cannot be converted or stored ends the run with false, while the units before it keep their new
// data.
bool ReplyConverterRegistry::ConvertPerUnit(const std::vector<MemValSet>& list) {
    CConvrtData_SomeCmds* converter = FindMulti(list);
    if (converter == nullptr) return false;
    converter->SetMultiReply(list);
    m_pHub->ClearUnitBlocks(converter->GetSide());
    // The number of sets is an upper bound for the number of units, so the loop ends even if -1
    // never comes.
    for (size_t pass = 0; pass < list.size(); ++pass) {
        const int32_t unit = converter->Convert();
        if (unit == -1) break;
        const bool stored = !converter->HasError() && StoreIntoUnit(unit, converter->GetBlock());
        // Freed after each unit and before the result is tested, so the early return leaves no
        // buffer behind.
        converter->FreeBuffer();
        if (!stored) return false;
    }
    return true;
}

bool ReplyConverterRegistry::StoreIntoUnit(int32_t index, const DataBlock& block) const {
    CUnitInfo* unit = UnitAt(index);
    if (unit == nullptr) {
        DebugTrace("ReplyConverterRegistry::StoreIntoUnit(%d) no unit %d for kind %d\r\n", __LINE__, index,
                   block.nKind);
        return false;
    }
    return unit->StoreReply(block);
}

// Does what a station block requires beyond the image and answers whether the image may store it.
// Force kinds clear the units' blocks, check values and forcing lists are dealt out to the units,
// and several kinds just pass. A kind not listed is refused, such as settings data that came
// without a unit.
bool ReplyConverterRegistry::ApplyStationBlock(DataBlock block) {
    switch (block.nKind) {
        case kStoreInputForce:
        case kStoreOutputForce:
            m_pHub->ClearUnitBlocks(block.nKind);
            return true;
        case kStoreDiagnosis:
            // Once the station byte drops back to 00 no unit is asked for its own diagnosis any
            // more: what the units last reported is over. A byte that was 00 all along keeps what
            // the units reported at the connect (a port setting waiting to be applied, say).
            if (block.wLength > 0 && block.pData[0] == 0 && m_pImage->Diagnosis() != 0)
                m_pHub->ClearUnitDiagnoses();
            return true;
        case kStoreProcessData:
        case kStoreErrorLog:
        case kStoreReadOnlyData:
        case kStoreUnitOrder:
        case kStoreRegisterData:
        case kStoreSwitchWord:
            return true;
        case kStoreCheckValues: {
            const int32_t count = m_pHub->GetUnitCount();
            if (count < 0) return false;
            // Whole fields are compared with the units known: 20 bytes are 5 values. Another count
            // means the station no longer matches the unit list, so nothing is dealt out and the
            // change is noted.
            if (block.wLength / kCheckValueBytesPerUnit != static_cast<uint32_t>(count)) {
                m_pHub->NoteUnitsChanged();
                return false;
            }
            for (int32_t i = 0; i < count; ++i) {
                CUnitInfo* unit = UnitAt(i);
                // Unit i gets the four bytes from 4 * i on, so unit 2 gets bytes 8 to 11. A
                // missing unit or a refused value ends the loop, and the units before it keep
                // theirs.
                DataBlock values(block.pData + kCheckValueBytesPerUnit * static_cast<uint32_t>(i),
                                 kCheckValueBytesPerUnit, kStoreCheckValues, DataBlock::kModePlain, 0, 0);
                if (unit == nullptr || !unit->StoreReply(values)) return false;
            }
            return true;
        }
        case GetForceEnabledUnit_Data::kStoreForcingEnabledInput:
        case GetForceEnabledUnit_Data::kStoreForcingEnabledOutput:
            ApplyForcingEnabled(block);
            return true;
        default:
            return false;
    }
}

// Walks the units and the list of forced indexes side by side in one pass. This relies on the list
// being in ascending order without duplicates, since listPos moves on only at a match. With four
// units and the list 1, 3 the flags become 0, 1, 0, 1. An empty list clears the flag of each unit
// reached.
void ReplyConverterRegistry::ApplyForcingEnabled(const DataBlock& block) {
    const bool inputSide = block.nKind == GetForceEnabledUnit_Data::kStoreForcingEnabledInput;
    uint16_t listPos = 0;
    for (int32_t i = 0; i < m_pHub->GetUnitCount(); ++i) {
        CUnitInfo* unit = UnitAt(i);
        if (unit == nullptr) break;
        // The length is tested before the byte is read, so once the list is used up the remaining
        // units count as not forced.
        const bool forced = listPos < block.wLength && block.pData != nullptr && block.pData[listPos] == i;
        unit->SetForcedFlag(forced ? 1 : 0, inputSide);
        if (forced) ++listPos;
    }
}
