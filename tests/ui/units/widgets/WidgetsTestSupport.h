#pragma once

#include <gtest/gtest.h>
#include <array>
#include <cstdint>
#include <cstdio>

#include <initializer_list>
#include <string>
#include <vector>

#include "ui/kit/CFakeHub.h"
#include "ui/kit/StationLines.h"
#include "ui/units/widgets/CBitMapTmpDlg.h"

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
