#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comm/serial/CComToDataIF.h"
#include "comm/serial/ComManager_IF.h"
#include "data/CUItoDataIF.h"
#include "data/units/CUnitInfo.h"
#include "data/converters/ReplyConverterRegistry.h"
#include "data/RefusedIsduRequest.h"
#include "data/RequestOutcomes.h"
#include "data/RequestSequencer.h"
#include "data/StationImage.h"
#include "data/UnansweredWrites.h"
#include "data/WriteRefusals.h"

// The data hub: the one object between the windows and the transports. It owns the station
// model (the station image, the units in position order, one prototype of every unit kind), the
// converter registry that stores replies into it and the request sequencer; it keeps, but does
// not own, the transport switch. No lock: everything but Receive and SendNext runs on the UI
// thread.
class CDataMgr : public CUItoDataIF, public CComToDataIF {
public:
    static constexpr uint32_t kFlagUnknownUnit = 0x1;

    CDataMgr();
    ~CDataMgr();
    CDataMgr(const CDataMgr&) = delete;
    CDataMgr& operator=(const CDataMgr&) = delete;

    void SetComManager(ComManager_IF* comManager, UsbComMngIF* usb, HttpComMngIF* http);

    // CUItoDataIF
    void SelfTest() override;
    bool SetUnitData(int32_t index, DataBlock block) override;
    int32_t GetUnitData(int32_t index, DataBlock* block) override;
    void GetStationData(DataBlock* block) override;
    bool ComSendData(SendCmdCode code, SendCmdParams params, SendQueuePosition position) override;
    uint32_t ComSendMail(SendCmdParams params, SendQueuePosition position) override;
    RequestOutcome GetRequestOutcome(uint32_t request) override { return m_outcomes.Get(request); }
    bool IsRequestUnsent(uint32_t request) override;
    bool ResetUnitSettings(int32_t index, uint8_t group) override;
    void GetChangedItems(int32_t index, std::vector<MemMapItem>& out) override;
    bool Connect(const std::string& target, ComMode mode) override;
    bool ConnectOnly(const std::string& target, ComMode mode) override;
    void Disconnect() override;
    bool Receive() override;
    bool SendNext() override;
    bool AnalyzeReceived() override;
    int32_t CheckTimeout() override;
    void SetUserAndPassword(const std::string& user, const std::string& password) override;
    void RequestSequence(int32_t group) override;
    int32_t GetUnitCount() override;
    std::vector<UnitErrorEntry> GetErrorList() override { return m_errorList; }
    bool HasReadDiagnoses() override;
    std::vector<RefusedWrite> TakeRefusedWrites() override;
    std::vector<RefusedWrite> TakeUnansweredWrites() override;
    std::vector<RefusedWrite> TakeUnsentWrites() override;
    bool HasUnsentWrites() override { return !m_unsent.empty(); }
    UnitReplyCounts GetReplyCounts(int32_t index) override;
    bool RetrieveMemMap(int32_t index, uint8_t element, MemMapItem* item) override;
    bool RetrieveMemMap(int32_t index, MemMapItem* item) override;
    uint16_t SetUnitMail(int32_t index, UnitMailKind kind, UnitMailParams params) override;
    void GetTerminalItem(MemMapItem* item) override;
    bool SetUnitForceData(int32_t index, DataBlock values, DataBlock masks) override;
    void SetDateTime(int64_t dayCount, const TerminalUnit::TimeRecord& time) override;
    uint8_t GetUnitPosition(uint8_t index) override;
    bool HasUnknownUnit() override { return (m_dwFlags & kFlagUnknownUnit) != 0; }
    bool SetIolinkdevice(uint8_t unit, uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                         int32_t kind) override;
    bool GetIolinkdevice(uint8_t unit, uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                         IolinkDeviceQuery* query, int32_t kind) override;
    bool SendIsduRequest(uint8_t unit, uint8_t port, const std::string& name, const std::string& subindex, bool read,
                         uint16_t* mailLength) override;
    size_t WithdrawIsduReads(uint32_t asker) override;
    bool SetIoinkDeviceIsduStatus(uint8_t unit, uint8_t port, const std::string& name, uint8_t subindex,
                                  int32_t state, uint8_t errorCode, uint8_t additionalCode) override;
    bool SetIolinkPortDevice(uint8_t unit, uint8_t port, const std::string& device) override;
    uint64_t GetIsduChangeCount(uint8_t unit, uint8_t port) override;
    bool GetIsduNamesChangedSince(uint8_t unit, uint8_t port, uint64_t count, std::vector<std::string>& names) override;
    void SetFilePath(const std::string& path) override { m_filePath = path; }
    std::string GetFilePath() override { return m_filePath; }
    std::optional<platform::LocalTime> GetStaleSince(FreshDataKind kind) override;
    ReadFailure GetReadFailure(FreshDataKind kind) override;
    bool TakeUnitsChanged() override;
    bool IsUnitOrderRefused() override { return m_bUnitOrderRefused; }

    // CComToDataIF
    bool ReceiveReply(const MemValSet* sets, int count) override;
    bool ReceiveRequestReply(const ServedRequests& requests, const MemValSet* sets, int count) override;
    bool ReceiveMultiReply(const std::vector<MemValSet>& sets) override;
    void ReceiveFailedRead(uint16_t code, ReadFailure why) override;
    bool IsAwaitedRead(uint16_t code) override;

    // The outcomes of the mails and writes queued; a test hub files its own replies there.
    RequestOutcomes& Outcomes() { return m_outcomes; }

