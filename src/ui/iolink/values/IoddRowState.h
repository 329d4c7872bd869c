#pragma once

#include <cstdint>
#include <utility>

#include "data/units/IolinkDeviceQuery.h"

// What a menu page knows of one row's value beside the bytes the hub holds (the device value and
// the edit waiting to go): whether the device ever sent it, and how the page's last request for it
// ended, with the device's error. The hub keeps one status per variable and subindex for reads and writes alike:
// here the read-back that follows a refused write leaves the refusal standing until the next
// request, and a value never read is not taken for the hub's zeros.
class IoddRowState {
public:
    enum class Request { kNone, kRead, kWrite };
    // kUnconfirmed: the request was in flight when its window closed, or the hub holds the row's
    // variable pending for a request the page did not make; nothing here times it, and its
    // answer, should one still come, ends it. Only the page's own request in flight is kSending.
    enum class Outcome { kNone, kSending, kDone, kFailed, kUnconfirmed };
    // Why a write whose reply came leaves open whether it was made: the reply could not be read,
    // or the station had an error carrying it out.
    enum class MaybeMade { kNone, kUnreadable, kStationError };

    // A request for the row left; its outcome waits for the answers.
    void Sent(Request request);
    // The request could not be made: failed, no device error.
    void Failed();
    // The request's answer did not come in time: failed, no device error, and to be told as
    // unanswered (neither the device nor the station refused it).
    void Unanswered();
    // The write's answer did not come in time: it may have been made, so the row's value is not
    // known; to be told as maybe not written. A late answer ends it.
    void WriteUnconfirmed();
    // The write's reply came and leaves open whether it was made, so the row's value is not known;
    // to be told so, by why. No other answer will come: it stands until the next request.
    void WriteMaybeMade(MaybeMade why);
    // The window that timed the request in flight closed: not confirmed, without a failure to tell.
    void Unconfirmed();
    // The user set the row's value again, to be sent later.
    void Edited() { m_editedSinceRequest = true; }
    // Takes the hub's device value and status of the row and the outcome of its last write reply
    // (state and codes).
    void Update(const IolinkDeviceQuery& device, const IolinkDeviceQuery& write);
    // True once after the device refused the page's write: the refusal is to be told.
    bool TakeUntoldRefusal() { return std::exchange(m_refusalUntold, false); }
    // True once after the station refused the mail of the page's request (a failure with no
    // device error while the request was in flight).
    bool TakeUntoldStationRefusal() { return std::exchange(m_stationRefusalUntold, false); }
    // True once after the page's request went unanswered in its time.
    bool TakeUntoldNoAnswer() { return std::exchange(m_noAnswerUntold, false); }
    // True once after the page's write went unanswered in its time.
    bool TakeUntoldUnconfirmedWrite() { return std::exchange(m_unconfirmedWriteUntold, false); }
    // Why, once, after the reply to the page's write left open whether it was made; kNone else.
    MaybeMade TakeUntoldMaybeMadeWrite() { return std::exchange(m_maybeMadeUntold, MaybeMade::kNone); }

    Outcome LastOutcome() const { return m_outcome; }
    // Whether the value set is the one the page's last write made, answered OK.
    bool WroteTheSetValue() const;
    Request LastRequest() const { return m_request; }
    // Whether the hub knows the row's variable: it has been updated from the hub.
    bool IsKnown() const { return m_known; }
    bool EverRead() const { return m_everRead; }
    // Whether an item may be put into the record the hub holds for a record the device sends only
    // whole: the device sent the record, and the page's last read of it did not fail.
    bool HoldsDeviceRecord() const;
    // The device's ISDU error of the failed request: error code and additional code.
    uint16_t DeviceError() const { return m_deviceError; }

private:
    static Outcome OutcomeOf(int32_t hubState);
    void Fail(uint8_t errorCode, uint8_t additionalCode);

    Request m_request = Request::kNone;
    Outcome m_outcome = Outcome::kNone;
    bool m_known = false;
    bool m_everRead = false;
    uint16_t m_deviceError = 0;
    bool m_refusalUntold = false;
    bool m_stationRefusalUntold = false;
    bool m_noAnswerUntold = false;
    bool m_unconfirmedWriteUntold = false;
    bool m_writeMaybeMade = false;
    MaybeMade m_maybeMadeUntold = MaybeMade::kNone;
    bool m_editedSinceRequest = false;
};
