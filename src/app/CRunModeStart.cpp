/*
 * Reads the run mode from the program's arguments once, at construction, and answers the rest from
 * it. One table links each mode word to its mode and its debug file; the normal mode has no entry
 * there, so it has neither a word nor a file.
 */
#include "app/CRunModeStart.h"

#include <array>

#include "app/CreateDebugFile.h"
#include "ui/framework/RunMode.h"

namespace {

struct ModeRule {
    const char* word;
    int mode;
    const char* debugFile;
};

constexpr std::array<ModeRule, 3> kModeRules{{
    {"GetDebugFile", kRunModeDebugFile, "DebugFile.dbg"},
    {"GetDebugFile_", kRunModeCommandTrace, "DebugFile.txt"},
    {"Factory", kRunModeFactory, "DebugFile.dbg"},
}};

}  // namespace

CRunModeStart::CRunModeStart(const std::vector<std::string>& arguments) : m_nMode(ModeOf(arguments)) {}

int CRunModeStart::ModeOf(const std::vector<std::string>& arguments) {
    // The match is exact: "Factory" alone picks its mode, "Factory" with a second argument gives
    // the normal mode.
    if (arguments.size() != 1) return kRunModeNormal;
    for (const ModeRule& rule : kModeRules)
        if (arguments.front() == rule.word) return rule.mode;
    return kRunModeNormal;
}

const char* CRunModeStart::DebugFileName(int mode) {
    for (const ModeRule& rule : kModeRules)
        if (rule.mode == mode) return rule.debugFile;
    return nullptr;
}

bool CRunModeStart::KeepsOneInstance(int mode) {
    return mode == kRunModeNormal || mode == kRunModeFactory;
}

bool CRunModeStart::TakeInstanceLock() {
    if (!KeepsOneInstance(m_nMode)) return true;
    // A lock that cannot be made at all does not stop the program: it could not tell another
    // instance apart either.
    return m_lock.Take(kInstanceLockName) != platform::SingleInstanceLock::Result::HeldByAnother;
}

void CRunModeStart::Apply() const {
    // CreateDebugFile runs while the process is still in the normal mode; the chosen mode takes
    // effect after it.
    SetRunMode(kRunModeNormal);
    if (const char* debugFile = DebugFileName(m_nMode)) CreateDebugFile(debugFile);
    SetRunMode(m_nMode);
}

bool CRunModeStart::ShowsCommandTrace() const {
    return m_nMode == kRunModeCommandTrace;
}
