#include "ui/iolink/registration/IolinkDeviceSubDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>
#include <filesystem>

#include "comm/serial/trace/CommCounter.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "data/CUItoDataIF.h"
#include "data/units/UnitIdWord.h"
#include "iodd/IoddDocument.h"
#include "iodd/store/IoddImport.h"
#include "iodd/xml/XmlParseError.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/framework/runs/FileChooserIF.h"
#include "ui/framework/ListColumnDef.h"
#include "ui/framework/runs/PostMsgBox.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/iolink/values/CLocaleNumber.h"
#include "ui/iolink/base/CPagePlacer.h"
#include "ui/iolink/base/SizeInfoOf.h"
#include "ui/iolink/registration/DeviceWindowIF.h"
#include "ui/iolink/registration/IolinkDevicePortsList.h"
#include "ui/texts/LanguageIds.h"
#include "ui/texts/ThreadUiLanguage.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr unsigned kFolderMissing = 114;
constexpr unsigned kRegistered = 115;
constexpr unsigned kNotRegisteredForIds = 124;
constexpr unsigned kCommunicationInvalid = 133;
constexpr unsigned kScanTheDevice = 134;
constexpr unsigned kTargetPort = 139;
constexpr unsigned kLoadHint = 147;
constexpr unsigned kIoddNotRegistered = 153;
constexpr unsigned kCannotOpen = 252;
constexpr unsigned kFailed = 294;
constexpr unsigned kReadAndSet = 558;
constexpr unsigned kContinue = 559;
constexpr unsigned kSizeMayChange = 560;
constexpr unsigned kWarning = 0x30;
// Yes and No, question icon, No the default.
constexpr unsigned kConfirmFlags = 0x124;
constexpr int kYes = 6;
constexpr int kVendorIdSetting = 55;
constexpr int kDeviceIdSetting = 54;
constexpr uint8_t kAllPorts = 255;
constexpr SendCmdCode kSendMailCode{14, 2, 1, 0};
constexpr SendCmdCode kReadSettingsCode{3, 0, 1, 0};
// One step per port and one per device window.
constexpr int kScanSteps = 16;
// Port list columns by heading: mode, vendor, device, input size, output size.
constexpr unsigned kModeHeading = 555;
constexpr unsigned kVendorHeading = 556;
constexpr unsigned kDeviceHeading = 557;
constexpr unsigned kInputHeading = 288;
constexpr unsigned kOutputHeading = 289;

// The device on a port as the hub's parameter store tells one from another: its ids and its
// device file, a file copied again over the same name included.
std::string DeviceOnPort(uint16_t vendorId, uint32_t deviceId, const std::string& path) {
    std::error_code error;
    const auto written = path.empty() ? std::filesystem::file_time_type() : std::filesystem::last_write_time(path, error);
    return std::to_string(vendorId) + ":" + std::to_string(deviceId) + ":" + path + ":" +
           std::to_string(written.time_since_epoch().count());
}

std::vector<ListColumnDef> PortColumns() {
    return {{0.05, QStringLiteral("PORT")},
            {0.15, UnitTextRef::Text(kModeHeading)},
            {0.35, UnitTextRef::Text(kVendorHeading)},
            {0.2, UnitTextRef::Text(kDeviceHeading)},
            {0.1, UnitTextRef::Text(kInputHeading)},
            {0.1, UnitTextRef::Text(kOutputHeading)}};
}

std::vector<ListColumnDef> DetailColumns() {
    return {{0.1, QStringLiteral("NO.")}, {0.4, UnitTextRef::Text(399)}, {0.55, UnitTextRef::Text(561)}};
}

constexpr unsigned kNotCopied = 1021;
constexpr unsigned kNotXmlWithFault = 1029;
constexpr unsigned kNoIoddFileFound = 1026;
constexpr unsigned kSkippedInStore = 1028;
constexpr unsigned kNotIdentified = 1044;
constexpr unsigned kScanAgainHint = 1045;
constexpr unsigned kScanRefused = 2003;
constexpr unsigned kScanNotSent = 2006;
constexpr unsigned kNoLinkReason = 1198;
constexpr unsigned kNotQueuedReason = 1199;
constexpr unsigned kScanReplyUnreadable = 1246;
constexpr unsigned kScanStationError = 1275;
constexpr unsigned kUnknownDatatypes = 761;

