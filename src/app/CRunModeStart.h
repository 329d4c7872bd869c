#pragma once

#include <string>
#include <vector>

#include "platform/SingleInstanceLock.h"

// The run mode's share of the start-up: the mode the program's arguments ask for, the
// single-instance lock of the modes that keep to one instance, and the mode's debug file.
class CRunModeStart {
public:
    static constexpr const char* kInstanceLockName = "xjulhhv";

    // The program's arguments, without its own name.
    explicit CRunModeStart(const std::vector<std::string>& arguments);

    int Mode() const { return m_nMode; }
    // The normal and factory modes keep to one instance per user: false when another instance
    // holds the lock, and the program then ends at once, silently. The debug modes take no lock.
    // The lock is held while this object lives.
    bool TakeInstanceLock();
    // Makes the mode the process-wide run mode and creates its debug file in the current folder.
    void Apply() const;
    bool ShowsCommandTrace() const;

    // Exactly one argument equal to a mode word picks that mode; anything else is the normal mode.
    static int ModeOf(const std::vector<std::string>& arguments);
    // The mode's debug file, null for none.
    static const char* DebugFileName(int mode);
    static bool KeepsOneInstance(int mode);

private:
    int m_nMode;
    platform::SingleInstanceLock m_lock;
};
