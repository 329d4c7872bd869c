/*
 * Turns a request group into the commands that ask the station for that group's data, and hands
 * them to the hub. RequestSequence picks the group's method, and the methods share helpers for the
 * error log, unit diagnosis and force state. Which commands go out depends on the link, as USB
 * uses other forms for the error log and force lists, and on what the hub holds, such as unit
 * count, check values and forced flags. m_byDiagIndex is kept between calls so that successive
 * diagnosis passes move on through the units.
 */
#include "data/RequestSequencer.h"

#include "comm/serial/trace/LogManager.h"
#include "data/CDataMgr.h"
#include "data/RequestGroup.h"

namespace {

constexpr SendCmdCode kKeepAlive{0, 0, 0, 0};
constexpr SendCmdCode kSlaveSwitch{0, 0, 0, 4};
constexpr SendCmdCode kVersion{0, 0, 1, 0};
constexpr SendCmdCode kCommandError{0, 2, 0, 0};
constexpr SendCmdCode kStationDiag{1, 0, 0, 0};
constexpr SendCmdCode kUnitDiag{1, 0, 1, 0};
constexpr SendCmdCode kChannelDiag{1, 0, 2, 0};
constexpr SendCmdCode kUnitOrder{2, 0, 0, 0};
constexpr SendCmdCode kCheckSums{3, 0, 0, 0};
constexpr SendCmdCode kUnitConf{3, 0, 1, 0};
constexpr SendCmdCode kLogData{4, 0, 0, 0};
constexpr SendCmdCode kManifoldForceInput{5, 0, 0, 1};
constexpr SendCmdCode kManifoldForceOutput{5, 0, 0, 2};
constexpr SendCmdCode kUnitForceInput{5, 0, 2, 1};
constexpr SendCmdCode kUnitForceOutput{5, 0, 2, 2};
constexpr SendCmdCode kForceEnabledInput{5, 2, 0, 1};
constexpr SendCmdCode kForceEnabledOutput{5, 2, 0, 2};
constexpr SendCmdCode kProcessData{6, 0, 0, 0};
constexpr SendCmdCode kReadOnlyData{7, 0, 1, 0};

// The web API answers the error log in pages of 32 records.
constexpr uint16_t kLogPageRecords = 32;
// Eight pages of 32 cover 256 records.
constexpr uint16_t kLogPages = 8;

}  // namespace

void RequestSequencer::RequestSequence(int32_t group) {
    switch (group) {
        case kGroupCyclic:
            RequestCyclic();
            break;
        case kGroupChecksums:
            RequestChecksums();
            break;
        case kGroupKeepAlive:
            RequestKeepAlive();
            break;
        case kGroupOnConnect:
            RequestOnConnect();
            break;
        case kGroupUnitsKnown:
            RequestUnitsKnown();
            break;
        case kGroupNoUnits:
            RequestNoUnits();
            break;
        case kGroupCommandError:
            ReportCommandError();
            break;
        // An unknown group sends nothing.
        default:
            break;
    }
}

void RequestSequencer::Send(SendCmdCode code, SendCmdParams params) { m_hub.ComSendDataToBack(code, params); }

bool RequestSequencer::IsUsbLink() { return m_hub.GetComMode() == ComMode::Usb; }