unsigned RefusalReasonTextId(IoddFileCheck reason) {
    switch (reason) {
        case IoddFileCheck::NotReadableXml:
            return 1023;
        case IoddFileCheck::NoDeviceIdentity:
            return 1024;
        case IoddFileCheck::NotIndexable:
            return 1025;
        case IoddFileCheck::NameTaken:
            return 1027;
        case IoddFileCheck::Indexable:
        case IoddFileCheck::NotIoddFileName:
            break;
    }
    return 1022;
}

// The reason a refused or skipped file is named with: the parser's fault and its line for a file
// that is not XML, unless the file is only empty or cut short.
QString RefusalReasonText(IoddFileCheck reason, const XmlParseError& parseError) {
    if (reason == IoddFileCheck::NotReadableXml && !parseError.description.empty())
        return UnitTextRef::Text(kNotXmlWithFault)
            .arg(QString::fromStdString(parseError.description), QString::number(parseError.line));
    return UnitTextRef::Text(RefusalReasonTextId(reason));
}

// The language of the UI as the IODD files name it.
std::string IoddTextLanguage() {
    switch (TextLanguageOfId(GetThreadUiLanguage())) {
        case TextLanguage::Japanese:
            return "ja";
        case TextLanguage::Chinese:
            return "zh";
        case TextLanguage::English:
            break;
    }
    return "en";
}

// The box of a scan mail the master did not carry out as asked, or may not have; 0 for none.
unsigned ScanMailFailureText(const RequestOutcome& outcome) {
    if (outcome.state == RequestOutcome::State::Refused) return outcome.stationError ? kScanStationError : kScanRefused;
    if (outcome.state == RequestOutcome::State::Unreadable) return kScanReplyUnreadable;
    return 0;
}

void TraceDashes() {
    DebugTrace("%s\r\n", std::string(40, '-').c_str());
}

}  // namespace

IolinkDeviceSubDlg::IolinkDeviceSubDlg(CTmplDlg* parent)
    : CIolinkDlgTmpTab(kTemplateId, parent), m_pProgress(std::make_unique<CProgDlg>(this)) {}

IolinkDeviceSubDlg::~IolinkDeviceSubDlg() = default;

void IolinkDeviceSubDlg::SetDeviceWindows(DeviceWindowIF* const* windows, int count) {
    const int copied = std::clamp(count, 0, static_cast<int>(kPortCount));
    std::copy(windows, windows + copied, m_deviceWindows.begin());
}

void IolinkDeviceSubDlg::SetStandardDefinitions(const std::map<std::string, IoddDocument*>& documents) {
    m_standardDefinitions = documents;
}

IolinkDevicePortsList* IolinkDeviceSubDlg::PortList() const {
    return qobject_cast<IolinkDevicePortsList*>(GetDlgItem(kPortList));
}

CListCtrl_Base* IolinkDeviceSubDlg::DetailsList() const {
    return qobject_cast<CListCtrl_Base*>(GetDlgItem(kDetailsList));
}

void IolinkDeviceSubDlg::BuildControls() {
    CPagePlacer placer(*this, 289, 252);
    placer.Add<QPushButton>(kLoadButton, 7, 7, 78, 14);
    placer.Add<QPushButton>(kScanButton, 220, 7, 62, 14);
    placer.Add<IolinkDevicePortsList>(kPortList, 7, 25, 275, 102);
    placer.Add<QLabel>(kDetailsCaption, 7, 132, 121, 13);
    placer.Add<QPushButton>(kSettingsButton, 220, 132, 62, 13);
    placer.Add<CListCtrl_Base>(kDetailsList, 7, 151, 275, 93);
    AnchorControl(kScanButton, Anchor::kRight);
    AnchorControl(kPortList, {0, 0, 100, 50});
    AnchorControl(kDetailsCaption, {0, 50, 0, 0});
    AnchorControl(kSettingsButton, {100, 50, 0, 0});
    AnchorControl(kDetailsList, {0, 50, 100, 50});
}

