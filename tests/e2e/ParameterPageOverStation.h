#pragma once

#include <QString>
#include <QTest>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DeviceWindowOverStation.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/kit/UserTyping.h"

// Example 10's Parameter page over either road, read whole: "Feature 1" to "Feature 4" are the
// bits of a record (index 65); the station holds the four elements of "Array Param (Bool)"
// (index 64) as four bytes, so that a write of them, packed in one byte, is refused by the device.
// The master's ISDU page can be shown beside it.
class ParameterPageOverStation : public DeviceWindowOverStation, public testing::WithParamInterface<ComMode> {
protected:
    void SetUp() override {
        DeviceWindowOverStation::SetUp();
        m_road = GetParam();
        Open(CommunityExample(kExample10), "iolink-records.json");
        OpenMenu(kParameterRole);
        ReadAll();
        m_seenRequests = Requests().size();
    }
    void TearDown() override {
        Hide(m_isdu);
        DeviceWindowOverStation::TearDown();
    }
    // The requests the station received, by its own record: the lines over USB, the bodies over
    // the web.
    std::vector<std::string> Requests() {
        std::vector<std::string> requests;
        if (m_road == ComMode::Usb) return m_station->ReceivedLines();
        for (const ksvsim::WebStation::Exchange& exchange : m_webStation->Exchanges()) requests.push_back(exchange.body);
        return requests;
    }
    // The requests holding that text the station received since the page was read whole.
    int RequestsHolding(const std::string& text) {
        int count = 0;
        const std::vector<std::string> requests = Requests();
        for (size_t at = m_seenRequests; at < requests.size(); ++at)
            count += requests[at].find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // The ISDU page of the master, beside the device window, on port 0.
    void ShowIsduPage() {
        Show(m_isdu, kMasterWord);
        m_isdu.Timers().Fire(CIOLnkMstrISDU::kRefreshTimer);
        ASSERT_TRUE(m_isdu.GetDlgItem(CIOLnkMstrISDU::kStartButton)->isEnabled());
    }
    // The page reads that index; the station answers nothing yet.
    void StartIsduPageRead(const QString& index) {
        TypeInto(m_isdu.GetDlgItem(CIOLnkMstrISDU::kIndexEdit), index);
        QTest::mouseClick(m_isdu.GetDlgItem(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
    }
    QString IsduPageResult() {
        return m_isdu.GetDlgItem(CIOLnkMstrISDU::kResultStatic)->property("text").toString();
    }
    QString IsduPageBytes(int count) {
        QString cells;
        for (int i = 0; i < count; ++i) cells += m_isdu.ReadList()->GetCellText(1 + i / 16, 1 + i % 16) + " ";
        return cells.trimmed();
    }

    size_t m_seenRequests = 0;
    CIOLnkMstrISDU m_isdu{nullptr};
};
