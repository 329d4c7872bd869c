#include "ui/iolink/values/IoddRowState.h"

#include "data/units/IsduParam.h"

void IoddRowState::Sent(Request request) {
    m_request = request;
    m_outcome = Outcome::kSending;
    m_deviceError = 0;
    m_refusalUntold = false;
    m_stationRefusalUntold = false;
    m_noAnswerUntold = false;
    m_unconfirmedWriteUntold = false;
    m_writeMaybeMade = false;
    m_maybeMadeUntold = MaybeMade::kNone;
    m_editedSinceRequest = false;
}

void IoddRowState::Failed() {
    m_outcome = Outcome::kFailed;
    m_deviceError = 0;
}

void IoddRowState::Unanswered() {
    Failed();
    m_noAnswerUntold = true;
}

void IoddRowState::WriteUnconfirmed() {
    m_outcome = Outcome::kUnconfirmed;
    m_deviceError = 0;
    m_unconfirmedWriteUntold = true;
}

void IoddRowState::WriteMaybeMade(MaybeMade why) {
    m_outcome = Outcome::kUnconfirmed;
    m_deviceError = 0;
    m_writeMaybeMade = true;
    m_maybeMadeUntold = why;
    // The station's failed write leaves the hub's status failed with no device error, which reads
    // as a refusal: it is told as what it is instead.
    m_stationRefusalUntold = false;
}

void IoddRowState::Unconfirmed() {
    if (m_outcome == Outcome::kSending) m_outcome = Outcome::kUnconfirmed;
}

bool IoddRowState::WroteTheSetValue() const {
    return m_request == Request::kWrite && m_outcome == Outcome::kDone && !m_editedSinceRequest;
}

bool IoddRowState::HoldsDeviceRecord() const {
    return m_everRead && !(m_request == Request::kRead && m_outcome == Outcome::kFailed);
}

IoddRowState::Outcome IoddRowState::OutcomeOf(int32_t hubState) {
    switch (hubState) {
        case IsduParam::kStateFailed:
            return Outcome::kFailed;
        case IsduParam::kStateSucceeded:
            return Outcome::kDone;
        case IsduParam::kStatePending:
            return Outcome::kSending;
        default:
            return Outcome::kNone;
    }
}

void IoddRowState::Fail(uint8_t errorCode, uint8_t additionalCode) {
    m_outcome = Outcome::kFailed;
    m_deviceError = static_cast<uint16_t>(errorCode << 8 | additionalCode);
}

void IoddRowState::Update(const IolinkDeviceQuery& device, const IolinkDeviceQuery& write) {
    m_known = true;
    m_everRead = device.bFromDevice;
    // A failure stands until the next request: the read-back of a refused write does not clear it.
    // So does a write that may have been made, whose failed status in the hub is no refusal.
    if (m_request != Request::kNone && (m_outcome == Outcome::kFailed || m_writeMaybeMade)) return;
    const bool inFlight = m_outcome == Outcome::kSending;
    if (m_request == Request::kWrite && write.nState == IsduParam::kStateFailed) {
        Fail(write.byErrorCode, write.byAdditionalCode);
        if (m_deviceError == 0) {
            m_stationRefusalUntold = inFlight;
        } else {
            m_refusalUntold = true;
        }
        return;
    }
    // Until the write's answer the row is sending, whatever the hub's status says.
    const bool writing = m_request == Request::kWrite && write.nState != IsduParam::kStateSucceeded;
    const Outcome outcome = writing ? Outcome::kSending : OutcomeOf(device.nState);
    // The hub marks a variable pending for any request of it, and keeps the mark when nothing will
    // answer (a read taken back from the send queue as its window closed): only the page's own
    // request in flight makes the row sending. Any other one it does not time; its answer ends it.
    m_outcome = outcome == Outcome::kSending && !inFlight ? Outcome::kUnconfirmed : outcome;
    if (m_outcome != Outcome::kFailed) return;
    Fail(device.byErrorCode, device.byAdditionalCode);
    // A device always names its error: none means that the station refused the mail.
    m_stationRefusalUntold = inFlight && m_deviceError == 0;
}