bool IolinkDeviceSubDlg::OnInitDialog() {
    CIolinkDlgTmpTab::OnInitDialog();
    BuildControls();
    m_nSelectedPort = 0;
    const std::vector<ListColumnDef> ports = PortColumns();
    const std::vector<ListColumnDef> details = DetailColumns();
    PortList()->InitStyle();
    PortList()->SetupColumns(ports.data(), static_cast<int>(ports.size()));
    PortList()->SetItemCountTo(kPortCount);
    DetailsList()->InitStyle();
    DetailsList()->SetupColumns(details.data(), static_cast<int>(details.size()));
    DetailsList()->SetItemCountTo(kDetailRows);
    SetTexts();
    m_loaded.fill(0);
    ForgetShownRows();
    m_store.SyncIoddMap();
    auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(id)); };
    QObject::connect(button(kLoadButton), &QPushButton::clicked, [this] { ImportIoddFiles(); });
    QObject::connect(button(kScanButton), &QPushButton::clicked, [this] { ScanDevices(); });
    QObject::connect(button(kSettingsButton), &QPushButton::clicked, [this] { ShowDeviceWindow(); });
    QObject::connect(PortList(), &CListCtrl_Base::itemClicked,
                     [this](int row, int, const QPoint&) { OnPortClicked(row); });
    QObject::connect(PortList(), &CListCtrl_Base::itemDoubleClicked, [this](int, int, const QPoint&) {
        if (m_loaded[m_nSelectedPort] == 1) ShowDeviceWindow();
    });
    return true;
}

bool IolinkDeviceSubDlg::IsOwnControl(QWidget* control) {
    for (int id : {kLoadButton, kScanButton, kSettingsButton, kPortList})
        if (control != nullptr && control == GetDlgItem(id)) return true;
    return false;
}

void IolinkDeviceSubDlg::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    CIolinkDlgTmpTab::NotifyState(kind, value);
    // A scan's wait ends with the link: nothing it waits for can come any more.
    if (m_pProgress->HasWindow()) m_pProgress->NotifyState(kind, value);
    if (kind == 0) m_productNameAsked.fill(false);
    if (kind == 1) {
        // The devices' own texts follow the UI language where their files have it.
        for (uint8_t port = 0; port < kPortCount; ++port)
            if (m_loaded[port] == 1 && Document(port) != nullptr) Document(port)->SetTextLanguage(IoddTextLanguage());
        ForgetShownRows();
        UpdateView();
    }
    for (DeviceWindowIF* window : m_deviceWindows)
        if (window != nullptr) window->NotifyState(kind, value);
}

void IolinkDeviceSubDlg::SetColumnTitles() {
    const std::vector<ListColumnDef> ports = PortColumns();
    const std::vector<ListColumnDef> details = DetailColumns();
    PortList()->SetColumnTitles(ports.data());
    DetailsList()->SetColumnTitles(details.data());
}

void IolinkDeviceSubDlg::SetTexts() {
    if (!HasWindow()) return;
    SetColumnTitles();
    SetItemTextFromId(181, kLoadButton, this);
    SetItemTextFromId(179, kScanButton, this);
    SetItemTextFromId(184, kSettingsButton, this);
    SetItemTextFromId(186, kDetailsCaption, this);
}

void IolinkDeviceSubDlg::ResizeLists() {
    if (PortList() != nullptr) PortList()->FitColumnWidths();
}

void IolinkDeviceSubDlg::UpdateView() {
    if (!HasWindow()) return;
    FillPortList();
    FillPortDetails();
    GetDlgItem(kSettingsButton)->setEnabled(m_loaded[m_nSelectedPort] == 1);
    GetDlgItem(kScanButton)->setEnabled(AnyPortIoddAvailable());
}

// ---- Registration of IODD files ----

void IolinkDeviceSubDlg::ImportIoddFiles() {
    std::string storeFolder;
    if (!m_store.EnsureIoddFolder(storeFolder)) {
        ShowMsgBox(UnitTextRef::Text(kFolderMissing) + "\n" + QString::fromStdString(storeFolder), kWarning);
        return;
    }
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.endsWith(u'/')) desktop += u'/';
    const QString chosen = FileChooserIF::Current().ChooseFolder(Window(), desktop);
    if (chosen.isNull()) return;
    IoddImport import;
    if (!import.Run(chosen.toStdString(), storeFolder)) {
        ShowMsgBox(UnitTextRef::Text(kCannotOpen), kWarning);
        m_store.SyncIoddMap();
        return;
    }
    if (import.FoundNoXmlFile()) {
        ShowMsgBox(UnitTextRef::Text(kNoIoddFileFound) + "\n" + chosen, kWarning);
        return;
    }
    const QString outcome = UnitTextRef::Text(m_store.SyncIoddMap() ? kRegistered : kFailed);
    QStringList problems;
    if (!import.Refused().empty()) problems << RefusedFilesText(import.Refused());
    for (const UnknownDatatypeFile& file : import.UnknownDatatypes()) problems << UnknownDatatypesText(file);
    const QString skipped = NewlySkippedStoreFilesText();
    if (!skipped.isEmpty()) problems << skipped;
    if (problems.isEmpty()) {
        ShowMsgBoxOk(outcome);
        return;
    }
    // A folder without one usable IODD file registered nothing: only its refused files are named.
    if (import.IoddFileCount() > 0) problems.prepend(outcome);
    ShowMsgBox(problems.join("\n\n"), kWarning);
}

