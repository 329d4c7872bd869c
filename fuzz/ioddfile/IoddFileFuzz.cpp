// libFuzzer target: arbitrary bytes loaded as an IODD device file, linked to the standard
// definitions of its version, and then every question the windows ask of a device: identity,
// every variable and subindex (sizes, names, single values, decoding and encoding), every menu,
// every process-data entry (names, references, decoding). The standard definitions are loaded
// once; the input goes through a memory file, so no disk is written.
// Built and run by hand with scripts/fuzz-run.sh ioddfile, not by the test build.
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "iodd/IoddDocument.h"
#include "iodd/menus/IoddCondition.h"
#include "iodd/variables/VariableCollection.h"

namespace {

// What a device's bytes may look like: a full buffer and a short one.
const std::array<std::vector<uint8_t>, 2> kSamples = {std::vector<uint8_t>(255, 0xA5), std::vector<uint8_t>(2, 0x5A)};

// Gives the loader, which takes a path, a file held in memory. The one instance is static and
// reused for every input, so its descriptor stays open until the process ends.
class MemoryFile {
public:
    // On failure memfd_create returns -1, which Hold turns into false.
    MemoryFile() : m_fd(::memfd_create("iodd", 0)) {}
    // With descriptor 5 this is "/proc/self/fd/5". Opening it makes a new file description that
    // reads from offset 0.
    std::string Path() const { return "/proc/self/fd/" + std::to_string(m_fd); }
    // Replaces the whole content. Without the truncation a 20-byte input after a 500-byte one
    // would leave 480 old bytes behind it. A short write counts as failure; an empty input
    // succeeds and leaves an empty file.
    bool Hold(const uint8_t* data, size_t size) const {
        if (m_fd < 0 || ::ftruncate(m_fd, 0) != 0) return false;
        return ::pwrite(m_fd, data, size, 0) == static_cast<ssize_t>(size);
    }

private:
    int m_fd;
};

// Results are dropped on purpose here and in the other Ask functions: a run looks for crashes, not
// for right answers.
void AskVariable(const IoddDocument& device, const std::string& id) {
    // Subindexes a device need not define: none at all, 256 as one more than eight bits hold, and
    // a text that is no number.
    std::vector<std::string> subindexes{"", "0", "1", "256", "x"};
    device.GetVariableSubindexList(id, subindexes);
    for (const std::string& subindex : subindexes) {
        IsduItemInfo info;
        device.GetVariableSize(id, subindex, info);
        std::string text;
        device.GetVariableAccessRights(id, subindex, text);
        device.GetVariableItemName(id, subindex, text);
        int32_t inputKind = 0;
        SingleValueMap values;
        device.GetVariableSingleValues(id, subindex, inputKind, values);
        for (const std::vector<uint8_t>& sample : kSamples) {
            // The count is eight bits wide, so 255 bytes is the longest sample that passes this
            // cast unchanged.
            const auto count = static_cast<uint8_t>(sample.size());
            device.DecodeVariableToPlainText(id, subindex, sample.data(), count, text);
            bool isTextId = false;
            device.DecodeVariableToText(id, subindex, sample.data(), count, text, isTextId);
            std::vector<uint8_t> encoded(232);
            uint8_t written = 0;
            // Encodes whatever text the decoding calls left, so decoder output is fed back as
            // input, into a buffer made anew for each sample.
            device.EncodeVariableValue(id, subindex, text, encoded, written);
        }
    }
    const DatatypeManager* datatype = nullptr;
    device.GetVariableDatatype(id, datatype);
    IoddTypeCode typeCode{};
    device.GetVariableTypeCode(id, typeCode);
}

// Each id is asked for both directions, whether or not the device defines both. The conditions in
// the table are not evaluated here.
void AskProcessData(const IoddDocument& device) {
    std::map<std::string, const IoddCondition*> table;
    device.GetProcessDataTable(table);
    for (const auto& [id, condition] : table) {
        for (const bool input : {true, false}) {
            std::string text;
            device.GetProcessDataName(id, input, text);
            std::vector<std::string> subindexes{"", "999"};
            device.GetProcessDataSubindexList(id, input, subindexes);
            for (const std::vector<uint8_t>& sample : kSamples) {
                const auto count = static_cast<uint8_t>(sample.size());
                std::vector<DatatypeValueRow> rows;
                device.DecodeProcessData(id, input, sample.data(), count, rows);
                for (const std::string& subindex : subindexes) {
                    device.GetProcessDataItemName(id, subindex, input, text);
                    std::string gradient, offset, unitCode, displayFormat;
                    device.GetProcessDataRefInfo(id, subindex, input, gradient, offset, unitCode, displayFormat);
                    device.GetProcessDataItemText(id, subindex, input, sample.data(), count, text);
                }
            }
        }
    }
}

// Walks the whole parsed tree, going on below a matching element too, so nested matches are found.
// The set keeps a repeated id once. Recursion goes as deep as the elements are nested.
void CollectIds(const XmlElement& element, const char* name, std::set<std::string>& ids) {
    if (element.name == name && element.HasAttribute("id")) ids.insert(element.GetAttribute("id").second);
    for (const XmlElement& child : element.children) CollectIds(child, name, ids);
}

// Menu ids come from the Menu elements and from the role menus, since a role may name a menu that
// has no element of its own.
void AskMenus(const IoddDocument& device) {
    std::set<std::string> menuIds;
    CollectIds(device.GetRoot(), "Menu", menuIds);
    for (const RoleMenuEntry& role : device.GetRoleMenus(IoddDocument::kRoleMenuSetKey)) menuIds.insert(role.menuId);
    for (const std::string& menuId : menuIds) {
        for (const MenuVariableEntry& row : device.GetMenuEntries(menuId)) {
            device.GetText(row.buttonTextId);
            std::string variableId;
            // A row may have no condition. One that names its variable is tested against that same
            // variable with the value "1".
            if (row.condition != nullptr && row.condition->GetVariableId(variableId)) row.condition->Matches(variableId, "1");
        }
    }
}

void AskIdentity(IoddDocument& device) {
    uint16_t vendorId = 0;
    uint32_t deviceId = 0;
    device.ReadDeviceIds(vendorId, deviceId);
    IoddInfoItem item;
    for (const char* key : IoddDocument::kIdentificationKeys) {
        if (device.GetInfoItem(key, item)) device.GetText(item.value.text);
    }
    // The empty id and "x" put the symbol and connection lookups to work even when the file has no
    // DeviceVariant.
    std::set<std::string> productIds{"", "x"};
    CollectIds(device.GetRoot(), "DeviceVariant", productIds);
    device.GetVendorLogoPath();
    for (const std::string& productId : productIds) {
        device.GetDeviceSymbolPath(productId);
        device.GetConnectionSymbolPath(productId);
        device.GetConnections(productId);
    }
}

// Both documents are loaded at the first call, whichever is asked for, and live until the process
// ends, so pointers taken from them outlive every device. The paths are relative to the working
// directory.
const IoddDocument& Standard(bool version10) {
    static const auto load = [](const char* path) {
        auto standard = std::make_unique<IoddDocument>();
        standard->Load(path);
        return standard;
    };
    static const std::unique_ptr<IoddDocument> standard10 = load("res/IODD-StandardDefinitions1.0.1.xml");
    static const std::unique_ptr<IoddDocument> standard11 = load("res/IODD-StandardDefinitions1.1.xml");
    return version10 ? *standard10 : *standard11;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MemoryFile file;
    if (!file.Hold(data, size)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Searches the raw bytes, before any parsing. A revision such as 1.0.1 matches by its
    // beginning; any other, or none, gets the 1.1 definitions.
    const IoddDocument& standard = Standard(text.find("<ProfileRevision>1.0") != std::string::npos);
    const VariableCollection* variables = nullptr;
    const DatatypeMap* datatypes = nullptr;
    standard.GetVariableCollections(variables, datatypes);

    // A new device for each input, so nothing of one file carries over to the next; only the
    // linked standard definitions are shared.
    IoddDocument device;
    device.LinkStandardDefinitions(variables, datatypes, standard.GetTextCollection());
    // The outcome is not looked at, so the questions are also put to a device whose file was
    // refused.
    device.Load(file.Path());
    std::set<std::string> variableIds{""};
    const VariableCollection* own = nullptr;
    // The datatypes pointer is reused as an output here; the standard's value has already been
    // handed to the link step.
    device.GetVariableCollections(own, datatypes);
    if (own != nullptr) {
        for (const auto& [id, variable] : own->GetVariables()) variableIds.insert(id);
    }
    std::vector<std::string> standardIds;
    device.GetStandardVariableIds(standardIds);
    // An id found both in the device's own collection and in the standard list is asked about
    // once.
    variableIds.insert(standardIds.begin(), standardIds.end());
    for (const std::string& id : variableIds) AskVariable(device, id);
    AskProcessData(device);
    AskMenus(device);
    AskIdentity(device);
    return 0;
}
