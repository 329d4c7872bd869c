#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "iodd/xml/CXMLRW.h"
#include "iodd/IoddConnection.h"
#include "iodd/IoddFileInfo.h"
#include "iodd/IoddInfoItem.h"
#include "iodd/menus/IoddMenuTable.h"
#include "iodd/variables/IoddVariableAccess.h"
#include "iodd/menus/MenuVariableEntry.h"
#include "iodd/processdata/ProcessDataCollection.h"
#include "iodd/processdata/ProcessDataRefCollection.h"
#include "iodd/menus/RoleMenuEntry.h"
#include "iodd/xml/TextCollection.h"

// One loaded IODD file (a device description or the standard definitions of one IODD version):
// identity, variants, connections, variables and datatypes, process data, menus and texts. The IO-Link
// windows ask it and never read XML. A device document is linked to the standard-definitions
// document of its version before its file is loaded; the standard document must outlive it.
class IoddDocument : public CXMLRW {
public:
    IoddDocument() = default;
    IoddDocument(const IoddDocument&) = delete;
    IoddDocument& operator=(const IoddDocument&) = delete;

    // True when the file parsed and has a "DocumentInfo". A file that does not parse leaves the
    // earlier content; the links to standard definitions always stay.
    bool Load(std::string filePath);
    bool IsLoaded() const { return m_loaded; }
    // The ids of "DeviceIdentity"; true only when both are whole numbers.
    bool ReadDeviceIds(uint16_t& vendorId, uint32_t& deviceId);
    bool ReadDocumentInfo();
    bool ReadProfileRevision();
    // The language (a primary subtag such as "zh") whose texts take the place of the primary
    // language's where the file has them (in its own text collection or its language file); a
    // loaded document reads its texts again at once. Empty: the primary language alone.
    void SetTextLanguage(const std::string& language);

    // Texts, identity and files. Picture paths join the file's folder and the name the file gives,
    // which must be one plain file name; any other name gives the empty path.
    std::string GetText(const std::string& textId) const;
    bool GetInfoItem(const std::string& key, IoddInfoItem& item) const;
    bool GetVariantInfoItem(const std::string& productId, const std::string& key, IoddInfoItem& item) const;
    IoddFileInfo GetFilePath() const { return m_fileInfo; }
    std::string GetVendorLogoPath() const;
    std::string GetDeviceSymbolPath(const std::string& productId) const;
    std::string GetConnectionSymbolPath(const std::string& productId) const;
    // The product's connection, else the one that names no product.
    IoddConnection GetConnections(const std::string& productId) const;
    std::vector<RoleMenuEntry> GetRoleMenus(const std::string& key) const;
    const std::string& GetProfileRevision() const { return m_profileRevision; }
    const std::string& GetFolder() const { return m_folder; }

    // Variables, answered through the standard definitions first; false while never linked.
    bool DecodeVariableToPlainText(const std::string& variableId, const std::string& subindex,
                                   const uint8_t* bytes, uint8_t byteCount, std::string& valueText) const;
    bool DecodeVariableToText(const std::string& variableId, const std::string& subindex,
                              const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                              bool& valueIsTextId) const;
    bool EncodeVariableValue(const std::string& variableId, const std::string& subindex,
                             const std::string& valueText, std::span<uint8_t> buffer,
                             uint8_t& byteCount) const;
    bool GetVariableDatatype(const std::string& variableId, const DatatypeManager*& datatype) const;
    bool GetVariableSize(const std::string& variableId, const std::string& subindex,
                         IsduItemInfo& info) const;
    bool GetVariableSubindexList(const std::string& variableId, std::vector<std::string>& subindexes) const;
    bool GetVariableAccessRights(const std::string& variableId, const std::string& subindex,
                                 std::string& text) const;
    bool GetVariableTypeCode(const std::string& variableId, IoddTypeCode& typeCode) const;
    bool GetStandardVariableIds(std::vector<std::string>& ids) const;
    // inputKind 1: choose from the values; 2: free entry (no values).
    bool GetVariableSingleValues(const std::string& variableId, const std::string& subindex,
                                 int32_t& inputKind, SingleValueMap& values) const;
    // The datatype of the value that variable and subindex address; it belongs to the document (or
    // its standard definitions) and lives as long as its content.
    bool GetVariableValueType(const std::string& variableId, const std::string& subindex,
                              const DatatypeT*& valueType) const;
    // The item of a record the device sends only whole: its own bits of the whole record's bytes,
    // right-aligned in a value of the item's own datatype size (an integer's 1, 2, 4 or 8 octets),
    // as the item's datatype decodes it. An item outside the bytes given stays zero. False when
    // the subindex names no item of a record sent whole.
    bool CutRecordItem(const std::string& variableId, const std::string& subindex, const uint8_t* record,
                       uint8_t length, std::vector<uint8_t>& item) const;
    // The item's name text, or the variable's name followed by "[subindex]".
    bool GetVariableItemName(const std::string& variableId, const std::string& subindex,
                             std::string& text) const;