QString IolinkDeviceSubDlg::NewlySkippedStoreFilesText() {
    QString text;
    for (const auto& [path, skipped] : m_store.SkippedFiles()) {
        if (!m_namedSkippedFiles.insert(path).second) continue;
        if (text.isEmpty()) text = UnitTextRef::Text(kSkippedInStore);
        text += "\n" + QString::fromStdString(std::filesystem::path(path).filename().string()) + ": " +
                RefusalReasonText(skipped.reason, skipped.parseError);
    }
    return text;
}

QString IolinkDeviceSubDlg::RefusedFilesText(const std::vector<RefusedIoddFile>& files) {
    QString text = UnitTextRef::Text(kNotCopied);
    for (const RefusedIoddFile& file : files)
        text += "\n" + QString::fromStdString(file.name) + ": " +
                RefusalReasonText(file.reason, file.parseError);
    return text;
}

QString IolinkDeviceSubDlg::UnknownDatatypesText(const UnknownDatatypeFile& file) {
    QString text = UnitTextRef::Text(kUnknownDatatypes).arg(QString::fromStdString(file.name));
    for (const std::string& variable : file.variables) text += "\n" + QString::fromStdString(variable);
    return text;
}

// ---- Device scan ----

void IolinkDeviceSubDlg::ScanDevices() {
    const QString question = UnitTextRef::Text(kReadAndSet) + "\n" + UnitTextRef::Text(kSizeMayChange) +
                             "\n" + UnitTextRef::Text(kContinue);
    if (ShowMsgBox(question, kConfirmFlags) != kYes) return;
    // The link may have ended while the question was open (a login closed over it ends it): the
    // scan's waits end with the link's end, which was told before they began, so none would.
    if (ConnectionState() == 0) {
        LogManager::GetInstance().WriteLog(WARN, "接続がないのでデバイススキャンをしない");
        TellScanNotSent(kNoLinkReason);
        return;
    }
    CommCounter& counter = CommCounter::GetInstance();
    // The first wait ends with the master's settings as read after the scan mail: the replies to
    // whatever else the link carries meanwhile tell nothing of them.
    counter.Reset(0);
    counter.AddManualExpected();
    if (!SendScanRequest()) {
        LogManager::GetInstance().WriteLog(WARN, "デバイススキャンを送信予約できなかった");
        TellScanNotSent(kNotQueuedReason);
        return;
    }
    m_bAwaitingScanSettings = true;
    m_scanMailOutcome = RequestOutcome{};
    KillTimer(kStepTimer);
    SetTimer(kStepTimer);
    const bool carried = RunProgress();
    m_bAwaitingScanSettings = false;
    KillTimer(kStepTimer);
    if (!carried) {
        TellScanLeftWithTheLink();
        return;
    }
    // The ports are not scanned: the settings read after a refusal are the former ones, and after a
    // reply that could not be read they may be either.
    if (const unsigned failure = ScanMailFailureText(m_scanMailOutcome); failure != 0) {
        if (m_scanMailOutcome.state == RequestOutcome::State::Unreadable)
            LogManager::GetInstance().WriteLog(WARN, "デバイススキャンの応答を読めなかった");
        PostMsgBox(*this, UnitTextRef::Text(failure), kWarning);
        return;
    }
    counter.Reset(0);
    for (int step = 0; step < kScanSteps; ++step) counter.AddManualExpected();
    m_missingPorts.clear();
    m_unidentifiedPorts.clear();
    m_byScanIndex = 0;
    KillTimer(kStepTimer);
    SetTimer(kStepTimer);
    if (!RunProgress()) {
        KillTimer(kStepTimer);
        return;
    }
    counter.Reset(1);
    RequestVendorAndProductNames();
    counter.StopAccumulate();
    RunProgress();
}

// A page whose window went during the wait (the units changed, the pages rebuilt) scans no further.
bool IolinkDeviceSubDlg::RunProgress() {
    const int result = RunModal(*m_pProgress);
    SetMsgOwner(this);
    return result != CProgDlg::kFailed && HasWindow();
}

// Told at once, not after the handler: a Retry of the link's end box, queued behind, binds the
// units anew and takes this page's window, and a box posted over it, along.
void IolinkDeviceSubDlg::TellScanNotSent(unsigned reason) {
    ShowMsgBox(UnitTextRef::Text(kScanNotSent).arg(UnitTextRef::Text(reason)), kWarning);
}

