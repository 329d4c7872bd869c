#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ui/kit/CFakeHub.h"

// The fake hub with a script for the link: the answers of the time-out check and of the unit
// count on successive calls, receive steps that fail or that hold until the test releases them,
// an unknown unit and a current-error list of the test's own. The worker thread's send and
// receive steps are counted, not recorded, so they never race the test's reading of Calls().
class CScriptedHub : public CFakeHub {
public:
    // Successive answers of CheckTimeout, then 0.
    void ScriptTimeouts(std::deque<int32_t> answers) { m_timeouts = std::move(answers); }
    // Successive answers of GetUnitCount; the last one stays. Without a script the station's.
    void ScriptUnitCounts(std::deque<int32_t> counts) { m_unitCounts = std::move(counts); }
    void SetUnknownUnit(bool unknown) { m_bUnknownUnit = unknown; }
    void SetErrorList(std::vector<UnitErrorEntry> errors) { m_errors = std::move(errors); }
    // The next count receive steps answer false.
    void FailReceives(int count);
    // The next receive step waits inside the hub until ReleaseReceive.
    void HoldReceive();
    void ReleaseReceive();
    // Waits (with a generous bound against hanging) until a receive step is held inside.
    bool WaitUntilHeld();
    bool IsInsideReceive() const { return m_bInsideReceive.load(); }
    int ReceiveCount() const { return m_nReceives.load(); }
    const std::string& Password() const { return m_strPassword; }

    int32_t CheckTimeout() override;
    int32_t GetUnitCount() override;
    bool HasUnknownUnit() override;
    std::vector<UnitErrorEntry> GetErrorList() override;
    bool Receive() override;
    bool SendNext() override;
    void SetUserAndPassword(const std::string& user, const std::string& password) override;

private:
    std::deque<int32_t> m_timeouts;
    std::deque<int32_t> m_unitCounts;
    bool m_bUnknownUnit = false;
    std::optional<std::vector<UnitErrorEntry>> m_errors;
    std::string m_strPassword;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_nFailingReceives = 0;
    bool m_bHold = false;
    std::atomic<bool> m_bInsideReceive{false};
    std::atomic<int> m_nReceives{0};
};
