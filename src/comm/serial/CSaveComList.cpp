/*
 * Gathers the bytes of the serial port in a fixed buffer, cuts them into CR LF-ended lines for a
 * queue, and writes command lines that it then registers as sent. ReceiveCmd reads a chunk,
 * HoldBytes appends it, and CutLines runs CutCmdCrlf over the buffer until nothing more can be
 * cut. One mutex covers the port and the held bytes, so opening, closing, receiving and sending
 * exclude each other. A close first raises a flag and interrupts the port, and only then waits for
 * that mutex. The queue and the sent list must be set beforehand; without them receiving or
 * sending returns false.
 */
#include "comm/serial/CSaveComList.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "comm/serial/CSentCmdList.h"
#include "comm/serial/trace/CmdTransFile.h"
#include "comm/serial/ComErrInfo.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/SettingsTraceMask.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/commands/WriteLockSetting.h"

namespace {

// Bytes kept when no "CMD:" is found: they may be the start of one still arriving.
constexpr size_t kCmdTagLength = 4;

}  // namespace

bool CSaveComList::CutCmdCrlf(char (&lineBuffer)[kLineBufferSize], const char* receiveBuffer, uint16_t heldCount,
                              uint16_t& consumedCount) {
    consumedCount = 0;
    if (receiveBuffer == nullptr || heldCount == 0) return false;
    const std::string_view text(receiveBuffer, strnlen(receiveBuffer, heldCount));
    // A leading zero byte would make the text empty on every call, so it is consumed alone to let
    // framing move on.
    if (text.empty()) {
        consumedCount = 1;
        return false;
    }

    const size_t cmd = text.find("CMD:");
    if (cmd == std::string_view::npos) {
        if (text.size() > kCmdTagLength) {
            DebugTrace("Buff Size %d ,  Return %u\r\n", static_cast<int>(text.size()),
                       static_cast<unsigned>(text.size() - kCmdTagLength));
            // Only the last four bytes stay: for "abcdefCM" the count is 4, leaving "efCM", which
            // the next bytes can complete to a tag.
            consumedCount = static_cast<uint16_t>(text.size() - kCmdTagLength);
        } else {
            DebugTrace("Buff Size %d ,  Return 0\r\n", static_cast<int>(text.size()));
        }
        return false;
    }

    // Set before the line end is looked for, so junk ahead of the tag goes even while the line is
    // incomplete: "123CMD:---" gives 3.
    consumedCount = static_cast<uint16_t>(cmd);
    const size_t crlf = text.find("\r\n");
    // The search finds the first CR LF in the text, which may belong to the junk before the tag.
    // Dropping up to the tag puts the line in front, and the next call finds its own line end.
    if (crlf == std::string_view::npos || crlf < cmd) return false;

    const size_t lineLength = crlf - cmd;
    // Counts the two bytes of CR LF as well, and is set before the length check so that an
    // overlong line is dropped too instead of being met again.
    consumedCount = static_cast<uint16_t>(crlf + 2);
    if (lineLength > kMaxReceivedLineLength) {
        DebugTrace("受信したサイズが大きすぎた\r\n");
        LogManager::GetInstance().SetComError("0000", ComErrInfo::kNoUnit, ComErrInfo::kUnreadable);
        return false;
    }
    std::memcpy(lineBuffer, text.data() + cmd, lineLength);
    lineBuffer[lineLength] = '\0';
    return true;
}

bool CSaveComList::OpenPort(const std::string& portName) {
    const std::lock_guard<std::mutex> lock(m_linkMutex);
    if (!CSendRcv::OpenPort(portName)) return false;
    DropHeld(m_heldCount);
    return true;
}

void CSaveComList::BeginClose() {
    // Raised before the port is interrupted, so a worker thrown out of its read finds the flag in
    // UseLink and does not start another one.
    m_closing = true;
    BeginClosePort();
}

bool CSaveComList::ClosePort() {
    // Must come before the lock: the worker holds the mutex for the whole of its read or write,
    // and the close would otherwise wait until that ended by itself.
    BeginClose();
    const std::lock_guard<std::mutex> lock(m_linkMutex);
    const bool closed = CSendRcv::ClosePort();
    if (closed) DropHeld(m_heldCount);
    // Cleared even when the port did not close, since UseLink would otherwise turn the worker away
    // for good.
    m_closing = false;
    return closed;
}