// The first wait fails only as the link ends (its give-up may be seen by the wait's tick before
// the link is closed). A scan mail the link took along unanswered, or never sent, is named by the
// box of the link's end, after its cause; only a reply that came and could not be read is told here.
void IolinkDeviceSubDlg::TellScanLeftWithTheLink() {
    if (!HasWindow() || DataIF() == nullptr) return;
    const RequestOutcome::State state = DataIF()->GetRequestOutcome(m_dwScanRequest).state;
    if (state == RequestOutcome::State::Unreadable) {
        ShowMsgBox(UnitTextRef::Text(kScanReplyUnreadable), kWarning);
        return;
    }
    if (state != RequestOutcome::State::Answered && state != RequestOutcome::State::Refused)
        LogManager::GetInstance().WriteLog(WARN, "デバイススキャンの結果が分からないまま接続が切れた");
}

bool IolinkDeviceSubDlg::SendScanRequest() {
    if (DataIF() == nullptr) return false;
    UnitMailParams params;
    params.dwValue = kAllPorts;
    const uint16_t mailLength = DataIF()->SetUnitMail(UnitNumber(), kMailDeviceScan, params);
    // No mail stored: E210 would carry the unit's previous mail again.
    if (mailLength == 0) return false;
    m_dwMailAnswersBeforeScan = DataIF()->GetReplyCounts(UnitNumber()).mailAnswers;
    SendCmdParams scan;
    scan.dwP2 = UnitNumber();
    scan.dwP4 = 1;
    SendCmdParams readSettings;
    readSettings.wP1 = mailLength;
    readSettings.dwP2 = UnitNumber();
    // Without both on the queue the wait would end on a read that no scan went before, or never.
    m_dwScanRequest = DataIF()->ComSendMail(scan, SendQueuePosition::Front);
    return m_dwScanRequest != 0 &&
           DataIF()->ComSendData(kReadSettingsCode, readSettings, SendQueuePosition::BehindFront);
}

void IolinkDeviceSubDlg::OnTimer(int id) {
    if (id == kStepTimer) m_bAwaitingScanSettings ? AwaitScanSettings() : ScanPortStep();
    CIolinkDlgTmpTab::OnTimer(id);
}

void IolinkDeviceSubDlg::AwaitScanSettings() {
    // The settings read is queued right behind the scan mail with no copy of it waiting further
    // back. One already on the line when the scan was confirmed is answered before the mail and
    // tells the settings as they were. The answers to requests that waited behind them (another
    // window's ISDU read) may come before this tick and change nothing of that.
    if (DataIF() == nullptr) return;
    m_scanMailOutcome = DataIF()->GetRequestOutcome(m_dwScanRequest);
    const bool settingsRead = DataIF()->GetReplyCounts(UnitNumber()).mailAnswersAtSettingsRead > m_dwMailAnswersBeforeScan;
    if (ScanMailFailureText(m_scanMailOutcome) == 0 && !settingsRead) return;
    KillTimer(kStepTimer);
    m_bAwaitingScanSettings = false;
    CommCounter::GetInstance().AddManualDone();
}

void IolinkDeviceSubDlg::ScanPortStep() {
    KillTimer(kStepTimer);
    if (m_byScanIndex >= kPortCount) return;
    if (m_byScanIndex == 0) m_store.SyncIoddMap();
    CommCounter::GetInstance().AddManualDone();
    const uint8_t port = m_byScanIndex;
    m_loaded[port] = 0;
    ForgetShownRows();
    // The names are asked again of the devices the scan finds.
    m_productNameAsked[port] = false;
    if (IsIolinkPort(port)) {
        if (ReadDeviceIdsAndLoadIodd(port)) {
            RegisterDeviceParameters(port);
            m_loaded[port] = 1;
        } else if (HasDevice(port)) {
            m_missingPorts.push_back(port);
        } else if (!IsEmptyPort(port)) {
            // The port talks IO-Link and has process data, yet the master's settings name no device.
            m_unidentifiedPorts.push_back(port);
        }
    }
    if (++m_byScanIndex < kPortCount) {
        SetTimer(kStepTimer);
        return;
    }
    ReportPortsNotLoaded();
    RebuildDeviceWindows();
}

