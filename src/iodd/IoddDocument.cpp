/*
 * Loads an IO-Link device description from XML and answers questions about its texts, pictures,
 * wiring, variables, process data and menus. Load splits the element tree into member collections,
 * and the getters then read those. This class also joins the collections: a text id goes to
 * m_texts, and a datatype reference met in process data goes to m_variables. Standard definitions
 * and texts from elsewhere can be linked in, and the linked texts outlast a reload.
 */
#include "iodd/IoddDocument.h"

#include <algorithm>
#include <charconv>

#include "comm/serial/trace/DebugTrace.h"
#include "iodd/xml/IoddTextLanguage.h"
#include "iodd/xml/WholeNumberText.h"

namespace {

struct ItemSource {
    const char* key;
    const char* caption;
};

// The key is the name in the XML, the key in m_infoItems and the argument of GetInfoItem. The
// first three are attributes of DeviceIdentity, the others are child elements whose first
// attribute holds the value.
constexpr std::array<ItemSource, 8> kIdentityItems{{
    {"vendorId", "Vendor Id"},
    {"vendorName", "Vendor Name"},
    {"deviceId", "Device Id"},
    {"VendorText", "Vendor Text"},
    {"VendorUrl", "Vendor URL"},
    {"VendorLogo", "Vendor Logo"},
    {"DeviceName", "Device Name"},
    {"DeviceFamily", "Device Family"},
}};

constexpr std::array<ItemSource, 5> kVariantAttributeItems{{
    {"productId", "Product ID"},
    {"hardwareRevision", "Hardware Revision"},
    {"firmwareRevision", "Firmware Revision"},
    {"deviceSymbol", "Device Symbol"},
    {"deviceIcon", "Device Icon"},
}};

// The position is the role's number: ReadRoleMenus stores it as kind, so ObservationMenu is 2, and
// reordering the names would renumber the roles.
constexpr std::array<const char*, 4> kRoleMenuNames{"IdentificationMenu", "ParameterMenu", "ObservationMenu",
                                                    "DiagnosisMenu"};

// Subindex texts are decimal; any other text sorts last.
uint64_t SubindexNumber(const std::string& text) {
    uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be digits: "12" gives 12, while "12a" and an empty text give UINT64_MAX.
    return error == std::errc() && end == text.data() + text.size() ? number : UINT64_MAX;
}

// IODD 1.0.1 names a variant's texts "ProductName" and "ProductText".
std::string VariantTextKey(const std::string& elementName) {
    if (elementName == "Name" || elementName == "ProductName") return "Name";
    if (elementName == "Description" || elementName == "ProductText") return "Description";
    return {};
}

// A name may be one path component only, since PicturePath appends it to the document's folder.
bool IsPlainFileName(const std::string& name) {
    return name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

}  // namespace

// filePath is taken by value: DiscardContent resets m_fileInfo, so a reference to the path stored
// there would lose its text halfway. Only a file that can't be loaded or lacks DocumentInfo fails
// the load; the other readers' results are ignored, and a missing section leaves its collection
// empty.
bool IoddDocument::Load(std::string filePath) {
    m_loaded = false;
    if (!LoadFile(filePath)) return false;
    // Runs after LoadFile, so a file that fails to load leaves the former collections in place,
    // though m_loaded is already false.
    DiscardContent();
    // Set after the discard, which clears it, and before ReadTexts, which passes it to the
    // language look-up.
    m_fileInfo.filePath = filePath;
    if (!ReadDocumentInfo()) return false;
    ReadDeviceIdentity();
    ReadDeviceVariants();
    ReadPhysicalLayer();
    ReadVariablesAndDatatypes();
    ReadProcessData();
    ReadRoleMenus();
    ReadProfileRevision();
    if (const XmlElement* menus = FindElement("MenuCollection")) m_menus.ReadFromXml(*menus);
    if (const XmlElement* refs = FindElement("ProcessDataRefCollection"))
        m_processDataRefs.ReadFromXml(*refs);
    ReadTexts();
    const size_t slash = filePath.rfind('/');
    // "/a/b/dev.xml" gives "/a/b", the folder in which PicturePath places its names.
    if (slash != std::string::npos) m_folder = filePath.substr(0, slash);
    m_loaded = true;
    return true;
}

// m_textLanguage isn't reset, so a language chosen before a reload applies to the new document as
// well.
void IoddDocument::DiscardContent() {
    m_infoItems.clear();
    m_variants.clear();
    m_roleMenus.clear();
    m_menus.Clear();
    m_processDataRefs.Clear();
    m_connections.clear();
    m_defaultConnection = IoddConnection();
    m_processData.Clear();
    m_variables.ClearOwn();
    // An element without "Text" children empties the own texts; the link stays.
    m_texts.ReadFromXml(XmlElement());
    m_folder.clear();
    m_profileRevision.clear();
    m_fileInfo = IoddFileInfo();
}

// The attribute name decides how the text is to be read: textId marks a key for GetText,
// deviceIcon, deviceSymbol and name mark files, and anything else is the value itself.
void IoddDocument::SetInfoValue(IoddInfoItem& item, const XmlAttributePair& attribute) {
    item.value.text = attribute.second;
    if (attribute.first == "textId") {
        item.value.format = TextCell::kTextId;
    } else if (attribute.first == "deviceIcon" || attribute.first == "deviceSymbol") {
        item.value.format = TextCell::kPictureName;
    } else if (attribute.first == "name") {
        item.value.format = TextCell::kFileName;
    } else {
        item.value.format = TextCell::kValue;
    }
}

bool IoddDocument::ReadDocumentInfo() {
    const XmlElement* info = FindElement("DocumentInfo");
    if (info == nullptr) return false;
    if (info->HasAttribute("version")) m_fileInfo.version = info->GetAttribute("version").second;
    if (info->HasAttribute("releaseDate")) m_fileInfo.releaseDate = info->GetAttribute("releaseDate").second;
    return true;
}

bool IoddDocument::ReadDeviceIdentity() {
    const XmlElement* identity = FindElement("DeviceIdentity");
    if (identity == nullptr) return false;
    std::map<std::string, IoddInfoItem> items;
    // Captions come first, so all eight items exist after this, with an empty text where the
    // document gives nothing.
    for (const ItemSource& source : kIdentityItems) items[source.key].caption = source.caption;
    for (const XmlAttributePair& attribute : identity->attributes) {
        if (attribute.first == "vendorId" || attribute.first == "vendorName" ||
            attribute.first == "deviceId") {
            SetInfoValue(items[attribute.first], attribute);
        }
    }
    for (const ItemSource& source : kIdentityItems) {
        const XmlElement* element = FindElementIn(source.key, identity);
        if (element != nullptr && !element->attributes.empty()) {
            SetInfoValue(items[source.key], element->attributes.front());
        }
    }
    // try_emplace keeps an item that is already there, so new values get in only because
    // DiscardContent has emptied the map.
    for (auto& [key, item] : items) m_infoItems.try_emplace(key, item);
    return true;
}

void IoddDocument::ReadDeviceVariants() {
    const XmlElement* collection = FindElement("DeviceVariantCollection");
    if (collection == nullptr) return;
    m_variants.clear();
    for (const XmlElement& variant : collection->children) {
        std::map<std::string, IoddInfoItem> items;
        for (const ItemSource& source : kVariantAttributeItems) {
            if (!variant.HasAttribute(source.key)) continue;
            IoddInfoItem item{source.caption, {}};
            SetInfoValue(item, variant.GetAttribute(source.key));
            items[source.key] = item;
        }
        for (const XmlElement& child : variant.children) {
            const std::string key = VariantTextKey(child.name);
            if (key.empty() || child.attributes.empty()) continue;
            IoddInfoItem item{key, {}};
            SetInfoValue(item, child.attributes.front());
            items[key] = item;
        }
        const auto productId = items.find("productId");
        if (productId == items.end()) return;
        // The product id is copied out before the move, because productId points into items. A
        // repeated id replaces the earlier variant.
        const std::string key = productId->second.value.text;
        m_variants[key] = std::move(items);
    }
}

bool IoddDocument::ReadPhysicalLayer() {
    m_connections.clear();
    const XmlElement* physicalLayer = FindElement("PhysicalLayer");
    if (physicalLayer == nullptr) return false;
    for (const XmlElement& element : physicalLayer->children) {
        if (element.name != "Connection") continue;
        IoddConnection connection;
        if (element.HasAttribute("connectionSymbol")) {
            connection.connectionSymbol = element.GetAttribute("connectionSymbol").second;
        }
        // One Connection may serve several products, so its wires are gathered first and filed
        // under the product ids afterwards.
        std::vector<std::string> productIds;
        for (const XmlElement& child : element.children) {
            if (child.name == "ProductRef" && child.HasAttribute("productId")) {
                productIds.push_back(child.GetAttribute("productId").second);
            }
            // ReadWire refuses children that aren't wires, ProductRef among them, so each child
            // can be offered to it.
            IoddWire wire;
            if (ReadWire(child, wire)) connection.wires.push_back(wire);
        }
        // A connection that names no product becomes the default, which GetConnections answers for
        // products without an entry.
        if (productIds.empty()) {
            m_defaultConnection = connection;
            return true;
        }
        for (const std::string& productId : productIds) m_connections[productId] = connection;
    }
    return true;
}

bool IoddDocument::ReadWire(const XmlElement& element, IoddWire& wire) {
    // "Wire" followed by any one character, anywhere in the name.
    const size_t at = element.name.find("Wire");
    if (at == std::string::npos || at + 4 >= element.name.size()) return false;
    const char digit = element.name[4];
    // "Wire4" gives number 4; a character that isn't a digit gives 0.
    wire.number = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    if (element.HasAttribute("color")) wire.color = element.GetAttribute("color").second;
    if (element.HasAttribute("function")) wire.function = element.GetAttribute("function").second;
    for (const XmlElement& child : element.children) {
        if (child.name == "Name" && child.HasAttribute("textId"))
            wire.nameTextId = child.GetAttribute("textId").second;
    }
    return true;
}

// Variables are required, datatypes are not: a document without DatatypeCollection still succeeds.
// If the variables fail, the datatypes aren't read.
bool IoddDocument::ReadVariablesAndDatatypes() {
    const XmlElement* variables = FindElement("VariableCollection");
    if (variables == nullptr || !m_variables.ReadVariables(*variables)) return false;
    const XmlElement* datatypes = FindElement("DatatypeCollection");
    return datatypes == nullptr || m_variables.ReadDatatypes(*datatypes);
}

bool IoddDocument::ReadProcessData() {
    const XmlElement* processData = FindElement("ProcessDataCollection");
    return processData != nullptr && m_processData.ReadFromXml(*processData);
}

bool IoddDocument::ReadRoleMenus() {
    m_roleMenus.clear();
    const XmlElement* roleMenuSet = FindElement(kRoleMenuSetKey);
    if (roleMenuSet == nullptr) return false;
    std::vector<RoleMenuEntry> list;
    std::array<RoleMenuEntry, kRoleMenuNames.size()> roles;
    for (const XmlElement& child : roleMenuSet->children) {
        for (size_t role = 0; role < kRoleMenuNames.size(); ++role) {
            if (child.name != kRoleMenuNames[role]) continue;
            roles[role].kind = static_cast<int32_t>(role);
            if (child.HasAttribute("menuId")) roles[role].menuId = child.GetAttribute("menuId").second;
            // The list keeps document order, so a role is told by kind, not by its position.
            list.push_back(roles[role]);
        }
    }
    m_roleMenus[kRoleMenuSetKey] = std::move(list);
    return true;
}

bool IoddDocument::ReadProfileRevision() {
    const XmlElement* revision = FindElement("ProfileRevision");
    if (revision == nullptr) return false;
    m_profileRevision = revision->text;
    return true;
}

bool IoddDocument::ReadTexts() {
    const XmlElement* language = FindElement("PrimaryLanguage");
    if (language == nullptr) return false;
    // Declared here so that it outlives the call below: the element that Find answers may belong
    // to it.
    CXMLRW languageFile;
    m_texts.ReadFromXml(*language,
                        IoddTextLanguage::Find(*this, m_fileInfo.filePath, m_textLanguage, languageFile));
    return true;
}

// Before a load the language is only kept for Load to use; afterwards the texts are read again at
// once, and the other collections stay as they are.
void IoddDocument::SetTextLanguage(const std::string& language) {
    m_textLanguage = language;
    if (m_loaded) ReadTexts();
}

// Reads the ids straight from the element tree, independent of the collections that Load fills.
// Both attributes must be present and numeric. The outputs are written as each is found, so after
// false one of them may already have changed.
bool IoddDocument::ReadDeviceIds(uint16_t& vendorId, uint32_t& deviceId) {
    const XmlElement* identity = FindElement("DeviceIdentity");
    if (identity == nullptr) return false;
    bool vendorSeen = false;
    bool deviceSeen = false;
    for (const auto& [name, value] : identity->attributes) {
        if (name != "deviceId" && name != "vendorId") continue;
        int64_t number = 0;
        if (name == "deviceId") DebugTrace("deviceId %s\r\n", value.c_str());
        if (!ParseWholeNumberText(value, number)) {
            DebugTrace("IoddDocument::ReadDeviceIds(%d) %s is not a number: %s\r\n", __LINE__, name.c_str(),
                       value.c_str());
            return false;
        }
        if (name == "deviceId") {
            deviceId = static_cast<uint32_t>(static_cast<uint64_t>(number));
            deviceSeen = true;
        } else {
            vendorId = static_cast<uint16_t>(static_cast<uint64_t>(number));
            vendorSeen = true;
        }
    }
    return vendorSeen && deviceSeen;
}

std::string IoddDocument::GetText(const std::string& textId) const {
    std::string text;
    m_texts.GetText(textId, text);
    return text;
}

bool IoddDocument::GetInfoItem(const std::string& key, IoddInfoItem& item) const {
    const auto found = m_infoItems.find(key);
    if (found == m_infoItems.end()) return false;
    item = found->second;
    return true;
}

bool IoddDocument::GetVariantInfoItem(const std::string& productId, const std::string& key,
                                      IoddInfoItem& item) const {
    const auto variant = m_variants.find(productId);
    if (variant == m_variants.end()) return false;
    const auto found = variant->second.find(key);
    if (found == variant->second.end()) return false;
    item = found->second;
    return true;
}

// Answers the path of a picture beside the document, or an empty text for a refused name. The name
// comes from the XML, so it is checked before it joins the path.
std::string IoddDocument::PicturePath(const std::string& name) const {
    if (!IsPlainFileName(name)) {
        DebugTrace("IoddDocument::PicturePath(%d) picture name refused: %s\r\n", __LINE__, name.c_str());
        return {};
    }
    return m_folder + "/" + name;
}

std::string IoddDocument::GetVendorLogoPath() const {
    const auto logo = m_infoItems.find("VendorLogo");
    return logo == m_infoItems.end() ? std::string() : PicturePath(logo->second.value.text);
}

std::string IoddDocument::GetDeviceSymbolPath(const std::string& productId) const {
    IoddInfoItem symbol;
    if (productId.empty() || !GetVariantInfoItem(productId, "deviceSymbol", symbol)) return {};
    return PicturePath(symbol.value.text);
}

// Looks only at connections filed under the product; the default connection isn't consulted,
// unlike in GetConnections.
std::string IoddDocument::GetConnectionSymbolPath(const std::string& productId) const {
    const auto connection = m_connections.find(productId);
    return connection == m_connections.end() ? std::string()
                                             : PicturePath(connection->second.connectionSymbol);
}

IoddConnection IoddDocument::GetConnections(const std::string& productId) const {
    const auto connection = m_connections.find(productId);
    return connection == m_connections.end() ? m_defaultConnection : connection->second;
}

std::vector<RoleMenuEntry> IoddDocument::GetRoleMenus(const std::string& key) const {
    const auto found = m_roleMenus.find(key);
    return found == m_roleMenus.end() ? std::vector<RoleMenuEntry>() : found->second;
}

bool IoddDocument::DecodeVariableToPlainText(const std::string& variableId, const std::string& subindex,
                                             const uint8_t* bytes, uint8_t byteCount,
                                             std::string& valueText) const {
    return m_variables.DecodeToPlainText(variableId, subindex, bytes, byteCount, valueText);
}

// When valueIsTextId is set, valueText holds a text id that the caller still has to pass to
// GetText.
bool IoddDocument::DecodeVariableToText(const std::string& variableId, const std::string& subindex,
                                        const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                        bool& valueIsTextId) const {
    return m_variables.DecodeToText(variableId, subindex, bytes, byteCount, valueText, valueIsTextId);
}

bool IoddDocument::EncodeVariableValue(const std::string& variableId, const std::string& subindex,
                                       const std::string& valueText, std::span<uint8_t> buffer,
                                       uint8_t& byteCount) const {
    return m_variables.EncodeFromText(variableId, subindex, valueText, buffer, byteCount);
}

bool IoddDocument::GetVariableDatatype(const std::string& variableId,
                                       const DatatypeManager*& datatype) const {
    return m_variables.GetVariableDatatype(variableId, datatype);
}

bool IoddDocument::GetVariableSize(const std::string& variableId, const std::string& subindex,
                                   IsduItemInfo& info) const {
    return subindex.empty() ? m_variables.GetSize(variableId, info)
                            : m_variables.GetSubindexSize(variableId, subindex, info);
}

bool IoddDocument::GetVariableSubindexList(const std::string& variableId,
                                           std::vector<std::string>& subindexes) const {
    return m_variables.GetSubindexList(variableId, subindexes);
}

bool IoddDocument::GetVariableAccessRights(const std::string& variableId, const std::string& subindex,
                                           std::string& text) const {
    return m_variables.GetAccessRights(variableId, subindex, text);
}

bool IoddDocument::GetVariableTypeCode(const std::string& variableId, IoddTypeCode& typeCode) const {
    return m_variables.GetTypeCode(variableId, typeCode);
}

bool IoddDocument::GetStandardVariableIds(std::vector<std::string>& ids) const {
    return m_variables.GetStandardVariableIds(ids);
}

bool IoddDocument::GetVariableSingleValues(const std::string& variableId, const std::string& subindex,
                                           int32_t& inputKind, SingleValueMap& values) const {
    if (!m_variables.GetSingleValues(variableId, subindex, values)) return false;
    // Kind 1 tells that there is a list of values to choose from, 2 that there is none.
    inputKind = values.empty() ? 2 : 1;
    return true;
}

bool IoddDocument::GetVariableValueType(const std::string& variableId, const std::string& subindex,
                                        const DatatypeT*& valueType) const {
    return m_variables.GetValueType(variableId, subindex, valueType);
}

// Cuts one record item out of the record's bytes and right-aligns it in a container of the item's
// own size. Two sizes take part: size places the item in the record, with byteLength spanning the
// record, and own gives the length of the result. An empty subindex or an item that isn't a
// sub-element is refused.
bool IoddDocument::CutRecordItem(const std::string& variableId, const std::string& subindex,
                                 const uint8_t* record, uint8_t length, std::vector<uint8_t>& item) const {
    IsduItemInfo size;
    const DatatypeT* valueType = nullptr;
    IsduItemInfo own;
    std::string refDatatypeId;
    bool isRef = false;
    if (subindex.empty() || !GetVariableSize(variableId, subindex, size) || size.isSubElement == 0 ||
        !GetVariableValueType(variableId, subindex, valueType) || valueType == nullptr ||
        !valueType->GetSize(own, refDatatypeId, isRef) || own.byteLength == 0)
        return false;
    // Stays zero, with true answered, when record is null or the item reaches past the record.
    item.assign(own.byteLength, 0);
    const size_t itemBits = std::min<size_t>(size.bitLength, size_t{own.byteLength} * 8);
    const size_t recordBits = size_t{size.byteLength} * 8;
    // bitOffset counts from the least significant bit, CopyBitField from the first bit: 12 bits at
    // offset 8 of a 4-byte record start at 32 - 8 - 12 = 12 and go to 16 - 12 = 4 in 2 bytes. The
    // fit test comes first because the unsigned subtraction would wrap.
    if (record != nullptr && size.bitOffset + itemBits <= recordBits)
        DatatypeT::CopyBitField(item.data(), item.size() * 8, item.size() * 8 - itemBits, record, size_t{length} * 8,
                                recordBits - size.bitOffset - itemBits, itemBits);
    return true;
}

// An item with its own name id answers that text. Otherwise the name of the whole variable is used
// with the subindex in brackets, as in "Limits[3]"; without that name the call fails.
bool IoddDocument::GetVariableItemName(const std::string& variableId, const std::string& subindex,
                                       std::string& text) const {
    std::string textId;
    if (m_variables.GetItemNameTextId(variableId, subindex, textId)) return m_texts.GetText(textId, text);
    std::string name;
    if (!m_variables.GetItemNameTextId(variableId, "0", textId) || !m_texts.GetText(textId, name))
        return false;
    text = name + "[" + subindex + "]";
    return true;
}

bool IoddDocument::GetProcessDataTable(std::map<std::string, const IoddCondition*>& conditions) const {
    return m_processData.GetConditionTable(conditions);
}

bool IoddDocument::GetProcessDataName(const std::string& processDataId, bool input, std::string& text) const {
    std::string textId;
    if (!m_processData.GetPartNameTextId(processDataId, input, textId)) return false;
    // The look-up's result is ignored: true means that a name id exists, not that a text was
    // found.
    m_texts.GetText(textId, text);
    return true;
}

bool IoddDocument::GetProcessDataItemName(const std::string& processDataId, const std::string& subindex,
                                          bool input, std::string& text) const {
    // Process data of a simple type has no items: its one value goes by the part's name.
    std::vector<std::string> subindexes;
    if (subindex.empty() && GetProcessDataSubindexList(processDataId, input, subindexes) && subindexes.empty())
        return GetProcessDataName(processDataId, input, text);
    std::string textId;
    bool isRef = false;
    if (!m_processData.GetItemNameTextId(processDataId, subindex, input, textId, isRef)) return false;
    if (isRef) {
        // With isRef set, textId holds a datatype id instead; it is copied because textId is also
        // the output of the next call.
        const std::string datatypeId = textId;
        if (!m_variables.GetDatatypeItemNameTextId(datatypeId, subindex, textId)) return false;
    }
    m_texts.GetText(textId, text);
    return true;
}

bool IoddDocument::GetProcessDataSubindexList(const std::string& processDataId, bool input,
                                              std::vector<std::string>& subindexes) const {
    std::string datatypeId;
    bool isRef = false;
    if (!m_processData.GetSubindexList(processDataId, input, subindexes, datatypeId, isRef)) return false;
    // For a referenced datatype the process data gives only its id, so the list comes from the
    // datatype collection.
    return !isRef || m_variables.GetDatatypeSubindexList(datatypeId, subindexes);
}

bool IoddDocument::GetProcessDataRefInfo(const std::string& processDataId, const std::string& subindex,
                                         bool input, std::string& gradient, std::string& offset,
                                         std::string& unitCode, std::string& displayFormat) const {
    std::string partId;
    if (!m_processData.GetPartId(processDataId, input, partId)) partId.clear();
    return m_processDataRefs.GetDisplayInfo(partId, subindex, gradient, offset, unitCode, displayFormat);
}

// Works in three steps: m_processData turns the bytes into raw rows, AppendResolvedRows replaces
// references with decoded values, and the loop swaps text ids for texts. Rows are appended to what
// the caller passes, and the answer is true even when none are added.
bool IoddDocument::DecodeProcessData(const std::string& processDataId, bool input, const uint8_t* bytes,
                                     uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const {
    std::vector<DatatypeValueRow> partRows;
    m_processData.AppendRows(processDataId, input, bytes, byteCount, partRows);
    std::vector<DatatypeValueRow> resolved;
    AppendResolvedRows(m_processData.GetPartDatatype(processDataId, input), partRows, bytes, byteCount, true,
                       resolved);
    for (const DatatypeValueRow& row : resolved) {
        DatatypeValueRow shown;
        // In the shown row nameTextId carries the text itself, no longer an id.
        if (!row.nameTextId.empty()) shown.nameTextId = GetText(row.nameTextId);
        shown.subindexText = row.subindexText;
        shown.valueText =
            row.valueIsTextId && !row.valueText.empty() ? GetText(row.valueText) : row.valueText;
        rows.push_back(shown);
    }
    return true;
}

// Takes each row one of three ways: a finished value is passed on, an item reference is decoded by
// DecodeReferencedItem or else left out, and a reference for the whole value is expanded into the
// rows of its datatype. record is the type the rows came from, which item references need for
// their bit positions.
void IoddDocument::AppendResolvedRows(const DatatypeManager* record, const std::vector<DatatypeValueRow>& rows,
                                      const uint8_t* bytes, uint8_t byteCount, bool followWholeValue,
                                      std::vector<DatatypeValueRow>& resolved) const {
    for (DatatypeValueRow row : rows) {
        if (!row.valueIsDatatypeRef) {
            resolved.push_back(row);
        } else if (!row.subindexText.empty()) {
            if (DecodeReferencedItem(record, bytes, byteCount, row)) resolved.push_back(row);
        } else if (followWholeValue) {
            // The whole value is a collection datatype, typically a record whose items refer to
            // datatypes again; one level is followed, so a datatype that names itself ends here.
            std::vector<DatatypeValueRow> referencedRows;
            m_variables.DecodeProcessDataRows(row.valueText, bytes, byteCount, row.refBitOffset, referencedRows);
            const DatatypeManager* referenced = nullptr;
            m_variables.FindDatatype(row.valueText, referenced);
            // The rows now belong to the referenced datatype, so it takes the place of record; if
            // it is null, their item references drop out.
            AppendResolvedRows(referenced, referencedRows, bytes, byteCount, false, resolved);
        }
    }
}

// Replaces the datatype reference in row with the decoded value. The bit position comes from the
// record, the length from the referenced datatype, since the item itself only names it. The caller
// drops the row on false.
bool IoddDocument::DecodeReferencedItem(const DatatypeManager* record, const uint8_t* bytes, uint8_t byteCount,
                                        DatatypeValueRow& row) const {
    if (record == nullptr || !record->HasDatatype()) return false;
    const DatatypeT& recordType = *record->GetDatatype();
    // Copied because valueText is both the id read here and the output of the decoding below.
    const std::string datatypeId = row.valueText;
    IsduItemInfo whole;
    IsduItemInfo item;
    IsduItemInfo referenced;
    std::string refDatatypeId;
    bool isRef = false;
    if (!record->GetSize(whole, refDatatypeId, isRef) ||
        !record->GetSubindexSize(row.subindexText, item, refDatatypeId, isRef) ||
        !m_variables.GetReferencedSize(recordType, datatypeId, nullptr, referenced)) {
        return false;
    }
    // The item's bits, counted from the least significant bit of the record's whole octets, go
    // right-aligned into a value of the referenced datatype's own size.
    const size_t itemBits = referenced.bitLength;
    const size_t recordBits = size_t{whole.byteLength} * 8;
    const size_t valueBits = size_t{referenced.byteLength} * 8;
    // These checks keep the unsigned subtractions below from wrapping, and an item of no bits is
    // refused.
    if (itemBits == 0 || item.bitOffset + itemBits > recordBits || itemBits > valueBits) return false;
    std::vector<uint8_t> value(referenced.byteLength, 0);
    // For bytes 0x0A 0xBC, an item of 4 bits at offset 8 starts at 16 - 8 - 4 = 4 and goes to 8 -
    // 4 = 4, which gives 0x0A.
    if (!DatatypeT::CopyBitField(value.data(), valueBits, valueBits - itemBits, bytes, size_t{byteCount} * 8,
                                 recordBits - item.bitOffset - itemBits, itemBits)) {
        return false;
    }
    bool valueIsTextId = false;
    if (!m_variables.DecodeReferencedToText(recordType, datatypeId, row.subindexText, value.data(),
                                            referenced.byteLength, row.valueText, valueIsTextId)) {
        return false;
    }
    row.valueIsTextId = valueIsTextId;
    row.valueIsDatatypeRef = 0;
    return true;
}

// Decodes the complete process data and picks the first row with that subindex, so reading many
// items costs a decoding each; DecodeProcessData gives them all at once. Without a match text is
// emptied.
bool IoddDocument::GetProcessDataItemText(const std::string& processDataId, const std::string& subindex,
                                          bool input, const uint8_t* bytes, uint8_t byteCount,
                                          std::string& text) const {
    std::vector<DatatypeValueRow> rows;
    DecodeProcessData(processDataId, input, bytes, byteCount, rows);
    for (const DatatypeValueRow& row : rows) {
        if (row.subindexText == subindex) {
            text = row.valueText;
            return true;
        }
    }
    text.clear();
    return false;
}

// Answers the rows that a menu shows. An entry that names a variable without a subindex is
// expanded into one row per subindex; one that has a subindex, or whose variable lists none, stays
// a single row. An empty menu id gives no rows.
std::vector<MenuVariableEntry> IoddDocument::GetMenuEntries(const std::string& menuId) const {
    std::vector<MenuVariableEntry> rows;
    if (menuId.empty()) return rows;
    for (MenuVariableEntry entry : m_menus.GetEntries(menuId)) {
        // Set before the entry is copied below, so all rows expanded from it carry the flag.
        if (entry.id == "V_DirectParameters_1") entry.isduAccess = false;
        std::vector<std::string> subindexes;
        if (!entry.subindex.empty() || !GetVariableSubindexList(entry.id, subindexes) || subindexes.empty()) {
            rows.push_back(entry);
            continue;
        }
        // One row per subindex, ascending, whatever order the datatype or a standard reference's
        // restriction lists them in.
        std::stable_sort(subindexes.begin(), subindexes.end(), [](const std::string& a, const std::string& b) {
            // Compared as numbers, so "10" follows "9"; texts that aren't decimal compare equal
            // and keep their order.
            return SubindexNumber(a) < SubindexNumber(b);
        });
        for (const std::string& subindex : subindexes) {
            MenuVariableEntry row = entry;
            row.subindex = subindex;
            rows.push_back(row);
        }
    }
    return rows;
}

// Hands out pointers rather than copies, in the form LinkStandardDefinitions takes, so that one
// document can serve another as its source of standard definitions. This document must outlive any
// use of them.
bool IoddDocument::GetVariableCollections(const VariableCollection*& variables,
                                          const DatatypeMap*& datatypes) const {
    variables = m_variables.GetOwnVariables();
    datatypes = m_variables.GetDatatypeMap();
    return true;
}

// Links variables, datatypes and texts from outside this document. DiscardContent keeps the text
// link, so it needn't be set again after each load.
bool IoddDocument::LinkStandardDefinitions(const VariableCollection* variables, const DatatypeMap* datatypes,
                                           const TextCollection* texts) {
    m_variables.LinkStandardVariables(variables);
    m_variables.LinkStandardDatatypes(datatypes);
    m_texts.SetLinked(texts);
    return true;
}
