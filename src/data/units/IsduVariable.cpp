/*
 * Maps a variable's subindexes to their parameters and forwards each request to the one asked for,
 * answering false when it is not registered. The registration comes first, through AddParam; edits
 * then go to the edit copy and replies to the received and device copies. Two queries read them
 * back: GetParamInfo gives the edit value, GetValueAndStatus the device value with its request
 * state.
 */
#include "data/units/IsduVariable.h"

// The map keeps ownership; the pointer is good until AddParam replaces that subindex or Clear
// empties the map.
IsduParam* IsduVariable::Find(uint8_t subindex) const {
    const auto found = m_params.find(subindex);
    return found == m_params.end() ? nullptr : found->second.get();
}

bool IsduVariable::AddParam(uint16_t index, uint8_t subindex, uint8_t length) {
    const IsduParam* registered = Find(subindex);
    if (registered != nullptr && registered->IsRegisteredAs(index, length)) return false;
    // Another device file on the port: the values and states of the old one's size mean nothing.
    auto param = std::make_unique<IsduParam>();
    param->Init(index, subindex, length);
    // Destroys the former parameter, so value pointers handed out from it by earlier queries are
    // no longer valid.
    m_params.insert_or_assign(subindex, std::move(param));
    // The variable takes the index registered last. After subindex 1 at index 100 and subindex 2
    // at 101, Matches finds only subindex 2, as it compares both the variable's and the
    // parameter's index.
    m_wIndex = index;
    return true;
}

bool IsduVariable::GetParamInfo(DatatypeSizeInfo* info, IolinkDeviceQuery* query) {
    IsduParam* param = info == nullptr ? nullptr : Find(info->bySubIndex);
    if (param == nullptr) return false;
    // The length is left out here because GetInfo gives the device value's, while the caller gets
    // the edit value and needs its length.
    param->GetInfo(&info->wIndex, &info->bySubIndex, nullptr);
    info->byByteLength = param->GetEditLength();
    info->pValue = param->GetEdit();
    if (query != nullptr) {
        query->pValue = param->GetEdit();
        query->byLength = info->byByteLength;
    }
    return true;
}

bool IsduVariable::GetValueAndStatus(DatatypeSizeInfo* info, IolinkDeviceQuery* query) {
    IsduParam* param = info == nullptr || query == nullptr ? nullptr : Find(info->bySubIndex);
    if (param == nullptr) return false;
    query->pValue = param->GetDevice();
    param->GetInfo(nullptr, nullptr, &query->byLength);
    // Done before the state is read, so the caller gets pending back. As nState carries both
    // question and answer, a query used again must have it reset, or a returned pending marks the
    // parameter once more.
    if (query->nState == IsduParam::kStatePending) param->SetStatus(IsduParam::kStatePending, 0, 0);
    param->GetStatus(&query->nState, &query->byErrorCode, &query->byAdditionalCode);
    query->bFromDevice = param->HasReceived();
    return true;
}

bool IsduVariable::GetWriteStatus(DatatypeSizeInfo* info, IolinkDeviceQuery* query) {
    IsduParam* param = info == nullptr || query == nullptr ? nullptr : Find(info->bySubIndex);
    if (param == nullptr) return false;
    param->GetWriteStatus(&query->nState, &query->byErrorCode, &query->byAdditionalCode);
    return true;
}

bool IsduVariable::SetEditValue(DatatypeSizeInfo* info) {
    IsduParam* param = info == nullptr ? nullptr : Find(info->bySubIndex);
    if (param == nullptr) return false;
    param->SetEdit(info->pValue, info->byByteLength);
    return true;
}

bool IsduVariable::SetStatus(uint8_t subindex, int32_t state, uint8_t errorCode, uint8_t additionalCode,
                             bool write) {
    IsduParam* param = Find(subindex);
    if (param == nullptr) return false;
    param->SetStatus(state, errorCode, additionalCode);
    // Has to follow SetStatus, which overwrites the write outcome when the state is pending.
    if (write) param->SetWriteStatus(state, errorCode, additionalCode);
    return true;
}

bool IsduVariable::SetReceivedValue(uint8_t subindex, const uint8_t* value, uint8_t length) {
    IsduParam* param = Find(subindex);
    if (param == nullptr) return false;
    param->SetReceived(value, length);
    param->Commit();
    return true;
}

bool IsduVariable::Matches(uint16_t index, uint8_t subindex) const {
    const IsduParam* param = Find(subindex);
    return m_wIndex == index && param != nullptr && param->Matches(index, subindex);
}

void IsduVariable::Clear() {
    m_wIndex = 0;
    m_name.clear();
    for (auto& [subindex, param] : m_params) param->Clear();
    m_params.clear();
}
