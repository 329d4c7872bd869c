/*
 * Formats a printf-style message and a time stamp into stack buffers and passes both to the
 * current sink. DebugTrace and DebugTraceW differ in the wide flag alone, which makes the standard
 * sink convert the text to UTF-16LE for the file while the debugger output gets it unconverted.
 * The sink is an atomic pointer that can be swapped at run time and is never null.
 */
#include "comm/serial/trace/DebugTrace.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "comm/serial/trace/DebugFile.h"
#include "comm/serial/trace/DebugTraceSink.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"

namespace {

constexpr size_t kMessageSize = 4096;
constexpr size_t kPrefixSize = 32;

std::string_view FormatPrefix(char (&prefix)[kPrefixSize]) {
    const platform::LocalTime now = platform::Clock::Now();
    // Fixed widths keep the stamps aligned: 9:05:07 and 42 ms gives "09:05:07:042 ", 13
    // characters.
    const int length = std::snprintf(prefix, kPrefixSize, "%02d:%02d:%02d:%03d ", now.hour, now.minute,
                                     now.second, now.millisecond);
    return {prefix, static_cast<size_t>(length < 0 ? 0 : length)};
}

std::string_view FormatMessage(char (&message)[kMessageSize], const char* format, va_list args) {
    const int length = std::vsnprintf(message, kMessageSize, format, args);
    if (length < 0) return {};
    // vsnprintf returns the length the whole text would need: for 5000 bytes it returns 5000, but
    // the buffer holds 4095 and the terminator, so the view is cut there.
    return {message, std::min(static_cast<size_t>(length), kMessageSize - 1)};
}

// UTF-8 to UTF-16LE bytes; malformed sequences become U+FFFD.
std::string ToUtf16Le(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    auto put = [&bytes](unsigned unit) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    };
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            put(0xFFFD);
            // Skips a single byte, so that decoding picks up again at the next possible lead byte.
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte. For C3 A9 the length is 2, C3 & 1F is
        // 3, and (3 << 6) | 29 gives E9, stored as the bytes E9 00.
        unsigned code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (code >= 0x10000) {
            // Codes above FFFF need a surrogate pair: 1F600 less 10000 is F600, which gives D83D
            // and DE00.
            code -= 0x10000;
            put(0xD800 + (code >> 10));
            put(0xDC00 + (code & 0x3FF));
        } else {
            put(code);
        }
        i += length;
    }
    return bytes;
}

// The debugger output while it is switched on, and the debug file while one is open. Prefix and
// message are two outputs and two writes, as the callers of both threads expect.
class StandardSink : public DebugTraceSink {
public:
    bool IsListening() const override {
        return platform::IsDebugOutputOn() || DebugFile::GetInstance().GetHandle() != DebugFile::kNoFile;
    }
    void Write(std::string_view stamp, std::string_view message, bool wide) override {
        platform::WriteDebugOutput(stamp);
        platform::WriteDebugOutput(message);
        DebugFile& file = DebugFile::GetInstance();
        // Tested before the conversion, so that wide text is not converted for nothing. The handle
        // of a failed creation passes, and the write then reports the failure.
        if (file.GetHandle() == DebugFile::kNoFile) return;
        if (wide) {
            file.Write(ToUtf16Le(stamp));
            file.Write(ToUtf16Le(message));
        } else {
            file.Write(stamp);
            file.Write(message);
        }
    }
};

StandardSink g_standardSink;
std::atomic<DebugTraceSink*> g_sink{&g_standardSink};

void EmitTrace(const char* format, va_list args, bool wide) {
    // Loaded once, so that the sink that was asked is also the one written to, even if another
    // thread swaps it meanwhile.
    DebugTraceSink* sink = g_sink.load();
    if (!sink->IsListening()) return;
    char message[kMessageSize] = {};
    const std::string_view text = FormatMessage(message, format, args);
    char prefix[kPrefixSize] = {};
    const std::string_view stamp = FormatPrefix(prefix);
    sink->Write(stamp, text, wide);
}

}  // namespace

void DebugTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    EmitTrace(format, args, false);
    va_end(args);
}

void DebugTraceW(const char* format, ...) {
    va_list args;
    va_start(args, format);
    EmitTrace(format, args, true);
    va_end(args);
}

bool IsDebugTraceOn() { return g_sink.load()->IsListening(); }

// The pointer is not owned. A trace already under way may still use the previous sink after the
// swap, so that sink must outlive such calls.
void SetDebugTraceSink(DebugTraceSink* sink) { g_sink.store(sink != nullptr ? sink : &g_standardSink); }