    // Process data; input true selects a ProcessData entry's input part.
    bool GetProcessDataTable(std::map<std::string, const IoddCondition*>& conditions) const;
    bool GetProcessDataName(const std::string& processDataId, bool input, std::string& text) const;
    bool GetProcessDataItemName(const std::string& processDataId, const std::string& subindex, bool input,
                                std::string& text) const;
    bool GetProcessDataSubindexList(const std::string& processDataId, bool input,
                                    std::vector<std::string>& subindexes) const;
    bool GetProcessDataRefInfo(const std::string& processDataId, const std::string& subindex, bool input,
                               std::string& gradient, std::string& offset, std::string& unitCode,
                               std::string& displayFormat) const;
    // Rows with display texts (names and values looked up); always true.
    bool DecodeProcessData(const std::string& processDataId, bool input, const uint8_t* bytes,
                           uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const;
    bool GetProcessDataItemText(const std::string& processDataId, const std::string& subindex, bool input,
                                const uint8_t* bytes, uint8_t byteCount, std::string& text) const;

    // The menu's rows: menu references resolved and each whole variable expanded into one row per
    // subindex.
    std::vector<MenuVariableEntry> GetMenuEntries(const std::string& menuId) const;

    // Linking: a standard-definitions document hands out its collections, a device document takes
    // them. A later link replaces an earlier one.
    bool GetVariableCollections(const VariableCollection*& variables, const DatatypeMap*& datatypes) const;
    const TextCollection* GetTextCollection() const { return &m_texts; }
    bool LinkStandardDefinitions(const VariableCollection* variables, const DatatypeMap* datatypes,
                                 const TextCollection* texts);

    // What the device pages show, in this order: identity and variant keys, then the captions of
    // the file's path, version and release date.
    static constexpr std::array<const char*, 10> kIdentificationKeys{
        "deviceId",     "vendorId",   "vendorName", "VendorText", "VendorUrl",
        "DeviceFamily", "DeviceName", "productId",  "Name",       "Description"};
    static constexpr std::array<const char*, 3> kIoddFileKeys{"IODD", "Revision", "Date"};
    static constexpr const char* kRoleMenuSetKey = "SpecialistRoleMenuSet";

private:
    void DiscardContent();
    bool ReadDeviceIdentity();
    void ReadDeviceVariants();
    bool ReadPhysicalLayer();
    static bool ReadWire(const XmlElement& element, IoddWire& wire);
    bool ReadVariablesAndDatatypes();
    bool ReadProcessData();
    bool ReadRoleMenus();
    bool ReadTexts();
    // Rows that name a datatype are replaced by what that datatype decodes: an item's row by its
    // own bits of the record, a whole value's row (when followed) by the rows of its datatype.
    void AppendResolvedRows(const DatatypeManager* record, const std::vector<DatatypeValueRow>& rows,
                            const uint8_t* bytes, uint8_t byteCount, bool followWholeValue,
                            std::vector<DatatypeValueRow>& resolved) const;
    // A record item whose datatype is a DatatypeRef: its own bits of the record decoded by the
    // referenced datatype, under the item's name and subindex.
    bool DecodeReferencedItem(const DatatypeManager* record, const uint8_t* bytes, uint8_t byteCount,
                              DatatypeValueRow& row) const;
    static void SetInfoValue(IoddInfoItem& item, const XmlAttributePair& attribute);
    // folder + "/" + name for a plain file name; empty for a name that could leave the folder.
    std::string PicturePath(const std::string& name) const;

    std::map<std::string, IoddInfoItem> m_infoItems;
    bool m_loaded = false;
    std::map<std::string, std::map<std::string, IoddInfoItem>> m_variants;
    IoddFileInfo m_fileInfo;
    std::map<std::string, std::vector<RoleMenuEntry>> m_roleMenus;
    IoddMenuTable m_menus;
    ProcessDataRefCollection m_processDataRefs;
    std::map<std::string, IoddConnection> m_connections;
    IoddConnection m_defaultConnection;
    IoddVariableAccess m_variables;
    ProcessDataCollection m_processData;
    TextCollection m_texts;
    std::string m_folder;
    std::string m_profileRevision;
    std::string m_textLanguage;
};
