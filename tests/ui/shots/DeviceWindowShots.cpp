/*
 * Registers a picture of each tab of the IO-Link device window for several device description
 * files. For a shot, ShotStation loads the file and its standard definitions, the window is wired
 * to the station and builds its pages, and made-up replies fill the variables of the specialist
 * menus. The wanted tab is then selected, shown and captured, on the parameter tab with an editor
 * open.
 */
#include <QApplication>
#include <QTest>
#include <memory>

#include "iodd/IoddDocument.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CShotRegistry.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/CPlainDialog.h"

namespace {

constexpr uint8_t kUnit = 1;
constexpr uint32_t kUnitWord = 0xD3000D05;
constexpr int kParameterTab = 3;

// The name becomes part of the shot's name; the path is relative to the shared iodd folder and
// also tells the version.
struct DeviceFile {
    const char* name;
    const char* path;
};

constexpr DeviceFile kFiles[] = {
    {"example09", "community-examples/IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml"},
    {"iolink_hub", "devices/Balluff-BNI_IOL-727-S51-P012-20220211-IODD1.1.xml"},
    {"module_4di4dq", "devices/Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml"},
};

// The kit's IO-Link master with the device file on port 0, linked to the program's standard
// definitions of its version.
class ShotStation {
public:
    explicit ShotStation(const DeviceFile& file) {
        hub.LoadStation("iolink");
        // The version is read from the file name: a path with IODD1.0.1 gets the 1.0.1 definitions
        // and one with IODD1.1 gets the 1.1 ones.
        const bool old = std::string(file.path).find("IODD1.0") != std::string::npos;
        standard.Load(std::string(KSV_SOURCE_DIR) + (old ? "/res/IODD-StandardDefinitions1.0.1.xml"
                                                        : "/res/IODD-StandardDefinitions1.1.xml"));
        // Every slot gets a document, so none of the pointers is null, but only the first document
        // is loaded with a device.
        for (auto& document : documents) document = std::make_unique<IoddDocument>();
        for (size_t i = 0; i < documents.size(); ++i) pointers[i] = documents[i].get();
        const VariableCollection* variables = nullptr;
        const DatatypeMap* datatypes = nullptr;
        standard.GetVariableCollections(variables, datatypes);
        // The link comes before the load, so that references to standard variables and types can
        // be resolved while the file is read.
        documents[0]->LinkStandardDefinitions(variables, datatypes, standard.GetTextCollection());
        documents[0]->Load(std::string(KSV_SHARED_DIR) + "/iodd/" + file.path);
    }
    // A read reply for every variable of the menu: bytes counting up from 1.
    void HoldValues(const std::string& menuId) {
        for (const MenuVariableEntry& entry : documents[0]->GetMenuEntries(menuId)) {
            IsduItemInfo info;
            // Entries without a known size, or with a length of zero, get no reply.
            if (!documents[0]->GetVariableSize(entry.id, std::string(), info) || info.byteLength == 0) continue;
            std::vector<uint8_t> bytes(info.byteLength);
            // The bytes are the characters 1 to 9, starting over after 9, so an 11-byte text reads
            // 12345678912 and stays printable.
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x31 + i % 9);
            DeliverIsduReply(hub, kUnit, IsduReplyMail(0, 2, 0, 0, bytes), info.index, 0);
        }
    }

    CFakeHub hub;
    // Declared before the documents and so destroyed after them, because the first document is
    // linked to its collections.
    IoddDocument standard;
    std::array<std::unique_ptr<IoddDocument>, 8> documents;
    std::array<IoddDocument*, 8> pointers{};
};

// Opens the editor of the first writable row the page shows.
void OpenOneEditor(CIoddDeviceList& page) {
    IoddDeviceCnfListClass* list = page.List();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const QString rights = list->GetCellText(row, 1);
        if ((rights != QStringLiteral("rw") && rights != QStringLiteral("wo")) || list->RowInfo(row)->byButtonRow)
            continue;
        // A click need not open an editor, so the loop goes on to the next writable row until the
        // page reports one being edited.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(row, 3).center());
        if (page.EditRow() != -1) return;
    }
}

void ShowDeviceWindow(const DeviceFile& file, int tab, const ShotSample::Capture& capture) {
    // The station comes first so that it outlives the window, which works with its hub and
    // document pointers.
    ShotStation station(file);
    CPlainDialog owner;
    CDeviceDlg window(nullptr);
    window.CreateWindow(nullptr);
    window.SetDataInterface(&station.hub);
    window.SetUnitPort(kUnitWord, kUnit, 0);
    window.SetOwners(&owner, &owner);
    window.SetIoddDocuments(station.pointers.data());
    window.BuildPages();
    window.NotifyState(0, 1);
    for (const RoleMenuEntry& role : station.documents[0]->GetRoleMenus("SpecialistRoleMenuSet"))
        station.HoldValues(role.menuId);
    // A device may yield fewer tabs than there are names; such a shot ends without a picture.
    if (tab >= window.TabCtrl()->GetItemCount()) return;
    window.TabCtrl()->SetCurSel(tab);
    window.ShowSelectedPage();
    window.Window()->show();
    QApplication::processEvents();
    window.Page(tab)->UpdateView();
    if (tab == kParameterTab) OpenOneEditor(window.MenuPage(1));
    QApplication::processEvents();
    capture(*window.Window());
    window.Window()->hide();
}

const char* const kTabNames[] = {"common", "processdata", "identification", "parameter", "observation", "diagnosis"};

// The constructor registers one shot per file and tab, such as device_example09_common. The
// callback runs later and refers to the file by reference, which works because kFiles lives as
// long as the program; the tab number is copied, as the loop variable is gone by then.
struct DeviceShots {
    DeviceShots() {
        for (const DeviceFile& file : kFiles)
            for (int tab = 0; tab < 6; ++tab)
                ShotRegistration(std::string("device_") + file.name + "_" + kTabNames[tab],
                                 [&file, tab](CFakeHub&, const ShotSample::Capture& capture) {
                                     ShowDeviceWindow(file, tab, capture);
                                 });
    }
};

const DeviceShots kDeviceShots;

}  // namespace