QString IolinkDeviceSubDlg::PortsText(unsigned what, const std::vector<uint8_t>& ports, unsigned hint) {
    QStringList numbers;
    for (uint8_t port : ports) numbers << QString::number(port);
    return UnitTextRef::Text(what) + "\n" + UnitTextRef::Text(kTargetPort) + "\n" + numbers.join(u',') + "\n\n" +
           UnitTextRef::Text(hint);
}

void IolinkDeviceSubDlg::ReportPortsNotLoaded() {
    QStringList parts;
    if (!m_missingPorts.empty()) parts << PortsText(kNotRegisteredForIds, m_missingPorts, kLoadHint);
    if (!m_unidentifiedPorts.empty()) parts << PortsText(kNotIdentified, m_unidentifiedPorts, kScanAgainHint);
    if (!parts.isEmpty()) PostMsgBox(*this, parts.join("\n\n"), kWarning);
}

void IolinkDeviceSubDlg::RebuildDeviceWindows() {
    for (DeviceWindowIF* window : m_deviceWindows) {
        CommCounter::GetInstance().AddManualDone();
        if (window == nullptr || !window->IsWindowCreated()) continue;
        window->HideWindow();
        window->DestroyPages();
        window->BuildPages();
        window->NotifyState(0, ConnectionState());
    }
}

bool IolinkDeviceSubDlg::ReadDeviceIds(uint8_t port, uint16_t& vendorId, uint32_t& deviceId) {
    vendorId = 0;
    deviceId = 0;
    if (DataIF() == nullptr) return false;
    MemMapItem vendorItem(kVendorIdSetting, 0, 0, 0);
    MemMapItem deviceItem(kDeviceIdSetting, 0, 0, 0);
    if (!DataIF()->RetrieveMemMap(UnitNumber(), port, &vendorItem) ||
        !DataIF()->RetrieveMemMap(UnitNumber(), port, &deviceItem)) {
        return false;
    }
    uint8_t vendor[2] = {};
    uint16_t vendorLength = sizeof(vendor);
    ReadUnitSettingBytes(vendor, vendorLength, UnitNumber(), vendorItem, true);
    vendorId = static_cast<uint16_t>(vendor[0] << 8 | vendor[1]);
    // The device id's bytes stand at the end of a 4-byte big-endian field.
    uint8_t device[4] = {};
    uint16_t deviceLength = static_cast<uint16_t>(std::min(deviceItem.wElemWidth / 8, 4));
    ReadUnitSettingBytes(device + 4 - deviceLength, deviceLength, UnitNumber(), deviceItem, true);
    deviceId = static_cast<uint32_t>(device[0]) << 24 | device[1] << 16 | device[2] << 8 | device[3];
    return true;
}

bool IolinkDeviceSubDlg::ReadDeviceIdsAndLoadIodd(uint8_t port) {
    uint16_t vendorId = 0;
    uint32_t deviceId = 0;
    std::string path;
    if (!ReadDeviceIds(port, vendorId, deviceId)) return false;
    const bool found = m_store.FindFileByIds(vendorId, deviceId, path);
    // Nothing of the device the port had before reaches this one.
    if (DataIF() != nullptr)
        DataIF()->SetIolinkPortDevice(UnitNumber(), port, DeviceOnPort(vendorId, deviceId, found ? path : ""));
    if (!found) return false;
    LinkStandardDefinitionsForPort(port, path);
    if (Document(port) == nullptr) return false;
    Document(port)->SetTextLanguage(IoddTextLanguage());
    return Document(port)->Load(path);
}

std::string IolinkDeviceSubDlg::ReadProfileRevision(const std::string& path) {
    XmlElement revision;
    long double number = 0;
    if (!CXMLRW::ReadElement(path, "ProfileRevision", revision) ||
        !CLocaleNumber::ReadLeadingReal(revision.text, number)) {
        return std::string();
    }
    return CLocaleNumber::FormatFixed(number, 1);
}

void IolinkDeviceSubDlg::LinkStandardDefinitionsForPort(uint8_t port, const std::string& path) {
    const auto found = m_standardDefinitions.find(ReadProfileRevision(path));
    if (found == m_standardDefinitions.end() || found->second == nullptr || Document(port) == nullptr) return;
    const VariableCollection* variables = nullptr;
    const DatatypeMap* datatypes = nullptr;
    found->second->GetVariableCollections(variables, datatypes);
    Document(port)->LinkStandardDefinitions(variables, datatypes, found->second->GetTextCollection());
}

