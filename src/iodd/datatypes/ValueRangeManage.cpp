/*
 * Collects the value ranges of a number datatype and looks up the name for a value. Each range
 * element picks a prototype by type name, and a fresh object made from it reads the element and
 * joins the list. Lookups walk that list in order, so where ranges overlap the earlier one
 * decides.
 */
#include "iodd/datatypes/ValueRangeManage.h"

#include "iodd/datatypes/Float32ValueRangeT.h"
#include "iodd/datatypes/IntegerValueRangeT.h"
#include "iodd/datatypes/UIntegerValueRangeT.h"

namespace {

std::string_view DefaultClassName(IoddTypeCode typeCode) {
    switch (typeCode) {
    case IoddType::kIntegerT: return "IntegerValueRangeT";
    case IoddType::kUIntegerT: return "UIntegerValueRangeT";
    case IoddType::kFloat32T: return "Float32ValueRangeT";
    default: return {};
    }
}

// The kinds by their type name, made once and shared read only by every ValueRangeManage.
const std::map<std::string, std::unique_ptr<ValueRangeT>, std::less<>>& Prototypes() {
    // The transparent std::less<> lets find take a string_view without building a std::string
    // first.
    static const auto prototypes = [] {
        std::map<std::string, std::unique_ptr<ValueRangeT>, std::less<>> table;
        table.emplace("IntegerValueRangeT", std::make_unique<IntegerValueRangeT>());
        table.emplace("UIntegerValueRangeT", std::make_unique<UIntegerValueRangeT>());
        table.emplace("Float32ValueRangeT", std::make_unique<Float32ValueRangeT>());
        return table;
    }();
    return prototypes;
}

}  // namespace

bool ValueRangeManage::ReadValueRange(const XmlElement& child, IoddTypeCode typeCode) {
    if (child.name != "ValueRange") return true;
    const std::string_view className =
        child.HasAttribute("xsi:type") ? std::string_view(child.GetAttribute("xsi:type").second) : DefaultClassName(typeCode);
    const auto prototype = Prototypes().find(className);
    // Reached with an unknown "xsi:type", or without one for a datatype that has no default;
    // nothing is appended then.
    if (prototype == Prototypes().end()) return false;
    std::unique_ptr<ValueRangeT> range = prototype->second->CreateNew();
    // The result tells only whether a name was taken, so it is ignored and a nameless range is
    // kept.
    range->ReadFromXml(child);
    m_ranges.push_back(std::move(range));
    return true;
}

bool ValueRangeManage::FindName(const std::string& valueText, std::string& nameTextId) const {
    for (const auto& range : m_ranges) {
        if (!range->HasBounds()) return false;
        // The first range that holds the value settles the answer, even when it has no name to
        // give.
        if (range->Contains(valueText)) return range->GetNameTextId(nameTextId);
    }
    return false;
}

bool ValueRangeManage::GetValueRanges(std::vector<ValueRangeBounds>& ranges) const {
    ranges.clear();
    for (const auto& range : m_ranges) {
        ValueRangeBounds bounds;
        range->GetBounds(bounds.first, bounds.second);
        ranges.push_back(std::move(bounds));
    }
    return !ranges.empty();
}
