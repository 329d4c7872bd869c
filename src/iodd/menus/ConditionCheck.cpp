/*
 * Decodes the device's octets to plain text through the document and lets the condition compare
 * that text with its own value.
 */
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
    // An item of a record sent whole is tested on its value as its row shows it.
    std::vector<uint8_t> item;
    // The item vector is declared outside this block because bytes points into it until the
    // decoding below is done.
    if (m_document.CutRecordItem(variableId, subindex, bytes, byteCount, item)) {
        bytes = item.data();
        byteCount = static_cast<uint8_t>(item.size());
    }
    std::string valueText;
    if (!m_document.DecodeVariableToPlainText(variableId, subindex, bytes, byteCount, valueText)) {
        DebugTrace("ConditionCheck::Holds(%d) the value of %s does not decode\r\n", __LINE__, variableId.c_str());
        // A value that cannot be decoded counts as a condition that does not hold.
        return false;
    }
    return condition.Matches(variableId, valueText);
}