std::unique_lock<std::mutex> CSaveComList::UseLink() {
    if (m_closing) {
        DebugTrace("ポートを閉じている最中\r\n");
        // A lock without a mutex; callers tell it apart with owns_lock.
        return {};
    }
    return std::unique_lock<std::mutex>(m_linkMutex);
}

size_t CSaveComList::GetHeldCount() {
    // Can wait as long as a running read, because ReceiveCmd keeps the mutex while it waits for
    // bytes.
    const std::lock_guard<std::mutex> lock(m_linkMutex);
    return m_heldCount;
}

bool CSaveComList::ReceiveCmd() {
    if (m_vecRcv == nullptr) {
        DebugTrace("CSaveComList::ReceiveCmd(%d)\r\n", __LINE__);
        return false;
    }
    const auto use = UseLink();
    if (!use.owns_lock()) return false;
    char readBuffer[kReadBufferSize];
    const int readCount = RecPortData(readBuffer);
    if (readCount < 0) {
        DebugTrace("nGetSize = %d\r\n", readCount);
        return false;
    }
    // A read may bring more than the free room: it is taken in several passes, each followed
    // by cutting, which always frees room again.
    size_t offset = 0;
    size_t left = static_cast<size_t>(readCount);
    bool framed = true;
    while (left > 0) {
        // Never 0 here, because CutLines always leaves the buffer less than full. With 1000 bytes
        // held and 3072 read, the first pass takes 2072 and the next the remaining 1000.
        const size_t taken = std::min(left, kReceiveCapacity - m_heldCount);
        HoldBytes(readBuffer + offset, taken);
        offset += taken;
        left -= taken;
        // CutLines stands on the left so that it runs in every pass; after a failed pass the short
        // circuit would skip it, no room would be freed and the loop would not end.
        framed = CutLines() && framed;
    }
    return framed;
}

// The count must fit the free room. The array has one byte more than the capacity, so a zero
// follows the text even when the buffer is full.
void CSaveComList::HoldBytes(const char* bytes, size_t count) {
    std::memcpy(m_receiveBuffer.data() + m_heldCount, bytes, count);
    m_heldCount += count;
}

bool CSaveComList::CutLines() {
    while (m_heldCount > 0) {
        char line[kLineBufferSize] = {};
        uint16_t consumed = 0;
        if (CutCmdCrlf(line, m_receiveBuffer.data(), static_cast<uint16_t>(m_heldCount), consumed)) {
            m_vecRcv->Push(line);
            if (IsDebugTraceOn()) {
                DebugTrace("m_vecRcv->push : %s  || 残りの文字数 = %u   || コマンドの長さ = %u\n",
                           SettingsTraceMask::MaskLine(line).c_str(), static_cast<unsigned>(m_heldCount),
                           static_cast<unsigned>(consumed));
            }
        }
        // Nothing could be cut: either a tag is in front without its line end, or at most four
        // bytes without a tag are readable. A zero byte behind them would block framing forever,
        // so that is ruled out before waiting for more.
        if (consumed == 0) {
            const size_t stuck = ZeroByteCount();
            if (stuck > 0) {
                DebugTrace("切り出せない受信データを捨てた : %u バイト\r\n", static_cast<unsigned>(stuck));
                DropHeld(stuck);
                continue;
            }
            if (m_heldCount < kReceiveCapacity) {
                DebugTrace("ERROR  nAnaSize = %d\n", 0);
                return true;
            }
            RefuseUnendingLine();
            return false;
        }
        DropHeld(consumed);
    }
    return true;
}

size_t CSaveComList::ZeroByteCount() const {
    // Framing reads the held bytes only up to a zero byte, so what lies before one never
    // becomes a line.
    const void* zero = std::memchr(m_receiveBuffer.data(), 0, m_heldCount);
    if (zero == nullptr) return 0;
    // Includes the zero itself: "CMD:12" followed by a zero gives 7.
    return static_cast<size_t>(static_cast<const char*>(zero) - m_receiveBuffer.data()) + 1;
}