bool IolinkDeviceSubDlg::RegisterDeviceParameters(uint8_t port) {
    std::vector<std::string> ids;
    IoddDocument* document = Document(port);
    if (document == nullptr || !document->GetStandardVariableIds(ids) || ids.empty()) return false;
    DebugTrace("ポート　%d\r\n", port);
    DebugTrace("-----登録する-----\r\n");
    for (const std::string& id : ids) {
        IsduItemInfo info;
        std::vector<std::string> subindexes;
        if (!document->GetVariableSubindexList(id, subindexes) || subindexes.empty()) {
            if (document->GetVariableSize(id, std::string(), info)) RegisterVariable(port, id, info);
            continue;
        }
        for (const std::string& subindex : subindexes)
            if (document->GetVariableSize(id, subindex, info)) RegisterVariable(port, id, info);
    }
    TraceDashes();
    return true;
}

void IolinkDeviceSubDlg::RegisterVariable(uint8_t port, const std::string& variableId, IsduItemInfo& info) {
    if (info.byteLength == 0) return;
    DatatypeSizeInfo size = SizeInfoOf(info);
    DataIF()->SetIolinkdevice(UnitNumber(), port, variableId, &size, 1);
}

void IolinkDeviceSubDlg::RequestVendorAndProductNames() {
    const int ports = GetChannelCount(::UnitIdWord(UnitIdWord()));
    for (int port = 0; port < ports && port < kPortCount; ++port) {
        if (!IsIolinkPort(static_cast<uint8_t>(port))) continue;
        RequestVariableIsdu(static_cast<uint8_t>(port), "V_VendorName", std::string(), true);
        RequestVariableIsdu(static_cast<uint8_t>(port), "V_ProductID", std::string(), true);
    }
}

// ---- Refresh ----

void IolinkDeviceSubDlg::SetCell(CListCtrl_Base* list, int row, int column, const QString& text) {
    if (column < 0 || column >= list->GetColumnCount() || list->GetItemText(row, column) == text) return;
    list->SetItemText(row, column, text);
    list->viewport()->update();
}

uint64_t IolinkDeviceSubDlg::IsduChangeCount(uint8_t port) {
    return DataIF() == nullptr ? 0 : DataIF()->GetIsduChangeCount(UnitNumber(), port);
}

IolinkDeviceSubDlg::PortRowInputs IolinkDeviceSubDlg::CurrentPortRowInputs(uint8_t port,
                                                                           const PortColumnIndexes& columns) {
    PortRowInputs inputs;
    inputs.unitIdWord = UnitIdWord();
    inputs.language = GetThreadUiLanguage();
    inputs.columns = columns;
    inputs.mode = GetPortModeAndSizes(port, inputs.inputSize, inputs.outputSize);
    if (inputs.mode != 1) return inputs;
    inputs.talks = IsIolinkPort(port);
    inputs.ioddAvailable = inputs.talks && IsPortIoddAvailable(port);
    inputs.documentLoaded = Document(port) != nullptr && Document(port)->IsLoaded();
    inputs.isduChanges = IsduChangeCount(port);
    return inputs;
}

void IolinkDeviceSubDlg::FillPortList() {
    const PortColumnIndexes columns = {
        FindColumnByHeaderText(UnitTextRef::Text(kModeHeading), PortList()),
        FindColumnByHeaderText(UnitTextRef::Text(kVendorHeading), PortList()),
        FindColumnByHeaderText(UnitTextRef::Text(kDeviceHeading), PortList()),
        FindColumnByHeaderText(UnitTextRef::Text(kInputHeading), PortList()),
        FindColumnByHeaderText(UnitTextRef::Text(kOutputHeading), PortList()),
    };
    const int ports = GetChannelCount(::UnitIdWord(UnitIdWord()));
    for (uint8_t port = 0; port < ports && port < kPortCount; ++port) {
        const PortRowInputs inputs = CurrentPortRowInputs(port, columns);
        if (m_shownPortRows[port] != inputs) {
            FillPortRow(port, inputs);
            m_shownPortRows[port] = inputs;
        }
        AskMissingProductName(port);
    }
}

