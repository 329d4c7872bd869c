/*
 * Keeps process data entries in a map by id and answers queries by looking up the entry and
 * passing the call to its input or output part. The map owns the entries, so pointers handed out
 * by Find, GetConditionTable and GetPartDatatype end with the next read or Clear.
 */
#include "iodd/processdata/ProcessDataCollection.h"

bool ProcessDataCollection::ReadFromXml(const XmlElement& element) {
    Clear();
    if (element.name != "ProcessDataCollection") return false;
    for (const XmlElement& child : element.children) {
        auto entry = std::make_unique<IoddProcessData>();
        std::string id;
        if (!entry->ReadFromXml(child) || !entry->GetId(id)) return false;
        // Of two entries with one id the later stays, and the earlier is destroyed.
        m_entries[id] = std::move(entry);
    }
    return true;
}

const IoddProcessData* ProcessDataCollection::Find(const std::string& id) const {
    const auto found = m_entries.find(id);
    return found == m_entries.end() ? nullptr : found->second.get();
}

bool ProcessDataCollection::GetConditionTable(std::map<std::string, const IoddCondition*>& conditions) const {
    // The caller's map is added to and not emptied first: an id already in it is overwritten,
    // other ids stay.
    for (const auto& [id, entry] : m_entries) conditions[id] = &entry->GetCondition();
    return true;
}

bool ProcessDataCollection::AppendRows(const std::string& id, bool input, const uint8_t* bytes,
                                       uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const {
    const IoddProcessData* entry = Find(id);
    // The null test comes first and ends the expression for an unknown id, so the entry is not
    // dereferenced; the queries below rely on the same order.
    return entry != nullptr && entry->Part(input).AppendRows(bytes, byteCount, rows);
}

// False has two causes: an unknown id, which leaves partId alone, or an absent part, which still
// has partId written.
bool ProcessDataCollection::GetPartId(const std::string& id, bool input, std::string& partId) const {
    const IoddProcessData* entry = Find(id);
    return entry != nullptr && entry->GetPartId(input, partId);
}

// Both an unknown id and an absent part answer false with textId untouched.
bool ProcessDataCollection::GetPartNameTextId(const std::string& id, bool input, std::string& textId) const {
    const IoddProcessData* entry = Find(id);
    return entry != nullptr && entry->GetPartNameTextId(input, textId);
}

bool ProcessDataCollection::GetItemNameTextId(const std::string& id, const std::string& subindex, bool input,
                                              std::string& text, bool& isRef) const {
    const IoddProcessData* entry = Find(id);
    return entry != nullptr && entry->GetItemNameTextId(subindex, input, text, isRef);
}

bool ProcessDataCollection::GetSubindexList(const std::string& id, bool input,
                                            std::vector<std::string>& subindexes, std::string& datatypeId,
                                            bool& isRef) const {
    const IoddProcessData* entry = Find(id);
    return entry != nullptr && entry->GetSubindexList(input, subindexes, datatypeId, isRef);
}

// A known id gives a non-null pointer even when that part was not in the document, so null does
// not serve as a test for an absent part.
const DatatypeManager* ProcessDataCollection::GetPartDatatype(const std::string& id, bool input) const {
    const IoddProcessData* entry = Find(id);
    return entry == nullptr ? nullptr : &entry->Part(input).GetDatatype();
}
