/*
 * Answers hub calls from queues and flags the test sets, using the base fake hub where nothing is
 * scripted. The hold and failure state is shared under one mutex, so a test thread can park a
 * thread inside Receive and release it.
 */
#include "ui/kit/CScriptedHub.h"

#include <chrono>

namespace {

constexpr std::chrono::seconds kGenerous{60};  // a bound against hanging, never a speed goal

}  // namespace

void CScriptedHub::FailReceives(int count) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_nFailingReceives = count;
}

void CScriptedHub::HoldReceive() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_bHold = true;
}

void CScriptedHub::ReleaseReceive() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bHold = false;
    }
    m_changed.notify_all();
}

bool CScriptedHub::WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // False means the bound ran out with no receive step held.
    return m_changed.wait_for(lock, kGenerous, [this] { return m_bInsideReceive.load() && m_bHold; });
}

int32_t CScriptedHub::CheckTimeout() {
    // Called for its effect only; its answer is dropped.
    CFakeHub::CheckTimeout();
    if (m_timeouts.empty()) return 0;
    const int32_t answer = m_timeouts.front();
    m_timeouts.pop_front();
    return answer;
}

int32_t CScriptedHub::GetUnitCount() {
    if (m_unitCounts.empty()) return CFakeHub::GetUnitCount();
    const int32_t count = m_unitCounts.front();
    // The last entry stays, so counts 2, 3 answer 2, 3, 3.
    if (m_unitCounts.size() > 1) m_unitCounts.pop_front();
    return count;
}

bool CScriptedHub::HasUnknownUnit() { return m_bUnknownUnit || CFakeHub::HasUnknownUnit(); }

std::vector<UnitErrorEntry> CScriptedHub::GetErrorList() { return m_errors ? *m_errors : CFakeHub::GetErrorList(); }

bool CScriptedHub::Receive() {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_nReceives;
    m_bInsideReceive.store(true);
    // WaitUntilHeld can check the flag only once the wait below gives up the mutex.
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_bHold; });
    m_bInsideReceive.store(false);
    // Read after the hold, so a FailReceives call made while a step is held already applies to
    // that step.
    if (m_nFailingReceives == 0) return true;
    --m_nFailingReceives;
    return false;
}

bool CScriptedHub::SendNext() { return true; }

void CScriptedHub::SetUserAndPassword(const std::string& user, const std::string& password) {
    CFakeHub::SetUserAndPassword(user, password);
    m_strPassword = password;
}
