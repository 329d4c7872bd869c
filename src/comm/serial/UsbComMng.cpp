#include "comm/serial/UsbComMng.h"

#include "comm/serial/trace/CommCounter.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/commands/WriteLockSetting.h"

UsbComMng::UsbComMng() {
    m_port.SetRcvList(&m_rcvQueue);
    m_port.SetSentCmdList(&m_sentList);
    m_analyzer.SetComMng(this);
    m_analyzer.SetRcvQueue(&m_rcvQueue);
    m_analyzer.SetSentList(&m_sentList);
    m_analyzer.SetPartStore(&m_partStore);
    m_analyzer.SetCmdMaker(&m_cmdMaker);
    m_timeout.SetSentCmdList(&m_sentList);
    m_timeout.SetCmdMaker(&m_cmdMaker);
    m_partStore.SetOwner(this);
}

void UsbComMng::SelfTest() {
    m_port.SelfTest();
    m_cmdMaker.SelfTest();
}

bool UsbComMng::OpenPort(const std::string& portName) {
    if (portName.empty()) {
        DebugTrace("UsbComMng::OpenPort(%d)\r\n", __LINE__);
        return false;
    }
    return m_port.OpenPort(portName);
}

bool UsbComMng::ClosePort() {
    // The worker's write or read ends at once. Its send step is waited for, so that a request it
    // took from the queue is never written after the close, nor on the next link; then nothing
    // more is taken, and the port's close waits for the worker to leave it, so that what it
    // wrote or read up to then is in the lists emptied after it.
    m_port.BeginClose();
    const std::lock_guard<std::mutex> sendStep(m_sendStepMutex);
    m_cmdMaker.ClearQueues();
    const bool closed = m_port.ClosePort();
    m_sentList.Clear();
    m_rcvQueue.Clear();
    return closed;
}

bool UsbComMng::IsPortOpen() { return m_port.IsPortOpen(); }

bool UsbComMng::ReserveSend(uint16_t code, const CmdParamMap& params, SendQueuePosition position,
                            uint32_t asker, uint32_t request) {
    SendCmdInfo record;
    record.asker = asker;
    record.requests = ServedRequests(request);
    // Built and queued under one hold of the maker's lock, so that the worker never takes a later
    // line of a multi-line request before its first.
    if (!m_cmdMaker.MakeAndReserveCmd(code, params, record, position)) return false;
    // The error report awaits no reply: the batch would never complete. A multi-line write awaits
    // one, on its last line.
    if (record.nRemainReplies > 0 || CCmdTimeout::IsMultiLineRequest(record.szLine)) CommCounter::GetInstance().CountSend();
    m_port.WakeRead();
    DebugTrace("送信予約したい\r\n");
    if (IsDebugTraceOn()) DebugTrace("送信予約リストに追加した %s", WriteLockSetting::MaskIn(record.szLine).c_str());
    return true;
}

bool UsbComMng::Receive() { return m_port.ReceiveCmd(); }

bool UsbComMng::AnalyzeReceived() { return m_analyzer.AnalyzeLines(); }

uint8_t UsbComMng::CheckTimeout() {
    const size_t sentBefore = m_sentList.GetCount();
    const uint8_t resends = m_timeout.ResendTimeoutCmds();
    // Answered requests leave the sent list here, and then the next line may go out. An idle
    // pass wakes nobody.
    if (resends > 0 || m_sentList.GetCount() < sentBefore) m_port.WakeRead();
    return resends;
}

void UsbComMng::SetDataIF(CComToDataIF* dataIF) { m_pDataIF = dataIF; }

bool UsbComMng::SendNext() {
    // The worker asks many times a second; an idle link builds no empty record.
    if (m_sentList.GetCount() > 0 || m_cmdMaker.GetReservedCount() == 0) return true;
    const std::lock_guard<std::mutex> sendStep(m_sendStepMutex);
    const SendCmdInfo record = m_cmdMaker.TakeNext();
    if (record.szLine[0] == '\0') return true;
    if (!m_port.SendCmd(record)) return false;
    // The reply to this request starts a fresh collection of its parts.
    m_analyzer.ClearPartStore(record.wCmdCode);
    LogManager::GetInstance().m_comErr.Reset();
    return true;
}

size_t UsbComMng::WithdrawQueuedReads(uint32_t asker) {
    return m_cmdMaker.WithdrawReads(asker);
}

size_t UsbComMng::GetSentCount() { return m_sentList.GetCount(); }

size_t UsbComMng::GetReservedCount() { return m_cmdMaker.GetReservedCount(); }

bool UsbComMng::HandOverReply(const MemValSet* sets, int count) { return HandOverRequestReply({}, sets, count); }

bool UsbComMng::HandOverRequestReply(const ServedRequests& requests, const MemValSet* sets, int count) {
    if (m_pDataIF == nullptr || sets == nullptr || count <= 0) {
        DebugTrace("UsbComMng::HandOverRequestReply(%d)\r\n", __LINE__);
        return false;
    }
    DebugTrace("データ管理に引き渡し CMD:%s \r\n", sets[0].szValue);
    return m_pDataIF->ReceiveRequestReply(requests, sets, count);
}

bool UsbComMng::HandOverMultiReply(const std::vector<MemValSet>& sets) {
    if (m_pDataIF == nullptr) {
        DebugTrace("UsbComMng::HandOverMultiReply(%d)\r\n", __LINE__);
        return false;
    }
    return m_pDataIF->ReceiveMultiReply(sets);
}
