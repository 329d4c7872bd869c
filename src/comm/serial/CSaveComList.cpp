#include "comm/serial/CSaveComList.h"

#include <cstring>
#include <string_view>

#include "comm/serial/ComErrInfo.h"
#include "comm/serial/DebugTrace.h"
#include "comm/serial/LogManager.h"

namespace {

// Bytes kept when no "CMD:" is found: they may be the start of one still arriving.
constexpr size_t kCmdTagLength = 4;

}  // namespace

bool CSaveComList::CutCmdCrlf(char (&lineBuffer)[kLineBufferSize], const char* receiveBuffer, uint16_t heldCount,
                              uint16_t& consumedCount) {
    consumedCount = 0;
    if (receiveBuffer == nullptr || heldCount == 0) return false;
    const std::string_view text(receiveBuffer, strnlen(receiveBuffer, heldCount));
    if (text.empty()) {
        consumedCount = 1;
        return false;
    }

    const size_t cmd = text.find("CMD:");
    if (cmd == std::string_view::npos) {
        if (text.size() > kCmdTagLength) {
            DebugTrace("Buff Size %d ,  Return %u\r\n", static_cast<int>(text.size()),
                       static_cast<unsigned>(text.size() - kCmdTagLength));
            consumedCount = static_cast<uint16_t>(text.size() - kCmdTagLength);
        } else {
            DebugTrace("Buff Size %d ,  Return 0\r\n", static_cast<int>(text.size()));
        }
        return false;
    }

    consumedCount = static_cast<uint16_t>(cmd);
    const size_t crlf = text.find("\r\n");
    if (crlf == std::string_view::npos || crlf < cmd) return false;

    const size_t lineLength = crlf - cmd;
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
