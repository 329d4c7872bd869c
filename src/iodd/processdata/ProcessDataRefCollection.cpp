/*
 * Loads display information by process data part id and looks it up for a whole part or one of its
 * record items. GetDisplayInfo finds the part first, then uses its general info for an empty
 * subindex or searches the item infos.
 */
#include "iodd/processdata/ProcessDataRefCollection.h"

namespace {

void CopyDisplayInfo(const VariableRefT& info, std::string& gradient, std::string& offset,
                     std::string& unitCode, std::string& displayFormat) {
    info.GetGradient(gradient);
    info.GetOffset(offset);
    info.GetUnitCode(unitCode);
    info.GetDisplayFormat(displayFormat);
}

}  // namespace

bool ProcessDataRefCollection::ReadFromXml(const XmlElement& element) {
    Clear();
    if (element.name != "ProcessDataRefCollection") return false;
    for (const XmlElement& child : element.children) {
        auto ref = std::make_unique<IoddProcessDataRef>();
        // Children of another name are skipped and do not fail the read.
        if (!ref->ReadFromXml(child)) continue;
        const std::string processDataId = ref->GetProcessDataId();
        m_refs[processDataId] = std::move(ref);
    }
    return true;
}

bool ProcessDataRefCollection::GetDisplayInfo(const std::string& partId, const std::string& subindex,
                                              std::string& gradient, std::string& offset,
                                              std::string& unitCode, std::string& displayFormat) const {
    const auto found = m_refs.find(partId);
    if (found == m_refs.end()) {
        gradient.clear();
        offset.clear();
        unitCode.clear();
        displayFormat.clear();
        return false;
    }
    const IoddProcessDataRef& ref = *found->second;
    if (subindex.empty()) {
        // The part is known but has no general info: the four texts keep what the caller passed
        // in, unlike for an unknown part.
        if (ref.GetInfo() == nullptr) return false;
        CopyDisplayInfo(*ref.GetInfo(), gradient, offset, unitCode, displayFormat);
        return true;
    }
    for (const auto& itemInfo : ref.GetRecordItemInfos()) {
        std::string itemSubindex;
        itemInfo->GetSubindex(itemSubindex);
        // Subindexes are compared as text, so "1" does not match "01"; the first match in document
        // order wins.
        if (itemSubindex != subindex) continue;
        CopyDisplayInfo(*itemInfo, gradient, offset, unitCode, displayFormat);
        return true;
    }
    // No item matched, and the part's general info is not used in its place; the texts are left as
    // they came.
    return false;
}
