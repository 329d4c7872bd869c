/*
 * Gives the unit tests their shared helpers: readable printing and loading of texts, sample unit
 * codes, a fixture that sets the UI language, and the capture and matching of log output.
 * CapturedLog returns the text that IsWarningWithLine can take apart.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <ostream>
#include <string>

#include "ui/texts/CLanguage.h"
#include "ui/texts/LoadStringById.h"

// gtest finds this overload through the namespace of the argument, so it has to stay in the global
// namespace beside QString.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The result follows the UI language set at the time of the call.
inline QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

// A unit code of each display kind.
namespace sample {
constexpr uint32_t kGenericTerminal = 0x00000000;
constexpr uint32_t kPowerUnit = 0xE0000000;
constexpr uint32_t kEtherCat = 0x07000000;
constexpr uint32_t kEthernetIp = 0x07010000;
constexpr uint32_t kProfinet = 0x07060000;
constexpr uint32_t kWebApi = 0x07070000;
constexpr uint32_t kOpcUa = 0x07080000;
constexpr uint32_t kDi = 0x2B080000;
constexpr uint32_t kDo = 0x2B100000;
constexpr uint32_t kDio = 0x2B180000;
constexpr uint32_t kDi32 = 0x2D680000;
constexpr uint32_t kDo32 = 0x2D700000;
constexpr uint32_t kAi = 0x52080000;
constexpr uint32_t kAo = 0x51100000;
constexpr uint32_t kAio = 0x51180000;
constexpr uint32_t kValve = 0x6C000000;
constexpr uint32_t kIolinkMaster = 0xD3000000;
}  // namespace sample

constexpr int32_t kEnglish = 0x0009;
constexpr int32_t kJapanese = 0x0011;

// Every test starts in English and leaves the language as it found it.
class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override { GetLanguageHolder().SetUiLanguage(kEnglish); }
    void TearDown() override { GetLanguageHolder().SetUiLanguage(kEnglish); }
};

// What the levelled log wrote to the debugger output while action ran.
template <typename Action>
std::string CapturedLog(Action action) {
    // gtest allows one stderr capture at a time, so action must not start another.
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

// "  WARN : " + prefix + a source line number + suffix.
inline bool IsWarningWithLine(const std::string& log, const std::string& prefix, const std::string& suffix) {
    const std::string head = "  WARN : " + prefix;
    // Ensures at least one character between prefix and suffix and keeps the subtraction below
    // from wrapping around. With prefix "A.cpp(" and suffix ")", the log "  WARN : A.cpp(12)"
    // leaves "12" and matches.
    if (log.size() <= head.size() + suffix.size() || log.compare(0, head.size(), head) != 0) return false;
    if (log.compare(log.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    const std::string line = log.substr(head.size(), log.size() - head.size() - suffix.size());
    return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
}