// Looks at the diagnosis the hub already holds and sends nothing itself. A pointer still null
// after the call, or a zero length, counts as not set.
bool RequestSequencer::IsStationDiagSet() {
    DataBlock diag(nullptr, 1, kStationDiagnosis, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    m_hub.GetStationData(&diag);
    return diag.pData != nullptr && diag.wLength > 0 && diag.pData[0] != 0;
}

void RequestSequencer::RequestCyclic() {
    const int32_t count = m_hub.GetUnitCount();
    RequestStationState(IsUsbLink());
    // Units are asked for their diagnosis only while the first station diagnosis byte is nonzero,
    // which keeps the other cycles short.
    if (IsStationDiagSet()) RequestUnitDiag(count);
    for (int32_t i = 0; i < count; ++i) {
        // Only units whose check values differ have their configuration read again.
        if (!m_hub.AreCheckValuesEqual(static_cast<uint8_t>(i))) RequestUnitConf(i);
    }
}

void RequestSequencer::RequestStationState(bool usb) {
    Send(kStationDiag);
    Send(kProcessData);
    RequestErrorLog(usb);
}

void RequestSequencer::RequestErrorLog(bool usb) {
    if (usb) {
        Send(kLogData);
        return;
    }
    // wP3 is the first record of the page, so the requests start at records 0, 32, 64 and so on up
    // to 224.
    for (uint16_t page = 0; page < kLogPages; ++page) {
        SendCmdParams params;
        params.wP1 = kLogPageRecords;
        params.wP3 = static_cast<uint16_t>(page * kLogPageRecords);
        Send(kLogData, params);
    }
}

// Asks at most kUnitsPerDiagPass units per call, beginning where the last call stopped, so a large
// station does not fill the queue in one pass.
void RequestSequencer::RequestUnitDiag(int32_t count) {
    if (count < 1) {
        // With no units the cursor goes back to the start, which also avoids the modulo by zero
        // below.
        m_byDiagIndex = 0;
        return;
    }
    int32_t i = m_byDiagIndex;
    const int32_t bound = m_byDiagIndex + kUnitsPerDiagPass < count ? m_byDiagIndex + kUnitsPerDiagPass : count;
    for (; i < bound; ++i) {
        SendCmdParams params;
        params.wP1 = 1;
        params.dwP2 = static_cast<uint32_t>(i);
        Send(kUnitDiag, params);
        const uint8_t channels = m_hub.GetUnitChannelCount(i);
        // A unit with no channels, or with more than kMaxChannels, gets no channel read.
        if (channels > 0 && channels <= kMaxChannels) {
            // The unit's parameters are reused, so the channel read keeps the same wP1 and unit
            // index.
            params.dwP4 = 1;
            Send(kChannelDiag, params);
        }
    }
    // With 10 units and a pass of, say, 4, passes start at 0, 4 and 8; the last covers 8 and 9,
    // and 10 % 10 returns to 0. If the count has dropped below the cursor, the loop sends nothing
    // and the modulo brings the cursor back in range: 8 with 5 units becomes 3.
    m_byDiagIndex = static_cast<uint8_t>(i % count);
}

void RequestSequencer::RequestUnitConf(int32_t unit) {
    SendCmdParams params;
    params.dwP2 = static_cast<uint32_t>(unit);
    Send(kUnitConf, params);
}

void RequestSequencer::RequestChecksums() {
    Send(kCheckSums);
    // Nothing else the station reports carries its unit order: units of the same sizes that
    // change places would go unnoticed.
    Send(kUnitOrder);
    RequestForceState(IsUsbLink());
}

void RequestSequencer::RequestForceState(bool usb) {
    Send(usb ? kManifoldForceInput : kForceEnabledInput);
    Send(usb ? kManifoldForceOutput : kForceEnabledOutput);
    const int32_t count = m_hub.GetUnitCount();
    for (int32_t j = 0; j < count; ++j) {
        SendCmdParams params;
        params.dwP2 = static_cast<uint32_t>(j);
        // The second argument picks the side, 1 for input and 0 for output; a unit forced on both
        // sides gets both reads, an unforced one none.
        if (m_hub.IsUnitForced(static_cast<uint8_t>(j), 1)) Send(kUnitForceInput, params);
        if (m_hub.IsUnitForced(static_cast<uint8_t>(j), 0)) Send(kUnitForceOutput, params);
    }
}

void RequestSequencer::RequestKeepAlive() { Send(kKeepAlive); }

void RequestSequencer::RequestOnConnect() {
    Send(kSlaveSwitch);
    Send(kUnitOrder);
    Send(kReadOnlyData);
}

void RequestSequencer::RequestUnitsKnown() {
    const int32_t count = m_hub.GetUnitCount();
    for (int32_t i = 0; i < count; ++i) {
        RequestUnitConf(i);
        SendCmdParams params;
        params.wP1 = 1;
        params.dwP2 = static_cast<uint32_t>(i);
        Send(kVersion, params);
    }
    // Unlike in the cyclic group, this pass does not wait for the station diagnosis to be set. It
    // also starts at the kept cursor, which need not be unit 0.
    RequestUnitDiag(count);
    RequestForceState(IsUsbLink());
}

void RequestSequencer::RequestNoUnits() {
    const bool usb = IsUsbLink();
    Send(kStationDiag);
    // Without units there is no first unit to ask, and the station refuses the question.
    if (m_hub.GetUnitCount() > 0) {
        SendCmdParams params;
        params.wP1 = 1;
        Send(kUnitDiag, params);
    }
    RequestErrorLog(usb);
}

void RequestSequencer::ReportCommandError() {
    SendCmdParams params;
    // The kind is read at this moment, so it must be stored in m_comErr before this group is
    // requested.
    params.wP3 = LogManager::GetInstance().m_comErr.kind;
    // Bypasses Send to go in at the front, ahead of requests already queued.
    m_hub.ComSendData(kCommandError, params, SendQueuePosition::Front);
}
