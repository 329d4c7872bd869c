#pragma once

#include <QTest>
#include <functional>

#include <gtest/gtest.h>

#include "sim/LiveSwitches.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"

// Two ISDU windows of the master ask port 2's index 16 (the page) and 24 (the other) while the
// station refuses both; each read is carried (runUntilQuiet) before the next is asked, so the page
// looks only after both refusals are in.
inline void AskTwoRefusedReads(CIOLnkMstrISDU& page, CIOLnkMstrISDU& other, ksvsim::LiveSwitches& switches,
                               const std::function<bool()>& runUntilQuiet) {
    for (CIOLnkMstrISDU* window : {&page, &other}) {
        ChooseItemByClickAt(qobject_cast<CCloseUpComboBox*>(window->GetDlgItem(CIOLnkMstrISDU::kPortBox)), 2);
        window->Timers().Fire(200);
    }
    ASSERT_EQ(switches.Apply("refuse isdu 16 24"), "ok");
    for (CIOLnkMstrISDU* window : {&page, &other}) {
        TypeInto(window->GetDlgItem(CIOLnkMstrISDU::kIndexEdit), window == &page ? "16" : "24");
        QTest::mouseClick(window->GetDlgItem(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
        ASSERT_TRUE(runUntilQuiet());
    }
}
