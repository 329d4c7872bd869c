/*
 * Keeps the parameters of one port's device by name and hands an operation on to the variable of
 * that name. Requests are queued as they go out, and a reply or refusal takes the oldest match off
 * the queue to learn which variables it is for. Beside the values runs a change count: a change
 * moves the port's count and stamps the variable concerned, so a reader that remembers the last
 * count it saw can ask for just the names that moved since.
 */
#include "data/units/IolinkPort.h"

#include <algorithm>
#include <atomic>

#include "comm/serial/trace/DebugTrace.h"

namespace {

// The first number drawn is 1, so 0 is free to mean "nothing seen yet". The atomic increment keeps
// the numbers distinct even when ports draw them from different threads.
uint64_t NextChangeCount() {
    static std::atomic<uint64_t> sequence{0};
    return ++sequence;
}

}  // namespace

IolinkPort::IolinkPort() : m_changeCount(NextChangeCount()), m_clearedAt(m_changeCount) {}

// With a null variable the port's count still moves, but no name carries it: GetNamesChangedSince
// then answers true with no name for that change.
void IolinkPort::NoteChange(IsduVariable* variable) {
    m_changeCount = NextChangeCount();
    if (variable != nullptr) variable->SetChangeCount(m_changeCount);
}

bool IolinkPort::GetNamesChangedSince(uint64_t count, std::vector<std::string>& names) const {
    names.clear();
    // With the port cleared at 10, a reader holding 9 must reload everything, while one holding 10
    // gets the names stamped 11 or higher.
    if (count < m_clearedAt) return false;
    for (const auto& [name, variable] : m_variables)
        if (variable->ChangeCount() > count) names.push_back(name);
    return true;
}

IsduVariable* IolinkPort::Find(const std::string& name) const {
    const auto found = m_variables.find(name);
    return found == m_variables.end() ? nullptr : found->second.get();
}

void IolinkPort::AddParameter(const std::string& name, DatatypeSizeInfo* info) {
    if (info == nullptr) return;
    DebugTrace("IolinkPort::AddParameter %s\r\n", name.c_str());
    IsduVariable* variable = Find(name);
    if (variable == nullptr) {
        variable = m_variables.emplace(name, std::make_unique<IsduVariable>(name)).first->second.get();
    }
    variable->AddParam(info->wIndex, info->bySubIndex, info->byByteLength);
    // Counts as a change even when AddParam kept an identical registration.
    NoteChange(variable);
}

bool IolinkPort::GetParameterInfo(const std::string& name, DatatypeSizeInfo* info, IolinkDeviceQuery* query) {
    IsduVariable* variable = Find(name);
    return variable != nullptr && variable->GetParamInfo(info, query);
}

bool IolinkPort::GetValueAndStatus(const std::string& name, DatatypeSizeInfo* info,
                                   IolinkDeviceQuery* query) {
    IsduVariable* variable = Find(name);
    // The query may mark the parameter pending.
    if (query != nullptr && query->nState == IsduParam::kStatePending) NoteChange(variable);
    return variable != nullptr && variable->GetValueAndStatus(info, query);
}

bool IolinkPort::GetWriteStatus(const std::string& name, DatatypeSizeInfo* info, IolinkDeviceQuery* query) {
    IsduVariable* variable = Find(name);
    return variable != nullptr && variable->GetWriteStatus(info, query);
}

bool IolinkPort::SetEditValue(const std::string& name, DatatypeSizeInfo* info) {
    IsduVariable* variable = Find(name);
    NoteChange(variable);
    return variable != nullptr && variable->SetEditValue(info);
}

bool IolinkPort::SetStatus(const std::string& name, uint8_t subindex, int32_t state, uint8_t errorCode,
                           uint8_t additionalCode, bool write) {
    IsduVariable* variable = Find(name);
    NoteChange(variable);
    return variable != nullptr && variable->SetStatus(subindex, state, errorCode, additionalCode, write);
}

bool IolinkPort::SetReceivedValue(const std::string& name, uint8_t subindex, const uint8_t* value,
                                  uint8_t length) {
    IsduVariable* variable = Find(name);
    NoteChange(variable);
    return variable != nullptr && variable->SetReceivedValue(subindex, value, length);
}

bool IolinkPort::StartDevice(const std::string& device) {
    if (device == m_device) return false;
    DebugTrace("IolinkPort::StartDevice %s\r\n", device.c_str());
    Clear();
    m_device = device;
    // An answer still on its way comes from the device on the port now: it is filed by its index
    // and subindex alone.
    m_sent.clear();
    return true;
}

void IolinkPort::RequestSent(const std::string& name, uint16_t index, uint8_t subindex, bool write) {
    m_sent.push_back({name, index, subindex, write});
    if (m_sent.size() > kMaxSentRequests) m_sent.pop_front();
    // Only a read changes the state here; a write leaves the parameter's status as it was until
    // its reply is stored.
    if (!write) SetStatus(name, subindex, IsduParam::kStatePending, 0, 0);
}

std::vector<std::string> IolinkPort::TakeReplyVariables(uint16_t index, uint8_t subindex, bool write) {
    std::vector<std::string> names = VariablesAt(index, subindex);
    const auto asked = std::find_if(m_sent.begin(), m_sent.end(), [&](const SentRequest& request) {
        return request.index == index && request.subindex == subindex && request.write == write;
    });
    if (asked == m_sent.end()) return names;
    // Copied before the erase, which destroys the request it belongs to.
    const std::string name = asked->name;
    m_sent.erase(asked);
    const auto found = std::find(names.begin(), names.end(), name);
    // Brings the asking variable to the front and keeps the order of the others: A, B, C with C
    // asking becomes C, A, B. When the asker is no longer registered at that index and subindex,
    // the list stays in name order.
    if (found != names.end()) std::rotate(names.begin(), found, found + 1);
    return names;
}

std::vector<std::string> IolinkPort::VariablesAt(uint16_t index, uint8_t subindex) const {
    std::vector<std::string> names;
    for (const auto& [name, variable] : m_variables)
        if (variable->Matches(index, subindex)) names.push_back(name);
    return names;
}

void IolinkPort::Clear() {
    NoteChange();
    // Taken after the count has moved, so a count read before the clearing is lower and makes
    // GetNamesChangedSince answer false.
    m_clearedAt = m_changeCount;
    for (auto& [name, variable] : m_variables) variable->Clear();
    m_variables.clear();
}