void IolinkDeviceSubDlg::FillPortRow(uint8_t port, const PortRowInputs& inputs) {
    IolinkDevicePortsList* list = PortList();
    const PortColumnIndexes& columns = inputs.columns;
    SetCell(list, port, 0, QString::number(port));
    SetCell(list, port, columns[0], GetItemValueName(inputs.mode, port));
    m_productNameMissing[port] = false;
    if (inputs.mode == 1) {
        bool isProcessData = false;
        QString vendor = GetValueText(port, "V_VendorName", std::string(), kDeviceValue, isProcessData);
        if (inputs.talks && !inputs.ioddAvailable) vendor = UnitTextRef::Text(kIoddNotRegistered);
        if (!inputs.talks) vendor += "(" + UnitTextRef::Text(kCommunicationInvalid) + ")";
        if (vendor.isEmpty()) vendor = UnitTextRef::Text(kScanTheDevice);
        SetCell(list, port, columns[1], vendor);
        if (inputs.talks) {
            const QString device =
                GetValueText(port, "V_ProductName", std::string(), kDeviceValue, isProcessData);
            m_productNameMissing[port] = device.isEmpty();
            SetCell(list, port, columns[2], device);
        }
    }
    SetCell(list, port, columns[3], QString::number(inputs.inputSize));
    SetCell(list, port, columns[4], QString::number(inputs.outputSize));
}

void IolinkDeviceSubDlg::AskMissingProductName(uint8_t port) {
    // Asked once: a device that answers with an error, or with no name, is asked again at the next
    // scan, connection or click on its port, not at every refresh. A request the hub refuses is
    // tried again at the next refresh.
    if (m_productNameMissing[port] && !m_productNameAsked[port])
        m_productNameAsked[port] = RequestVariableIsdu(port, "V_ProductName", std::string(), true);
}

void IolinkDeviceSubDlg::FillPortDetails() {
    const uint8_t port = static_cast<uint8_t>(m_nSelectedPort);
    IoddDocument* document = Document(port);
    const DetailsInputs inputs{m_nSelectedPort, GetThreadUiLanguage(), document, m_loaded[port] == 1,
                               IsduChangeCount(port)};
    if (m_shownDetails == inputs) return;
    m_shownDetails = inputs;
    CListCtrl_Base* list = DetailsList();
    int row = 0;
    if (inputs.loaded && document != nullptr) {
        const std::string productId = GetProductIdText(port).toStdString();
        for (const char* key : IoddDocument::kIdentificationKeys) {
            IoddInfoItem item;
            if (!document->GetInfoItem(key, item) && !document->GetVariantInfoItem(productId, key, item))
                continue;
            const QString value = item.value.format == TextCell::kTextId
                                      ? GetDocumentText(port, item.value.text)
                                      : QString::fromStdString(item.value.text);
            SetCell(list, row, 0, QString::number(row + 1));
            SetCell(list, row, 1, QString::fromStdString(item.caption));
            SetCell(list, row, 2, value);
            ++row;
        }
    }
    // Rows below the last one written would still show another port's device.
    for (; row < kDetailRows; ++row)
        for (int column = 0; column < 3; ++column) SetCell(list, row, column, QString());
}

void IolinkDeviceSubDlg::ForgetShownRows() {
    m_shownPortRows.fill(std::nullopt);
    m_shownDetails.reset();
}

bool IolinkDeviceSubDlg::HasDevice(uint8_t port) {
    uint16_t vendorId = 0;
    uint32_t deviceId = 0;
    return ReadDeviceIds(port, vendorId, deviceId) && vendorId != 0 && deviceId != 0;
}

// The master reports no device on the port: no ids (HasDevice) and no process data of one.
bool IolinkDeviceSubDlg::IsEmptyPort(uint8_t port) {
    uint16_t inputSize = 0;
    uint16_t outputSize = 0;
    GetPortModeAndSizes(port, inputSize, outputSize);
    return inputSize == 0 && outputSize == 0;
}

bool IolinkDeviceSubDlg::IsPortIoddAvailable(uint8_t port) {
    if (!IsIolinkPort(port)) return false;
    uint16_t vendorId = 0;
    uint32_t deviceId = 0;
    ReadDeviceIds(port, vendorId, deviceId);
    if (vendorId == 0 || deviceId == 0) return true;
    std::string path;
    return m_store.FindFileByIds(vendorId, deviceId, path);
}

bool IolinkDeviceSubDlg::AnyPortIoddAvailable() {
    for (uint8_t port = 0; port < kPortCount; ++port)
        if (IsPortIoddAvailable(port)) return true;
    return false;
}

void IolinkDeviceSubDlg::OnPortClicked(int row) {
    const uint8_t selected = static_cast<uint8_t>(row);
    PortList()->SetSelectedRow(selected);
    if (row < 0 || row >= kPortCount) return;
    m_nSelectedPort = row;
    m_productNameAsked[row] = false;
}

void IolinkDeviceSubDlg::ShowDeviceWindow() {
    DeviceWindowIF* window = m_deviceWindows[m_nSelectedPort];
    if (window != nullptr) window->ShowOnTop();
}
