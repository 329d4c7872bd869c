#pragma once

#include <gtest/gtest.h>
#include <array>
#include <cstdint>
#include <cstdio>

#include <initializer_list>
#include <string>
#include <vector>

#include "ui/kit/CFakeHub.h"
#include "ui/units/widgets/CBitMapTmpDlg.h"

inline std::string HexBytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    char pair[3];
    for (const uint8_t byte : bytes) {
        std::snprintf(pair, sizeof(pair), "%02X", byte);
        text += pair;
    }
    return text;
}

// The unit-order reply of a station of these unit codes, in this order.
inline std::string UnitOrderLine(std::initializer_list<uint32_t> codes) {
    std::string line = "CMD=2000,CNT=01,DATA=";
    int position = 0;
    char record[24];
    for (const uint32_t code : codes) {
        std::snprintf(record, sizeof(record), "%s%02X%08X", position == 0 ? "" : ";", position, code);
        line += record;
        ++position;
    }
    return line;
}

using SettingsBytes = std::array<uint8_t, 256>;

// The settings reply that makes bytes the unit's device and edit copies.
inline std::string SettingsLine(int unit, const SettingsBytes& bytes) {
    char head[64];
    std::snprintf(head, sizeof(head), "CMD=3010,UNIT=%02X,LEN=FF,POS=00,RES=OK,DATA=", unit);
    return head + HexBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// A station loaded from reply lines; the test fails at the first line the model refuses.
inline void LoadLines(CFakeHub& hub, std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) ASSERT_TRUE(hub.Deliver(line)) << line;
}

// A bitmap page with no controls of its own, for the LED rules and drawing.
class CTestBitmapPage : public CBitMapTmpDlg {
public:
    explicit CTestBitmapPage(CUItoDataIF* hub) : CBitMapTmpDlg(0, nullptr) { SetDataIF(hub); }

    bool IsOwnControl(QWidget*) override { return false; }
};