    // Used by the converter registry, the request builder and the request groups.
    // The post-reply step. A reply that changed one unit names it, and only that unit commits,
    // takes its slices and has its entries of the current-error list rebuilt; a station-wide
    // reply (kWholeStation) updates every unit.
    static constexpr int32_t kWholeStation = -1;
    bool UpdateAfterReply(int32_t changedUnit = kWholeStation);
    bool BuildUnitList(const UnitIdWord* words, int32_t count, int32_t* built);
    void RebuildErrorList(int32_t changedUnit = kWholeStation);
    void ClearUnits();
    bool ComSendDataToBack(SendCmdCode code, SendCmdParams params);
    bool FindIsduParameter(uint8_t unit, uint8_t port, const std::string& name, const std::string& subindex,
                           DatatypeSizeInfo& info, IolinkDeviceQuery& query);
    void GetUnitForceBlockRaw(int32_t index, DataBlock* block);
    void GetUnitChangedRange(int32_t index, uint16_t* length, uint16_t* start);
    uint8_t GetUnitChannelCount(int32_t index);
    uint8_t IsUnitForced(uint8_t index, uint8_t inputSide);
    bool AreCheckValuesEqual(uint8_t index);
    void GetTerminalDateTime(int64_t* dayCount, TerminalUnit::TimeRecord* time);
    void ClearUnitBlocks(int32_t which);
    void ClearUnitDiagnoses();
    // A reply that does not fit the units built at the connect.
    void NoteUnitsChanged() { m_bUnitsChanged = true; }
    // The station's unit order read on a running link, held against the units built; true: taken.
    bool CompareUnitOrder(const DataBlock& block);
    // The mode of the transport switch; closed while none is wired.
    ComMode GetComMode();

private:
    template <typename T>
    bool AddPrototype(uint32_t key);
    CUnitInfo* Unit(int32_t index) const;
    // The unit as an IO-Link master, or null with the refusal logged for the operation.
    class IOLinkMasterUnit* IolinkMaster(uint8_t index, const char* operation, int line);
    // Counts an answer to one of a unit's mails, refusals and answers without a reply mail included.
    void NoteMailAnswer(const MemValSet* sets, int count);
    // A reply to a settings or forced I/O write, taken or refused, answers that write: the
    // request it answers, or else the oldest write of its code and unit.
    void NoteWriteAnswer(const MemValSet* sets, int count);
    // Files the reply as the outcome of each request it answers.
    void FileOutcome(const ServedRequests& requests, const MemValSet* sets, int count, bool taken);
    // The reply block of the unit's mail the reply just stored; empty when it brought none.
    std::vector<uint8_t> StoredMailReply(const MemValSet* sets, int count);
    // Queues the request; with its id when it keeps an outcome (a mail or a write), else 0.
    struct Queued {
        bool sent = false;
        uint32_t request = 0;
    };
    Queued Queue(SendCmdCode code, SendCmdParams params, SendQueuePosition position);
    // The link ended: the writes it never sent are told as not sent, and every request still
    // waiting ends without an answer.
    void EndLinkRequests();
    static bool IsMailAnswer(const MemValSet* sets, int count);
    static bool IsMailAnswerWithoutData(const MemValSet* sets, int count);
    bool FailRefusedIsduRequest(const RefusedIsduRequest& request);
    // The write a command or mail to that unit makes, as it is told; none for a read.
    static std::optional<RefusedWrite> WriteOf(uint16_t command, const CmdParamMap& params, uint32_t unit);
    // A command the hub could not hand to a link: a write among them is kept to be told, and its
    // edit dropped. Always false, ComSendData's answer.
    bool NotSent(std::optional<RefusedWrite> write, uint16_t code, RefusedWrite::Why why);
    // A reply to this code came and could not be taken: for the unit order read at the connect,
    // the units will not be known.
    void NoteReplyNotTaken(uint16_t code);
    template <typename Lookup>
    bool RetrieveMemMapItem(int32_t index, MemMapItem* item, int line, Lookup lookup);
    // Commits unit u, gives it its process-data slices and appends its current errors.
    void RefreshUnit(size_t u, const uint8_t* input, uint32_t inputLength, const uint8_t* output,
                     uint32_t outputLength, std::vector<UnitErrorEntry>& errors);

    std::vector<UnitErrorEntry> m_errorList;
    WriteRefusals m_refusals;
    UnansweredWrites m_unanswered;
    RequestOutcomes m_outcomes;
    // The requests the reply being taken answers, while ReceiveRequestReply runs.
    const ServedRequests* m_pAnswering = nullptr;
    std::vector<RefusedWrite> m_unsent;
    uint32_t m_dwFlags = 0;
    bool m_bUnitsChanged = false;
    bool m_bUnitsChangeTold = false;
    bool m_bUnitOrderRefused = false;
    // A link given up on a read the station kept refusing waits for the unit order first: the
    // refusal may be of a unit the station no longer has.
    enum class GiveUp { None, CheckingUnits, Due };
    GiveUp m_giveUp = GiveUp::None;
    std::string m_filePath;
    ReplyConverterRegistry::UnitList m_units;
    std::map<uint32_t, std::unique_ptr<CUnitInfo>> m_prototypes;
    std::unique_ptr<StationImage> m_pImage;
    std::unique_ptr<ReplyConverterRegistry> m_pRegistry;
    std::unique_ptr<RequestSequencer> m_pSequencer;
    ComManager_IF* m_pComManager = nullptr;
};
