#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/replies/CPartCmdStore.h"
#include "comm/serial/CMakeCmdMng.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/MemValSet.h"
#include "comm/serial/replies/REPLYKIND_ENUM.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/replies/ReplyHandOverIF.h"
#include "comm/serial/SendCmdInfo.h"

// The reply side of the USB transport: every received line is checked, matched by CNT and code
// to the command it answers, checked against its command's members, and then handed over (a
// reply in parts once all its parts are in). A handled reply counts its command down in the
// sent list; a refused one leaves the command listed, to be sent again after its time-out.
class CAnalyzeRcvCmd {
public:
    static constexpr uint16_t kSentLineSize = 2049;
    static constexpr uint32_t kPartTimeoutMs = 150;

    void SetRcvQueue(ReceivedLineQueue* queue) { m_pRcvQueue = queue; }
    void SetSentList(CSentCmdList* sentList) { m_pSentList = sentList; }
    void SetComMng(ReplyHandOverIF* transport) { m_pTransport = transport; }
    void SetPartStore(CPartCmdStore* partStore) { m_pPartStore = partStore; }
    // The maker whose queue may hold a resend that a late reply makes needless.
    void SetCmdMaker(CMakeCmdMng* maker) { m_pCmdMaker = maker; }

    // Analyses every queued line. True when the queue was empty, else the result of the last line.
    bool AnalyzeLines();
    // Copies the line of the listed command with the reply's CNT and code into the buffer.
    bool FindSentCmd(char* sentLine, uint16_t size, const MemValSet* sets, int count);
    bool SaveData(const MemValSet* sets, int count);
    // The reply is one part of several: PART and PALL are hexadecimal numbers, and not PALL 1 with PART 0.
    static bool IsSomeCmd(const MemValSet* sets, int count);
    // 0 first part, 1 middle part, 2 last part, -1 none.
    static int GetPositionCmd(int32_t part, int32_t pall);
    static REPLYKIND_ENUM ClassifyReply(const MemValSet* sets, int count);
    bool SaveSingleCmd(const MemValSet* sets, int count);
    bool SaveSomeCmd(const MemValSet* sets, int count, SendCmdInfo& key);
    bool SaveFirstPart(const MemValSet* sets, int count, SendCmdInfo& key);
    bool SaveMiddlePart(const MemValSet* sets, int count, SendCmdInfo& key);
    bool SaveLastPart(const MemValSet* sets, int count, SendCmdInfo& key);
    void UpdateSentList(SendCmdInfo& key);
    // Forgets the parts collected for the code; called whenever a line with that code is written.
    int ClearPartStore(uint16_t code);

    static int FindMember(const MemValSet* sets, int count, std::string_view member);
    // The first value of that name read as a whole hexadecimal number; -1 when missing or not one.
    static int32_t GetHexValue(const MemValSet* sets, int count, std::string_view member);

private:
    // The table starts each pass all zero; only the rows a line or its analyser filled are cleared.
    void ClearRowsInUse();
    // The line to the debug trace and the command-trace file, masked, when either takes it.
    static void TraceReceivedLine(const std::string& line);
    // A fresh record that names the reply's command by its CNT and code.
    static SendCmdInfo KeyOf(const MemValSet* sets, int count);
    static uint16_t CodeOf(const MemValSet* sets, int count);
    bool Ready() const;

    ReceivedLineQueue* m_pRcvQueue = nullptr;
    CCmdCheck m_cmdCheck;
    CSentCmdList* m_pSentList = nullptr;
    ReplyHandOverIF* m_pTransport = nullptr;
    CPartCmdStore* m_pPartStore = nullptr;
    CMakeCmdMng* m_pCmdMaker = nullptr;
    MemValSet m_replyTable[CCmdCheck::kMaxSets];
    // The hub's requests the line being analysed answers: those of the sent record it matched.
    ServedRequests m_answered;
    // Rows at and past this index are all zero; a failed check clears the whole table itself.
    int m_rowsInUse = 0;
};
