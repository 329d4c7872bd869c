#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "data/CDataMgr.h"

// The hub for window tests. It answers every data question from the real station model of
// the data hub, filled from a station fixture (tests/ui/kit/stations/<name>.txt: one reply per
// line, "MEMBER=value" pairs separated by commas, CMD first; '#' starts a comment), so memory
// maps, the three settings copies and the force blocks behave as in the program. Every call is
// recorded as one text, such as "GetUnitData(5,k1,s2)"; link operations (connect, disconnect,
// send and receive steps, analysis, time-out check, request groups, ComSendData, unit mails)
// are recorded and never reach a transport.
class CFakeHub : public CUItoDataIF {
public:
    CFakeHub() = default;

    // Delivers the fixture's replies to the model; false (with the line named on standard
    // error) when the file is missing or a reply is refused.
    bool LoadStation(const std::string& name);
    // One reply, as a fixture line.
    bool Deliver(const std::string& line);
    // The unit's scan mail answered, then the settings read queued behind it with the settings
    // the model holds for the unit.
    bool AnswerScan(int32_t index);
    CDataMgr& Model() { return m_model; }

    // A copy: the main window's worker thread records its send and receive steps meanwhile.
    std::vector<std::string> Calls() const;
    void ClearCalls();
    // The recorded calls whose text starts with prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    // Every request mail SendIsduRequest stored, in hexadecimal, oldest first.
    const std::vector<std::string>& Mails() const { return m_mails; }

    void SelfTest() override;
    bool SetUnitData(int32_t index, DataBlock block) override;
    int32_t GetUnitData(int32_t index, DataBlock* block) override;
    void GetStationData(DataBlock* block) override;
    bool ComSendData(SendCmdCode code, SendCmdParams params, SendQueuePosition position) override;
    // Recorded as the ComSendData of E210 it stands for. The request waits for the next mail
    // answer Deliver brings for it: an ISDU answer or refusal for its port, index and subindex,
    // or another mail answer of its unit for a mail that is no ISDU request; a fixture answers
    // the request it made last, so the newest such request takes it.
    uint32_t ComSendMail(SendCmdParams params, SendQueuePosition position) override;
    RequestOutcome GetRequestOutcome(uint32_t request) override { return m_model.GetRequestOutcome(request); }
    // Not recorded: a fixture's requests leave at once.
    bool IsRequestUnsent(uint32_t) override { return false; }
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
    std::vector<UnitErrorEntry> GetErrorList() override;
    // Not recorded, asked on every status refresh. A fixture counts as read in full unless the
    // test says that the diagnoses are still being read.
    bool HasReadDiagnoses() override { return m_bDiagnosesRead; }
    void SetDiagnosesRead(bool read) { m_bDiagnosesRead = read; }
    // Not recorded: the main window asks on every analysis tick.
    std::vector<RefusedWrite> TakeRefusedWrites() override { return std::exchange(m_refusedWrites, {}); }
    // A write the station refused, for the next TakeRefusedWrites.
    void AddRefusedWrite(const RefusedWrite& refused) { m_refusedWrites.push_back(refused); }
    // Not recorded: a fixture's writes are never left unanswered.
    std::vector<RefusedWrite> TakeUnansweredWrites() override { return {}; }
    std::vector<RefusedWrite> TakeUnsentWrites() override { return {}; }
    bool HasUnsentWrites() override { return false; }
    // While set, every ISDU request is refused as the send queue refuses one it cannot take.
    void RefuseIsduRequests(bool refuse) { m_refuseIsduRequests = refuse; }
    bool RetrieveMemMap(int32_t index, uint8_t element, MemMapItem* item) override;
    bool RetrieveMemMap(int32_t index, MemMapItem* item) override;
    uint16_t SetUnitMail(int32_t index, UnitMailKind kind, UnitMailParams params) override;
    void GetTerminalItem(MemMapItem* item) override;
    bool SetUnitForceData(int32_t index, DataBlock values, DataBlock masks) override;
    void SetDateTime(int64_t dayCount, const TerminalUnit::TimeRecord& time) override;
    uint8_t GetUnitPosition(uint8_t index) override;
    bool HasUnknownUnit() override;
    bool SetIolinkdevice(uint8_t unit, uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                         int32_t kind) override;
    bool GetIolinkdevice(uint8_t unit, uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                         IolinkDeviceQuery* query, int32_t kind) override;
    bool SendIsduRequest(uint8_t unit, uint8_t port, const std::string& name, const std::string& subindex, bool read,
                         uint16_t* mailLength) override;
    size_t WithdrawIsduReads(uint32_t asker) override { return m_model.WithdrawIsduReads(asker); }
    bool SetIoinkDeviceIsduStatus(uint8_t unit, uint8_t port, const std::string& name, uint8_t subindex,
                                  int32_t state, uint8_t errorCode, uint8_t additionalCode) override;
    bool SetIolinkPortDevice(uint8_t unit, uint8_t port, const std::string& device) override;
    // Asked every refresh tick: not recorded.
    UnitReplyCounts GetReplyCounts(int32_t index) override { return m_model.GetReplyCounts(index); }
    uint64_t GetIsduChangeCount(uint8_t unit, uint8_t port) override { return m_model.GetIsduChangeCount(unit, port); }
    bool GetIsduNamesChangedSince(uint8_t unit, uint8_t port, uint64_t count,
                                  std::vector<std::string>& names) override {
        return m_model.GetIsduNamesChangedSince(unit, port, count, names);
    }
    void SetFilePath(const std::string& path) override;
    std::string GetFilePath() override;
    std::optional<platform::LocalTime> GetStaleSince(FreshDataKind kind) override;
    ReadFailure GetReadFailure(FreshDataKind kind) override { return m_model.GetReadFailure(kind); }
    bool TakeUnitsChanged() override { return m_model.TakeUnitsChanged(); }
    bool IsUnitOrderRefused() override { return false; }

private:
    // A mail sent and not answered yet; an ISDU request names its port byte, index and subindex.
    struct PendingMail {
        uint32_t request = 0;
        int32_t unit = 0;
        std::string isdu;  // "PPIIIISS" in hexadecimal, empty for other mails
    };
    // The pending mail the E210 reply answers, taken off the list; 0 for none.
    uint32_t TakeAnsweredMail(const std::vector<MemValSet>& sets);
    std::string StoredMailHex(int32_t unit);

    std::vector<PendingMail> m_pendingMails;
    std::vector<RefusedWrite> m_refusedWrites;
    bool m_refuseIsduRequests = false;
    bool m_bDiagnosesRead = true;
    void Record(std::string call);

    CDataMgr m_model;
    mutable std::mutex m_callsMutex;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_mails;
};
