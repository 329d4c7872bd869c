/*
 * Picks the datatype class for a "SimpleDatatype" element at run time and passes later calls on to
 * it. ReadFromXml looks up the "xsi:type" among shared prototypes, has the match create an empty
 * object of its own class and lets that object read the element. Until this has succeeded once, or
 * after Reset, there is no datatype and the forwarding calls answer false without touching their
 * outputs.
 */
#include "iodd/datatypes/SimpleDatatypeHolder.h"

#include "iodd/datatypes/BooleanT.h"
#include "iodd/datatypes/Float32T.h"
#include "iodd/datatypes/IntegerT.h"
#include "iodd/datatypes/OctetStringT.h"
#include "iodd/datatypes/StringT.h"
#include "iodd/datatypes/TimeSpanT.h"
#include "iodd/datatypes/TimeT.h"
#include "iodd/datatypes/UIntegerT.h"

namespace {

// The kinds by their type name, made once and shared read only by every SimpleDatatypeHolder.
const std::map<std::string, std::unique_ptr<SimpleDatatype>, std::less<>>& Prototypes() {
    // A function-local static is built on first use, and its initialization is thread-safe. The
    // keys must equal the "xsi:type" texts exactly, and a new simple type can be read here only
    // once it has an entry.
    static const auto prototypes = [] {
        std::map<std::string, std::unique_ptr<SimpleDatatype>, std::less<>> table;
        table.emplace("IntegerT", std::make_unique<IntegerT>());
        table.emplace("UIntegerT", std::make_unique<UIntegerT>());
        table.emplace("Float32T", std::make_unique<Float32T>());
        table.emplace("BooleanT", std::make_unique<BooleanT>());
        table.emplace("OctetStringT", std::make_unique<OctetStringT>());
        table.emplace("StringT", std::make_unique<StringT>());
        table.emplace("TimeT", std::make_unique<TimeT>());
        table.emplace("TimeSpanT", std::make_unique<TimeSpanT>());
        return table;
    }();
    return prototypes;
}

}  // namespace

bool SimpleDatatypeHolder::ReadFromXml(const XmlElement& element) {
    if (element.name != "SimpleDatatype") return true;
    if (!element.HasAttribute("xsi:type")) return false;
    // The transparent comparator std::less<> lets the map be searched by string_view without
    // building a key string.
    const auto prototype = Prototypes().find(std::string_view(element.GetAttribute("xsi:type").second));
    if (prototype == Prototypes().end()) return false;
    // The prototype itself is never read into, since all holders share it. The earlier datatype is
    // replaced only here, so an element refused above leaves it in place.
    m_datatype = prototype->second->CreateNewSimple();
    m_datatype->ReadFromXml(element);
    m_present = true;
    return true;
}

void SimpleDatatypeHolder::Reset() {
    // Pointers obtained from GetDatatype end here, as they do when another element is read.
    m_datatype.reset();
    m_present = false;
}

bool SimpleDatatypeHolder::GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const {
    return m_datatype != nullptr && m_datatype->GetSize(info, refDatatypeId, isRef);
}

bool SimpleDatatypeHolder::GetSingleValues(const std::string& ownerId, const std::string& subindex,
                                           SingleValueMap& values, std::string& refDatatypeId, bool& isRef) const {
    return m_datatype != nullptr && m_datatype->GetSingleValues(ownerId, subindex, values, refDatatypeId, isRef);
}

bool SimpleDatatypeHolder::DecodeToText(const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                        bool& valueIsTextId, bool& valueIsDatatypeRef) const {
    // The subindex is passed empty because the held value is simple and has no parts to choose
    // from.
    return m_datatype != nullptr &&
           m_datatype->DecodeToText({}, bytes, byteCount, valueText, valueIsTextId, valueIsDatatypeRef);
}

bool SimpleDatatypeHolder::DecodeToPlainText(const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                             bool& valueIsDatatypeRef) const {
    return m_datatype != nullptr && m_datatype->DecodeToPlainText({}, bytes, byteCount, valueText, valueIsDatatypeRef);
}

bool SimpleDatatypeHolder::EncodeFromText(const std::string& valueText, std::span<uint8_t> buffer, uint8_t& byteCount,
                                          std::string& refDatatypeId, bool& isRef) const {
    return m_datatype != nullptr && m_datatype->EncodeFromText({}, valueText, buffer, byteCount, refDatatypeId, isRef);
}