void CSaveComList::RefuseUnendingLine() {
    // Framing has dropped everything before the line start, so the buffer holds one line that
    // is already longer than any reply; what follows of it, lacking a line start, is dropped
    // as it comes. Told once: the link ends.
    DebugTrace("終わらない受信行を捨てた : %u バイト\r\n", static_cast<unsigned>(m_heldCount));
    DropHeld(m_heldCount);
    NoteLinkLost();
}

void CSaveComList::DropHeld(size_t count) {
    // The ranges may overlap, hence memmove. Dropping 4 of 10 moves bytes 4 to 9 to the front and
    // zeroes 6 to 9; count must not exceed the held count.
    std::memmove(m_receiveBuffer.data(), m_receiveBuffer.data() + count, m_heldCount - count);
    std::memset(m_receiveBuffer.data() + m_heldCount - count, 0, count);
    m_heldCount -= count;
}

bool CSaveComList::SendCmd(SendCmdInfo record) {
    DebugTrace("---------------------------SEND------------------------------\r\n");
    if (m_pSentList == nullptr) {
        DebugTrace("CSaveComList::SendCmd(%d)\r\n", __LINE__);
        return false;
    }
    const auto use = UseLink();
    if (!use.owns_lock()) return false;
    // Asked before writing, so that a line does not go out without a place to register it.
    if (!m_pSentList->HasRoom(1)) {
        DebugTrace("リストがいっぱいになっていて送信できない　\r\n");
        return false;
    }
    if (m_pSentList->HasSameLine(record)) {
        DebugTrace("すでに同じコマンドを送ってるので送信しない\r\n");
        return false;
    }
    // Stamps the send tick into this copy of the record, so the entry added below carries the tick
    // of the attempt that succeeded. The mutex stays held until then, so neither a receive nor a
    // close comes between write and registration.
    if (!SendPortData(record)) {
        DebugTrace("ポートに書き込めなかった\n");
        return false;
    }
    DebugTrace("送信できたので、送信済みリストに登録する\n");
    DebugTrace("CMD:%X ,タイムアウトの時間:%d ,残りの受信コマンド数:%d\n", static_cast<unsigned>(record.wCmdCode),
               static_cast<int>(record.dwTimeoutMs), static_cast<int>(record.nRemainReplies));
    CmdTransFile& trace = CmdTransFile::GetInstance();
    if (trace.IsRecording()) trace.WriteSendRow(record.dwTimeoutMs, "%s", WriteLockSetting::MaskIn(record.szLine).c_str());
    return m_pSentList->Add(record);
}

bool CSaveComList::SelfTest() {
    // Exercises CutCmdCrlf alone, without port or held bytes. In the first case the tag is at 3
    // and CR LF at 9, so 11 bytes are consumed and "---" stays.
    const struct {
        const char* received;
        bool found;
        const char* line;
        uint16_t consumed;
    } cases[] = {
        {"123CMD:--\r\n---", true, "CMD:--", 11},
        {"CMD:0004,CNT:01,SUM:AA\r\n", true, "CMD:0004,CNT:01,SUM:AA", 24},
        {"123CMD:---", false, "", 3},
        {"---", false, "", 0},
        {"\r\nCMD:1", false, "", 2},
    };
    DebugTrace("START TEST(%s) %d at %s\r\n", "CSaveComList::SelfTest", __LINE__, __FILE__);
    int failed = 0;
    int number = 0;
    for (const auto& c : cases) {
        ++number;
        char line[kLineBufferSize] = {};
        uint16_t consumed = 0;
        const bool found = CutCmdCrlf(line, c.received, static_cast<uint16_t>(std::strlen(c.received)), consumed);
        if (found != c.found || consumed != c.consumed || std::strcmp(line, c.line) != 0) {
            ++failed;
            DebugTrace("(%5d)TEST:%d %s %s\r\n", __LINE__, number, "NG", c.received);
        }
    }
    DebugTrace("END TEST(NG):%d/%d\r\n", failed, number);
    return failed == 0;
}
