/*
 * Builds the SingleValues of a datatype and answers name lookups on them. ReadSingleValue chooses
 * a class by name, creates an object from its prototype and appends it, so the list keeps document
 * order. FindName and GetSingleValues both walk that list from the front, which lets the earlier
 * of two equal values win.
 */
#include "iodd/datatypes/SingleValueManage.h"

#include "iodd/datatypes/BooleanValueT.h"
#include "iodd/datatypes/Folat32ValueT.h"
#include "iodd/datatypes/IntegerValueT.h"
#include "iodd/datatypes/UIntegerValueT.h"

namespace {

// The names returned must be spelled exactly as the keys in Prototypes(). Other type codes get an
// empty name, which is no key, so their SingleValues need an "xsi:type".
std::string_view DefaultClassName(IoddTypeCode typeCode) {
    switch (typeCode) {
    case IoddType::kBooleanT: return "BooleanValueT";
    case IoddType::kIntegerT: return "IntegerValueT";
    case IoddType::kUIntegerT: return "UIntegerValueT";
    case IoddType::kFloat32T: return "Folat32ValueT";
    default: return {};
    }
}

// The kinds by their type name, made once and shared read only by every SingleValueManage.
const std::map<std::string, std::unique_ptr<SingleValueT>, std::less<>>& Prototypes() {
    static const auto prototypes = [] {
        std::map<std::string, std::unique_ptr<SingleValueT>, std::less<>> table;
        table.emplace("IntegerValueT", std::make_unique<IntegerValueT>());
        table.emplace("UIntegerValueT", std::make_unique<UIntegerValueT>());
        table.emplace("Folat32ValueT", std::make_unique<Folat32ValueT>());
        table.emplace("BooleanValueT", std::make_unique<BooleanValueT>());
        return table;
    }();
    return prototypes;
}

}  // namespace

bool SingleValueManage::ReadSingleValue(const XmlElement& child, IoddTypeCode typeCode) {
    if (child.name != "SingleValue") return true;
    const std::string_view className =
        child.HasAttribute("xsi:type") ? std::string_view(child.GetAttribute("xsi:type").second) : DefaultClassName(typeCode);
    const auto prototype = Prototypes().find(className);
    if (prototype == Prototypes().end()) return false;
    std::unique_ptr<SingleValueT> value = prototype->second->CreateNew();
    value->ReadFromXml(child);
    m_values.push_back(std::move(value));
    return true;
}

bool SingleValueManage::FindName(const std::string& valueText, std::string& nameTextId) const {
    for (const auto& value : m_values) {
        // Matches is virtual, so each class compares in its own way, by text or by number.
        if (value->Matches(valueText)) {
            nameTextId = value->GetNameTextId();
            return true;
        }
    }
    return false;
}

bool SingleValueManage::GetSingleValues(SingleValueMap& values) const {
    for (const auto& value : m_values) {
        // Taken before the insertion, so the first value added to an empty map gets order 0, the
        // next one 1.
        const auto order = static_cast<uint32_t>(values.size());
        auto [entry, added] = values.try_emplace(value->GetValueText());
        // An entry that exists but has no text yet is filled in; one with a text keeps it, along
        // with its order.
        if (added || entry->second.text.empty()) {
            entry->second.text = value->GetNameTextId();
            entry->second.isTextId = 1;
            entry->second.order = order;
        }
    }
    return true;
}
