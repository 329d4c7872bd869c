/*
 * Describes the settings memory of terminal units: which items exist at which offsets, and what a
 * reset puts there. The flags given to SetTerminalMemMap choose the optional item groups, and the
 * reset tables build on one another from base to web login to network. Read-only items are kept
 * out of that map and looked up in their own table, by the set of the unit kind.
 */
#include "data/units/TerminalUnit.h"

#include <algorithm>

#include "data/units/WebAccessSetting.h"

namespace {

struct ReadOnlyItem {
    MemMapItem item;
    bool inBase;
    bool inEtherCAT;
    bool inProfinet;
};

// An item's numbers are id, size in bytes, element width in bits, byte offset and, where given,
// bit position. The flags after it tell the base, EtherCAT and Profinet sets apart: id 51 is in
// the base and Profinet sets but not in the EtherCAT one.
const ReadOnlyItem kReadOnlyItems[] = {
    {MemMapItem(0, 2, 16, 0), true, true, true},     {MemMapItem(50, 4, 32, 2), true, true, true},
    {MemMapItem(51, 6, 48, 6), true, false, true},   {MemMapItem(52, 6, 48, 12), false, false, true},
    {MemMapItem(53, 6, 48, 18), false, false, true}, {MemMapItem(1, 2, 16, 254), true, true, true},
};

const MemMapItem kHeadItems[] = {
    MemMapItem(31, 1, 8, 12),
    MemMapItem(32, 1, 8, 13),
    MemMapItem(33, 1, 8, 14),
};

const MemMapItem kPdoMappingItems[] = {
    MemMapItem(70, 1, 8, 15),
};

// Items may share a byte. Id 40 is the whole of byte 19, while 41 to 44 are its single bits 7 down
// to 4, so 41 has mask 0x80 and 44 has 0x10; writing one changes what the other reads.
const MemMapItem kLogItems[] = {
    MemMapItem(35, 1, 8, 16),    MemMapItem(36, 1, 8, 16),    MemMapItem(37, 1, 8, 17),
    MemMapItem(38, 1, 8, 18),    MemMapItem(39, 1, 8, 18),    MemMapItem(40, 1, 8, 19),
    MemMapItem(41, 1, 1, 19, 7), MemMapItem(42, 1, 1, 19, 6), MemMapItem(43, 1, 1, 19, 5),
    MemMapItem(44, 1, 1, 19, 4), MemMapItem(45, 1, 8, 20),    MemMapItem(46, 4, 32, 21),
    MemMapItem(47, 1, 8, 25),    MemMapItem(48, 1, 8, 26),    MemMapItem(49, 4, 32, 32),
};

const MemMapItem kIpAddressItems[] = {
    MemMapItem(71, 4, 32, 48),
    MemMapItem(72, 4, 32, 52),
    MemMapItem(73, 4, 32, 56),
};

const MemMapItem kWebLoginItems[] = {
    MemMapItem(74, 16, 128, 64),
    MemMapItem(75, 16, 128, 80),
    MemMapItem(76, 1, 8, 96),
};

const MemMapItem kOpcUaItems[] = {
    MemMapItem(78, 4, 32, 108),   MemMapItem(79, 16, 128, 112), MemMapItem(80, 16, 128, 128),
    MemMapItem(81, 16, 128, 144), MemMapItem(82, 16, 128, 160), MemMapItem(83, 16, 128, 176),
    MemMapItem(84, 16, 128, 192),
};

}  // namespace

TerminalUnit::TerminalUnit() {
    m_byMirror = 1;
}

std::unique_ptr<CUnitInfo> TerminalUnit::Clone() const {
    return std::make_unique<TerminalUnit>();
}

bool TerminalUnit::ResetSettingsGroup(uint8_t group) {
    // Built once, at the first call, and shared by all units of this class.
    static const SettingsResetTable table = BaseResetTable();
    return ApplyResetTable(table, group);
}

void TerminalUnit::InitMemMap() {
    SetTerminalMemMap(false, false, false, false);
}

MemMapItem TerminalUnit::FindTerminalItem(MemMapItem* out, int32_t settingNo) {
    return FindReadOnlyItem(kBaseReadOnlySet, out, settingNo);
}

MemMapItem TerminalUnit::FindReadOnlyItem(ReadOnlySet set, MemMapItem* out, int32_t settingNo) {
    // Starts as the not-found item, whose id 85 is what a caller sees after a failed look-up; no
    // item in these tables may take that id.
    MemMapItem found;
    for (const ReadOnlyItem& row : kReadOnlyItems) {
        const bool inSet = set == kBaseReadOnlySet       ? row.inBase
                           : set == kEtherCATReadOnlySet ? row.inEtherCAT
                                                         : row.inProfinet;
        if (inSet && row.item.nId == settingNo) {
            found = row.item;
            break;
        }
    }
    if (out != nullptr) *out = found;
    return found;
}

void TerminalUnit::SetTerminalMemMap(bool pdoMapping, bool ipAddress, bool webLogin, bool opcUa) {
    // Makes a repeated call replace the map instead of adding the items twice. The groups are
    // appended in order of their offsets.
    m_memMap.clear();
    const auto append = [this](std::span<const MemMapItem> items) {
        // One by one: a range insert here draws a false -Wstringop-overflow from g++ 12 at -O3.
        for (const MemMapItem& item : items) m_memMap.push_back(item);
    };
    append(kHeadItems);
    if (pdoMapping) append(kPdoMappingItems);
    append(kLogItems);
    if (ipAddress) append(kIpAddressItems);
    if (webLogin) append(kWebLoginItems);
    if (opcUa) append(kOpcUaItems);
}

SettingsResetTable TerminalUnit::BaseResetTable() {
    // Byte 15, the PDO mapping item, is in no range here and so stays in group 0, which is not
    // reset. Bytes that are in a group but get no Fill, such as 14, go back to zero.
    return SettingsResetTable()
        .Group(12, 14, 0xFF)
        .Group(16, 26, 0xFF)
        .Fill(12, 13, 1)
        .Fill(17, 17, 1)
        .Fill(18, 18, 30);
}

SettingsResetTable TerminalUnit::WebLoginResetTable() {
    // The ranges must agree with kWebLoginItems: 16 bytes from 64, 16 from 80 and the single byte
    // 96.
    return BaseResetTable()
        .Group(64, 96, kNetworkGroup)
        .Text(64, 16, WebAccessSetting::FactoryLoginId())
        .Text(80, 16, WebAccessSetting::FactoryPassword())
        .Fill(96, 96, 2);
}

SettingsResetTable TerminalUnit::NetworkResetTable() {
    // Adds the three four-byte items of kIpAddressItems to the same group as the web login, so one
    // reset of that group restores both.
    return WebLoginResetTable()
        .Group(48, 59, kNetworkGroup)
        .Put(48, {192, 168, 1, 10})
        .Put(52, {255, 255, 255, 0})
        .Put(56, {192, 168, 1, 1});
}

void TerminalUnit::SetDateTime(int64_t dayCount, const TimeRecord& time) {
    m_llDayCount = dayCount;
    m_time = time;
}

void TerminalUnit::GetDateTime(int64_t* dayCount, TimeRecord* time) const {
    if (dayCount != nullptr) *dayCount = m_llDayCount;
    if (time != nullptr) *time = m_time;
}
