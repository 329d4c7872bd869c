#include "iodd/menus/ConditionCheck.h"

#include <string>
#include <vector>

#include "comm/serial/trace/DebugTrace.h"
#include "iodd/IoddDocument.h"
#include "iodd/menus/IoddCondition.h"

bool ConditionCheck::Holds(const IoddCondition& condition, const uint8_t* bytes, uint8_t byteCount) const {
    if (!condition.IsPresent()) return true;
    std::string variableId;
    std::string subindex;
    condition.GetVariableId(variableId);
    condition.GetSubindex(subindex);
    IsduItemInfo size;
    std::vector<uint8_t> item;
    if (!subindex.empty() && m_document.GetVariableSize(variableId, subindex, size) && size.isSubElement != 0) {
        // The item's bits, counted from the least significant bit of the record, right-aligned.
        const size_t itemBytes = (size.bitLength + 7u) / 8u;
        const size_t recordBits = size_t{size.byteLength} * 8u;
        item.assign(itemBytes, 0);
        if (size.bitLength == 0 || size.bitOffset + size.bitLength > recordBits ||
            !DatatypeT::CopyBitField(item.data(), itemBytes * 8u, itemBytes * 8u - size.bitLength, bytes,
                                     size_t{byteCount} * 8u, recordBits - size.bitOffset - size.bitLength,
                                     size.bitLength)) {
            DebugTrace("ConditionCheck::Holds(%d) item %s of %s lies outside the record\r\n", __LINE__,
                       subindex.c_str(), variableId.c_str());
            return false;
        }
        bytes = item.data();
        byteCount = static_cast<uint8_t>(itemBytes);
    }
    std::string valueText;
    if (!m_document.DecodeVariableToPlainText(variableId, subindex, bytes, byteCount, valueText)) {
        DebugTrace("ConditionCheck::Holds(%d) the value of %s does not decode\r\n", __LINE__, variableId.c_str());
        return false;
    }
    return condition.Matches(variableId, valueText);
}
