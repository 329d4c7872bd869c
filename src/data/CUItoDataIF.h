#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/serial/ComMode.h"
#include "comm/serial/SendQueuePosition.h"
#include "data/DataBlock.h"
#include "data/DataFreshness.h"
#include "data/RefusedWrite.h"
#include "data/RequestOutcome.h"
#include "data/SendCmdCode.h"
#include "data/SendCmdParams.h"
#include "data/UnitErrorEntry.h"
#include "data/UnitMailKind.h"
#include "data/UnitMailParams.h"
#include "data/UnitReplyCounts.h"
#include "data/units/DatatypeSizeInfo.h"
#include "data/units/IolinkDeviceQuery.h"
#include "data/units/MemMapItem.h"
#include "data/units/TerminalUnit.h"

// The data hub as the windows see it. A unit is addressed by its index in the hub's unit list
// (0 to unit count - 1). Receive and SendNext run on the worker thread, everything else on the
// UI thread.
class CUItoDataIF {
public:
    virtual void SelfTest() = 0;
    virtual bool SetUnitData(int32_t index, DataBlock block) = 0;
    // For an index outside the list the block stays as it was and the unit count is answered.
    virtual int32_t GetUnitData(int32_t index, DataBlock* block) = 0;
    virtual void GetStationData(DataBlock* block) = 0;
    virtual bool ComSendData(SendCmdCode code, SendCmdParams params, SendQueuePosition position) = 0;
    // Queues E210 with the unit's stored mail (wP1 its length, dwP2 the unit) as ComSendData does;
    // the request's id, whose outcome GetRequestOutcome tells, or 0 when it was not queued.
    virtual uint32_t ComSendMail(SendCmdParams params, SendQueuePosition position) = 0;
    // What became of the request of that id, as the station answered that request itself.
    virtual RequestOutcome GetRequestOutcome(uint32_t request) = 0;
    // Whether the request still waits in the link's send queue, never sent.
    virtual bool IsRequestUnsent(uint32_t request) = 0;
    virtual bool ResetUnitSettings(int32_t index, uint8_t group) = 0;
    virtual void GetChangedItems(int32_t index, std::vector<MemMapItem>& out) = 0;
    virtual bool Connect(const std::string& target, ComMode mode) = 0;
    virtual bool ConnectOnly(const std::string& target, ComMode mode) = 0;
    virtual void Disconnect() = 0;
    virtual bool Receive() = 0;
    virtual bool SendNext() = 0;
    virtual bool AnalyzeReceived() = 0;
    // The resend count of the active transport; 3 means give up.
    virtual int32_t CheckTimeout() = 0;
    virtual void SetUserAndPassword(const std::string& user, const std::string& password) = 0;
    virtual void RequestSequence(int32_t group) = 0;
    // -1 until the unit order is known, then 0 to 18.
    virtual int32_t GetUnitCount() = 0;
    virtual std::vector<UnitErrorEntry> GetErrorList() = 0;
    // True once, since the connect, the station's diagnosis byte and, while it is set, every
    // unit's diagnosis have been read: until then the error list may still be short.
    virtual bool HasReadDiagnoses() = 0;
    // The writes the station refused since the last call, in the order their replies came. None
    // while a write asked on a link that is up still waits for its answer: the refusals of writes
    // sent together (the releases of every unit) come in one take, once the last is answered.
    virtual std::vector<RefusedWrite> TakeRefusedWrites() = 0;
    // The settings and forced I/O writes asked on this link that the station has not answered
    // (queued, or sent without a reply), each unit's write named once; they count as told, and the
    // edits of the settings among them are dropped. Asked when the link has ended: its queue went
    // with it, so none of them is ever sent.
    virtual std::vector<RefusedWrite> TakeUnansweredWrites() = 0;
    // The writes ComSendData could not hand to a link since the last call (why: NoLink or
    // NotQueued), and those a link ended without ever sending (LinkEnded), each named once, in the
    // order made; they count as told. They are never sent, and the edits of those ComSendData
    // could not hand on went with them: the unit's settings or forced side show the station's values.
    virtual std::vector<RefusedWrite> TakeUnsentWrites() = 0;
    // Whether TakeUnsentWrites has any to give.
    virtual bool HasUnsentWrites() = 0;
    // The unit's mail answers and settings reads since the connect; none for an index outside
    // the list.
    virtual UnitReplyCounts GetReplyCounts(int32_t index) = 0;
    virtual bool RetrieveMemMap(int32_t index, uint8_t element, MemMapItem* item) = 0;
    virtual bool RetrieveMemMap(int32_t index, MemMapItem* item) = 0;
    // The padded mail length, 0 when no mail was stored.
    virtual uint16_t SetUnitMail(int32_t index, UnitMailKind kind, UnitMailParams params) = 0;
    virtual void GetTerminalItem(MemMapItem* item) = 0;
    virtual bool SetUnitForceData(int32_t index, DataBlock values, DataBlock masks) = 0;
    virtual void SetDateTime(int64_t dayCount, const TerminalUnit::TimeRecord& time) = 0;
    virtual uint8_t GetUnitPosition(uint8_t index) = 0;
    virtual bool HasUnknownUnit() = 0;
    virtual bool SetIolinkdevice(uint8_t unit, uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                                 int32_t kind) = 0;
    virtual bool GetIolinkdevice(uint8_t unit, uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                                 IolinkDeviceQuery* query, int32_t kind) = 0;
    virtual bool SendIsduRequest(uint8_t unit, uint8_t port, const std::string& name, const std::string& subindex,
                                 bool read, uint16_t* mailLength) = 0;
    // Takes back the ISDU reads that asker (SendCmdParams::dwAsker) queued and that wait in the
    // send queue unsent; a read on the line, one another asker waits for too, and every write go
    // on. The number taken back.
    virtual size_t WithdrawIsduReads(uint32_t asker) = 0;
    virtual bool SetIoinkDeviceIsduStatus(uint8_t unit, uint8_t port, const std::string& name, uint8_t subindex,
                                          int32_t state, uint8_t errorCode, uint8_t additionalCode) = 0;
    // The device on the port, as the registration names it (its ids and device file). The port's
    // parameters belong to it: another device or file starts them anew (values, "read from the
    // device" marks, set values, states), and no reply to a request for the former one reaches
    // them. False when the unit is no IO-Link master or the port is out of range.
    virtual bool SetIolinkPortDevice(uint8_t unit, uint8_t port, const std::string& device) = 0;
    // A count that moves whenever anything changes in the port's registered IO-Link parameters
    // (registration, value, set value, ISDU status): while it stays, a window showing them has
    // nothing new to show. 0 for a unit that is no IO-Link master.
    virtual uint64_t GetIsduChangeCount(uint8_t unit, uint8_t port) = 0;
    // The names of the port's variables changed after that count; false when what changed cannot
    // be told by name (the port was made or cleared since, or the unit is no IO-Link master).
    virtual bool GetIsduNamesChangedSince(uint8_t unit, uint8_t port, uint64_t count,
                                          std::vector<std::string>& names) = 0;
    virtual void SetFilePath(const std::string& path) = 0;
    virtual std::string GetFilePath() = 0;
    // Since when the data of this kind have not been refreshed by a readable reply, once that is
    // longer than DataFreshness::kStaleAfterMs; nothing while they are fresh. Counted from the connect.
    virtual std::optional<platform::LocalTime> GetStaleSince(FreshDataKind kind) = 0;
    // Why the last read of the kind since its last refresh brought no data; None when none did.
    virtual ReadFailure GetReadFailure(FreshDataKind kind) = 0;
    // True once per connection, when the station's replies show that its units are no longer the
    // ones read at the connect (added, removed or replaced).
    virtual bool TakeUnitsChanged() = 0;
    // True when the unit order read at this connect came but could not be taken (more units than
    // the program takes, a unit at no place, or an error status): the units will not be known.
    virtual bool IsUnitOrderRefused() = 0;

protected:
    ~CUItoDataIF() = default;
};
