#include "ui/units/TerminalUnit_EtherCAT_ForUI.h"

namespace {

constexpr StatusItemDef kPdoMappingErrorRow = {0x0002, 488u, {}, 1, 34};

}  // namespace

int TerminalUnit_EtherCAT_ForUI::GetIconBitmapId(uint32_t /*code*/) const { return 178; }

void TerminalUnit_EtherCAT_ForUI::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    ListTerminalItems(items, page, true, {});
}

void TerminalUnit_EtherCAT_ForUI::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    ListTerminalChoices(choices, true, false);
}

// The fieldbus list without the industrial-network error and concurrent access rows, with a
// placeholder after 0x0400 and the PDO mapping error last.
void TerminalUnit_EtherCAT_ForUI::GetStatusItems(std::vector<StatusItem>& items) const {
    items.clear();
    for (const StatusItemDef& row : FieldbusStatusRows()) {
        if (row.mask == 0x0800 || row.mask == 0x0010) continue;
        items.push_back(MakeStatusItem(row));
        if (row.mask == 0x0400) items.push_back(PlaceholderStatusItem());
    }
    items.push_back(MakeStatusItem(kPdoMappingErrorRow));
}

void TerminalUnit_EtherCAT_ForUI::GetNoWriteInfo(std::vector<NoWriteInfoItem>& rows, uint32_t /*code*/) const {
    rows.clear();
    AppendSerialNumberRow(rows);
}
