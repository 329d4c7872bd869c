#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/RequestOutcome.h"
#include "iodd/store/ReadWriteIoddMapFile.h"
#include "ui/iolink/base/CIolinkDlgTmpTab.h"

class CListCtrl_Base;
struct RefusedIoddFile;
struct UnknownDatatypeFile;
class CProgDlg;
class DeviceWindowIF;
class IolinkDevicePortsList;

// The device registration and scan page of an IO-Link master's sub-window. It copies the files
// of a chosen folder into the IODD store; scans the master's ports (the master re-reads them,
// then each port's IODD is found by its vendor and device ids, loaded into the port's document
// with the standard definitions of its profile revision, and its standard parameters are
// registered with the hub); lists the ports with the identification of the selected port's
// device; and opens the device window of a port.
class IolinkDeviceSubDlg : public CIolinkDlgTmpTab {
public:
    static constexpr int kTemplateId = 208;
    enum ControlId {
        kDetailsList = 1003,
        kPortList = 1014,
        kLoadButton = 1019,
        kScanButton = 1020,
        kSettingsButton = 1021,
        kDetailsCaption = 1036,
    };
    static constexpr int kStepTimer = 100;
    static constexpr int kDetailRows = 10;

    explicit IolinkDeviceSubDlg(CTmplDlg* parent);
    ~IolinkDeviceSubDlg() override;

    void SetDeviceWindows(DeviceWindowIF* const* windows, int count);
    // Profile revision text ("1.0", "1.1") -> its standard-definitions document (not owned).
    void SetStandardDefinitions(const std::map<std::string, IoddDocument*>& documents);

    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;

    IolinkDevicePortsList* PortList() const;
    CListCtrl_Base* DetailsList() const;
    CProgDlg& Progress() { return *m_pProgress; }
    int SelectedPort() const { return m_nSelectedPort; }

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;

private:
    void BuildControls();
    void ImportIoddFiles();
    // The box's list of the files a load did not copy, each with the reason.
    static QString RefusedFilesText(const std::vector<RefusedIoddFile>& files);
    // The file's variables whose datatype the program does not know, one a line.
    static QString UnknownDatatypesText(const UnknownDatatypeFile& file);
    // The list of the files the store skips that this page has not named yet; empty when none.
    QString NewlySkippedStoreFilesText();
    void ScanDevices();
    // A wait of the scan in the progress dialog; false when the communication failed.
    bool RunProgress();
    bool SendScanRequest();
    // A box: the scan was not sent, for the reason the text id names.
    void TellScanNotSent(unsigned reason);
    // A box when the scan mail's reply could not be read just before the link ended.
    void TellScanLeftWithTheLink();
    // Ends the first wait once the master's settings were read after the scan mail.
    void AwaitScanSettings();
    void ScanPortStep();
    // The text what, "Target port", the ports and the hint, on the lines of the scan's warning.
    static QString PortsText(unsigned what, const std::vector<uint8_t>& ports, unsigned hint);
    // One warning naming the ports without a registered file and the ports left unidentified.
    void ReportPortsNotLoaded();
    void RebuildDeviceWindows();
    bool ReadDeviceIds(uint8_t port, uint16_t& vendorId, uint32_t& deviceId);
    bool ReadDeviceIdsAndLoadIodd(uint8_t port);
    void LinkStandardDefinitionsForPort(uint8_t port, const std::string& path);
    // The file's ProfileRevision as "%1.1f"; empty when it has none.
    static std::string ReadProfileRevision(const std::string& path);
    bool RegisterDeviceParameters(uint8_t port);
    void RegisterVariable(uint8_t port, const std::string& variableId, IsduItemInfo& info);
    void RequestVendorAndProductNames();
    // The port list's columns by heading: mode, vendor, device, input size, output size.
    using PortColumnIndexes = std::array<uint8_t, 5>;
    // Everything a port's row is made of; a refresh writes a row only when they changed.
    struct PortRowInputs {
        uint32_t unitIdWord = 0;
        uint16_t language = 0;
        PortColumnIndexes columns{};
        uint16_t mode = 0;
        uint16_t inputSize = 0;
        uint16_t outputSize = 0;
        bool talks = false;
        bool ioddAvailable = false;
        bool documentLoaded = false;
        uint64_t isduChanges = 0;
        bool operator==(const PortRowInputs&) const = default;
    };
    // Everything the selected port's details are made of.
    struct DetailsInputs {
        int port = 0;
        uint16_t language = 0;
        const IoddDocument* document = nullptr;
        bool loaded = false;
        uint64_t isduChanges = 0;
        bool operator==(const DetailsInputs&) const = default;
    };
    uint64_t IsduChangeCount(uint8_t port);
    PortRowInputs CurrentPortRowInputs(uint8_t port, const PortColumnIndexes& columns);
    void FillPortList();
    void FillPortRow(uint8_t port, const PortRowInputs& inputs);
    // Asks a device for its product name once while its row shows none.
    void AskMissingProductName(uint8_t port);
    void FillPortDetails();
    // The next refresh writes every row whatever its inputs: after a scan reloaded a port's
    // document, or the documents took another language.
    void ForgetShownRows();
    // The port's settings hold a device's ids (an empty IO-Link port holds zeros).
    bool HasDevice(uint8_t port);
    bool IsEmptyPort(uint8_t port);
    bool IsPortIoddAvailable(uint8_t port);
    bool AnyPortIoddAvailable();
    void OnPortClicked(int row);
    void ShowDeviceWindow();
    // Sets a cell only when its text changed.
    static void SetCell(CListCtrl_Base* list, int row, int column, const QString& text);
    void SetColumnTitles();

    std::unique_ptr<CProgDlg> m_pProgress;
    std::map<std::string, IoddDocument*> m_standardDefinitions;
    ReadWriteIoddMapFile m_store;
    int m_nSelectedPort = 0;
    std::array<DeviceWindowIF*, kPortCount> m_deviceWindows{};
    std::array<uint8_t, kPortCount> m_loaded{};
    uint8_t m_byScanIndex = 0;
    std::vector<uint8_t> m_missingPorts;
    // Ports of the running scan that talk IO-Link but whose device the master's settings do not name.
    std::vector<uint8_t> m_unidentifiedPorts;
    // The first wait runs until the master has answered a mail after this count and its settings
    // were read after that answer.
    bool m_bAwaitingScanSettings = false;
    uint32_t m_dwMailAnswersBeforeScan = 0;
    // The hub's id of the scan mail sent last.
    uint32_t m_dwScanRequest = 0;
    // What the scan mail's outcome was as the first wait ended: refused, or answered with a reply
    // that could not be read, the ports are not scanned.
    RequestOutcome m_scanMailOutcome;
    // Per port: the product name was asked since the last scan, connection or click on the port.
    std::array<bool, kPortCount> m_productNameAsked{};
    // Per port: the inputs of the row as last written; none while it must be written.
    std::array<std::optional<PortRowInputs>, kPortCount> m_shownPortRows;
    // Per port: the row shows a device that talks but no product name.
    std::array<bool, kPortCount> m_productNameMissing{};
    std::optional<DetailsInputs> m_shownDetails;
    // The store's skipped files named to the user, each named once.
    std::set<std::string> m_namedSkippedFiles;
};
