#include "app/CUIModShowDlg.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "app/CBandedWindow.h"
#include "app/CSubDlg.h"
#include "app/CreatePageByClassName.h"
#include "comm/serial/trace/CommCounter.h"
#include "comm/serial/trace/DebugFile.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/RequestGroup.h"
#include "iodd/store/StandardDefinitionsFile.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/DialogIcon.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/CFontHelper.h"
#include "ui/framework/runs/CMsgBox.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/runs/PostMsgBox.h"
#include "ui/framework/reader/SetAccessibleNameFromId.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/framework/WriteTexts.h"
#include "ui/framework/reader/TellReaderNamesChanged.h"
#include "ui/pages/CTabPosi.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/UnitCatalogue.h"

namespace {

constexpr unsigned kTextVersion = 101;
constexpr unsigned kTextCurrently = 106;
constexpr unsigned kTextInError = 127;
constexpr unsigned kTextInComm = 129;
constexpr unsigned kTextWeb = 130;
constexpr unsigned kTextError = 131;
constexpr unsigned kTextFilesMissing = 164;
constexpr unsigned kTextCannotOpenFile = 252;
constexpr unsigned kTextNoResponse = 275;
constexpr unsigned kTextNoError = 276;
constexpr unsigned kTextErrorsOccurred = 279;
constexpr unsigned kTextOffline = 282;
constexpr unsigned kTextForcedExit = 300;
constexpr unsigned kTextUnitInfoFailed = 469;
constexpr unsigned kTextOldSoftware = 486;
constexpr unsigned kTextReadingDiagnoses = 961;
constexpr unsigned kTextValuesOldSince = 970;
constexpr unsigned kTextLinkLost = 1060;
constexpr unsigned kTextConnectRefused = 1064;
constexpr unsigned kTextReplyTooLarge = 1991;
constexpr unsigned kTextValuesOldStationError = 1181;
constexpr unsigned kTextValuesOldUnreadable = 1182;
constexpr unsigned kTextDiagnosisOldSince = 1268;
constexpr unsigned kTextDiagnosisOldStationError = 1269;
constexpr unsigned kTextDiagnosisOldUnreadable = 1270;
constexpr unsigned kTextRepliesUnreadable = 1271;
constexpr unsigned kTextUnitsChanged = 1183;
constexpr unsigned kTextConnected = 1950;
constexpr unsigned kTextConnectionButton = 1951;

constexpr unsigned kOkCancel = 0x01;
constexpr unsigned kRetryCancel = 0x05;
constexpr unsigned kExclamation = 0x30;
constexpr unsigned kInformation = 0x40;

constexpr int kConnectPicture = 195;
constexpr int kUnitWordBytes = 72;
constexpr uint16_t kForceProbeBytes = 512;
constexpr int kErrorLogTab = 3;
constexpr uint8_t kResendGivenUp = 3;
const char* const kVersionText = "2.0.2";

// The five station pages in tab order: class, template and tab title.
struct MainPage {
    const char* className;
    int templateId;
    unsigned titleId;
};

constexpr MainPage kMainPages[CUIModShowDlg::kPageCount] = {
    {"CTabPosi", 130, 264}, {"CTabIOMntr", 132, 265}, {"CTabIOMem", 133, 266},
    {"CTabErr", 134, 267},  {"CTabFile", 138, 268},
};

QString Text(unsigned textId) {
    QString text;
    return LoadStringById(text, textId);
}

QColor FromColorRef(uint32_t colorRef) {
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                  static_cast<int>((colorRef >> 16) & 0xFF));
}

// Each only when it differs: a label set to what it shows is laid out and painted again.
void ShowInColour(QLabel& label, const QString& text, const QColor& colour) {
    if (label.palette().color(QPalette::WindowText) != colour) {
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, colour);
        label.setPalette(palette);
    }
    if (label.text() != text) label.setText(text);
}

QFont StatusFont(int pixelSize, QFont::Weight weight) {
    QFont font = CFontHelper::DialogFont();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Why the link ended, as the transports recorded it: refused, lost, a reply too large to take,
// or else silent.
unsigned TakeLinkEndTextId() {
    LogManager& status = LogManager::GetInstance();
    const bool refused = status.m_connectRefused.exchange(0) != 0;
    const bool lost = status.m_linkLost.exchange(0) != 0;
    const bool tooLarge =
        status.m_webFailure.exchange(platform::HttpFailure::None) == platform::HttpFailure::TooLarge;
    if (refused) return kTextConnectRefused;
    if (lost) return kTextLinkLost;
    return tooLarge ? kTextReplyTooLarge : kTextNoResponse;
}

bool IsTerminalWord(uint32_t word) { return (word >> 29) == 0; }

bool RepliesFailedTheirChecks(uint8_t errorKind) {
    return errorKind == ComErrInfo::kChecksum || errorKind == ComErrInfo::kUnreadable ||
           errorKind == ComErrInfo::kWrongMembers;
}

uint32_t TerminalClass(uint32_t word) { return (word >> 16) & 0x1F; }

}  // namespace

CUIModShowDlg::CUIModShowDlg(CTmplDlg* parent)
    : CDlgHaveTab(kTemplateId, parent),
      m_pSoftSet(std::make_unique<CSoftSet>(this)),
      m_pLogin(std::make_unique<PassAndIdDlg>(this)),
      m_worker([this] { WorkerLoop(); }) {
    for (int tab = 0; tab < kPageCount; ++tab)
        m_pageObjects[static_cast<size_t>(tab)] =
            CreatePageByClassName(kMainPages[tab].className, kMainPages[tab].templateId, this);
}

CUIModShowDlg::~CUIModShowDlg() {
    m_worker.Stop();
    EndRun();
}

void CUIModShowDlg::EndRun() {
    SetPolling(false);
    ForEachBoundSubWindow([](CSubDlg& sub) { sub.DestroyPages(); });
    m_nBoundCount = 0;
    DestroyPages();
    DestroyWindow();
}

void CUIModShowDlg::SetComAndData(CUItoDataIF* hub) {
    m_pHub = hub;
    m_pSoftSet->SetHub(hub);
    m_pSoftSet->SetOwner(this);
}

CDlgTmpTab* CUIModShowDlg::PageObject(int tab) const {
    return tab >= 0 && tab < kPageCount ? m_pageObjects[static_cast<size_t>(tab)].get() : nullptr;
}

QLabel* CUIModShowDlg::Control(int controlId) const { return qobject_cast<QLabel*>(GetDlgItem(controlId)); }

QWidget* CUIModShowDlg::MakeWindow(QWidget* parentWindow) {
    auto* window = new CBandedWindow(parentWindow, this, WindowBands{10, 10, 5});
    window->OnCloseRequest([this] { return OnClose(); });
    // A Retry inside the opening connect shows this window and runs the connect progress from
    // inside the opening; ended there, it must not be shown again and waited on for ever.
    QObject::connect(window, &QDialog::finished, [this] {
        if (!m_bOpened) m_bEndedWhileOpening = true;
    });
    return window;
}

// ---- opening, layout and texts ----

bool CUIModShowDlg::OnInitDialog() {
    BuildControls();
    SetDialogIcon(*this);
    WirePages();
    SetupTabs(true);
    SetStatusAreaTexts();
    SetLampText(kWebLampId, QStringLiteral("―"), kGrey);
    SetLampText(kConnLampId, QStringLiteral("●"), kRed);
    m_dwStatusColor = kBlack;
    if (!OpenStation()) {
        m_bEndedWhileOpening = true;
        EndDialog(IDOK);
        return true;
    }
    SetTexts();
    // A keyboard user starts where the connection is made.
    GetDlgItem(kConnectButtonId)->setFocus(Qt::OtherFocusReason);
    m_bOpened = true;
    return true;
}

void CUIModShowDlg::BuildControls() {
    QWidget* window = Window();
    window->setWindowTitle(QStringLiteral("VRK KSVTools MainWindow"));
    window->setMinimumSize(kMinWidth, kMinHeight);
    window->resize(kStartWidth, kStartHeight);
    auto* title = new QLabel(QStringLiteral("KSVTools"), window);
    title->setFont(StatusFont(20, QFont::Bold));
    RegisterControl(kTitleId, title);
    for (int id : {kCommLabelId, kConnLampId, kWebLabelId, kWebLampId}) RegisterControl(id, new QLabel(window));
    auto* group = new QGroupBox(window);
    RegisterControl(kErrorGroupId, group);
    for (int id : {kStatusLine1Id, kStatusLine2Id}) {
        auto* line = new QLabel(group);
        line->setFont(StatusFont(18, QFont::Normal));
        RegisterControl(id, line);
    }
    auto* connect = new QPushButton(window);
    connect->setIcon(QIcon(QPixmap::fromImage(CPictureProvider::Instance().Picture(kConnectPicture))));
    connect->setIconSize(QSize(40, 40));
    connect->setFlat(true);
    QObject::connect(connect, &QPushButton::clicked, [this] {
        // A click that comes as a Retry's connect progress closes, before that connect has
        // returned, opens the connection dialog once it has.
        m_pSoftSet->WhenNotConnecting(Window(), [this] {
            RunConnectDialog();
            ShowMainWindow();
        });
    });
    RegisterControl(kConnectButtonId, connect);
    CreateTabCtrl(kTabCtrlId);
    auto* about = new QAction(window);
    QObject::connect(about, &QAction::triggered, [this] { ShowAboutBox(); });
    window->addAction(about);
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CUIModShowDlg::OnSize(int width, int height) {
    const auto place = [this](int id, int x, int y, int w, int h) {
        if (QWidget* control = GetDlgItem(id)) control->setGeometry(x, y, w, h);
    };
    place(kTitleId, 16, 28, 130, 30);
    place(kCommLabelId, 16, 64, 80, 24);
    place(kConnLampId, 98, 64, 24, 24);
    place(kWebLabelId, 130, 64, 50, 24);
    place(kWebLampId, 182, 64, 24, 24);
    place(kConnectButtonId, 222, 30, 56, 56);
    place(kErrorGroupId, 292, 24, width - 308, 80);
    place(kStatusLine1Id, 12, 24, width - 332, 24);
    place(kStatusLine2Id, 12, 50, width - 332, 24);
    place(kTabCtrlId, 8, 112, width - 16, height - 112 - 28);
}

bool CUIModShowDlg::OpenStation() {
    std::string folder;
    if (!m_ioddStore.EnsureIoddFolder(folder)) {
        ShowMsgBox(Text(kTextCannotOpenFile), kExclamation);
        return false;
    }
    return LoadStdDefinitions() && RunConnectDialog();
}

void CUIModShowDlg::WirePages() {
    AllocPages(kPageCount);
    for (int tab = 0; tab < kPageCount; ++tab) {
        m_pageObjects[static_cast<size_t>(tab)]->SetDataIF(m_pHub);
        SetPage(tab, m_pageObjects[static_cast<size_t>(tab)].get());
    }
    // The unit configuration page opens sub-windows through this window.
    if (auto* posi = dynamic_cast<CTabPosi*>(m_pageObjects[0].get())) posi->SetMainWindow(this);
}

void CUIModShowDlg::SetupTabs(bool create) {
    DisableSomeTabsCtrl* tabs = TabCtrl();
    if (tabs == nullptr) return;
    if (create) {
        for (int tab = 0; tab < kPageCount; ++tab) tabs->InsertItem(tab, Text(kMainPages[tab].titleId));
        for (int tab = 0; tab < kPageCount; ++tab) CreatePageWindow(tab);
        tabs->SetCurSel(0);
        ShowSelectedPage();
        return;
    }
    if (tabs->TabBar()->tabText(0) == Text(kMainPages[0].titleId)) return;
    for (int tab = 0; tab < kPageCount; ++tab) tabs->SetItemText(tab, Text(kMainPages[tab].titleId));
    tabs->update();
}

// The labels of the lamps and the names a screen reader hears for the lamps and the connection
// button, from the opening on: the window can be shown before the first connection.
void CUIModShowDlg::SetStatusAreaTexts() {
    SetItemTextFromId(kTextInComm, kCommLabelId, this);
    SetItemTextFromId(kTextWeb, kWebLabelId, this);
    for (int lamp : {kConnLampId, kWebLampId}) NameLamp(lamp);
    SetAccessibleNameFromId(kTextConnectionButton, GetDlgItem(kConnectButtonId));
}

void CUIModShowDlg::SetTexts() {
    SetStatusAreaTexts();
    if (auto* group = qobject_cast<QGroupBox*>(GetDlgItem(kErrorGroupId))) group->setTitle(Text(kTextError));
    if (QAction* about = HasWindow() && !Window()->actions().isEmpty() ? Window()->actions().first() : nullptr)
        about->setText(Text(kTextVersion));
    SetupTabs(false);
    RefreshStatus();
}

bool CUIModShowDlg::LoadStdDefinitions() {
    const std::vector<std::string> folders =
        m_stdDefFolders.empty() ? StandardDefinitionsFile::SearchFolders() : m_stdDefFolders;
    const struct {
        const char* version;
        const char* fileName;
        IoddDocument* document;
    } definitions[] = {
        {"1.0", StandardDefinitionsFile::kRevision10File, &m_stdDefinition10},
        {"1.1", StandardDefinitionsFile::kRevision11File, &m_stdDefinition11},
    };
    for (const auto& definition : definitions) {
        if (m_stdDefinitions.count(definition.version) != 0) continue;
        const std::string path = StandardDefinitionsFile::Find(definition.fileName, folders);
        if (path.empty() || !definition.document->Load(path)) {
            CMsgBox::Run(Window(), QString::fromLatin1(CMsgBox::kPlainCaption), Text(kTextFilesMissing), 0);
            return false;
        }
        DebugTrace("標準定義ファイル読込 %s\r\n", path.c_str());
        m_stdDefinitions[definition.version] = definition.document;
    }
    return true;
}

// ---- status area ----

void CUIModShowDlg::SetLampText(int controlId, const QString& text, uint32_t color) {
    if (controlId == kWebLampId) m_dwWebLampColor = color;
    if (controlId == kConnLampId) m_dwConnLampColor = color;
    if (QLabel* lamp = Control(controlId)) ShowInColour(*lamp, text, FromColorRef(color));
    NameLamp(controlId);
}

// A lamp tells its state by colour only; a screen reader hears its label and the state in words.
void CUIModShowDlg::NameLamp(int controlId) {
    QLabel* lamp = Control(controlId);
    QLabel* label = Control(controlId == kConnLampId ? kCommLabelId : kWebLabelId);
    if (lamp == nullptr || label == nullptr) return;
    const uint32_t color = controlId == kConnLampId ? m_dwConnLampColor : m_dwWebLampColor;
    unsigned stateId = kTextOffline;
    if (color == kGreen) stateId = kTextConnected;
    if (color == kBlack) stateId = kTextNoError;
    if (color == kRed && controlId == kWebLampId) stateId = kTextError;
    const QString name = label->text() + QStringLiteral(": ") + Text(stateId);
    if (lamp->accessibleName() != name) lamp->setAccessibleName(name);
}

void CUIModShowDlg::SetStatusLines(const QString& first, const QString& second) {
    if (QLabel* line = Control(kStatusLine1Id)) ShowInColour(*line, first, FromColorRef(m_dwStatusColor));
    if (QLabel* line = Control(kStatusLine2Id)) line->setText(second);
}

// Off-line no refresh writes the status line again, so a change of language rewrites its word;
// the second line keeps what it tells.
void CUIModShowDlg::ShowOfflineWord() {
    if (QLabel* line = Control(kStatusLine1Id)) ShowInColour(*line, Text(kTextOffline), FromColorRef(m_dwStatusColor));
}

std::vector<uint32_t> CUIModShowDlg::UnitIdWords() {
    DataBlock block(nullptr, kUnitWordBytes, kStationUnitWords, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    if (m_pHub != nullptr) m_pHub->GetStationData(&block);
    std::vector<uint32_t> words(block.pData == nullptr ? 0 : block.wLength / sizeof(uint32_t));
    if (!words.empty()) std::memcpy(words.data(), block.pData, words.size() * sizeof(uint32_t));
    return words;
}

uint32_t CUIModShowDlg::FindTerminalUnitId() {
    for (uint32_t word : UnitIdWords())
        if (IsTerminalWord(word)) return word;
    return 0;
}

// The lamp speaks of the station's web API, so it is lit only while the program talks over it.
bool CUIModShowDlg::IsWebLampLit() {
    return m_nConnState == kConnectedOverWeb && TerminalClass(FindTerminalUnitId()) != 0;
}

void CUIModShowDlg::ResetWebLamp() {
    SetLampText(kWebLampId, QStringLiteral("―"), IsWebLampLit() ? kBlack : kGrey);
}

void CUIModShowDlg::RefreshStatus() {
    if (m_pHub == nullptr) return;
    m_errors = m_pHub->GetErrorList();
    if (m_nConnState != 0) {
        QString first;
        QString second;
        MakeErrorSummary(first, second);
        TellStaleValues(first);
        SetStatusLines(first, second);
    }
    ShowWebLampState();
}

// The lamp is set once a refresh, to what the terminal's entry says: a lamp set to one state and
// then to another would be laid out and painted twice each refresh.
void CUIModShowDlg::ShowWebLampState() {
    if (!IsWebLampLit()) {
        ResetWebLamp();
        return;
    }
    QString text = QStringLiteral("―");
    uint32_t color = kBlack;
    for (const UnitErrorEntry& entry : m_errors) {
        if (!IsTerminalWord(entry.dwUnitIdWord)) continue;
        if (TerminalClass(entry.dwUnitIdWord) == 0) {
            color = kGrey;
        } else if ((entry.wErrorBits & 0x10) != 0) {
            text = QStringLiteral("●");
            color = kRed;
            break;
        }
    }
    SetLampText(kWebLampId, text, color);
}

// Values the station has not refreshed for a while outweigh what they say: the first line tells
// which (the process data, or else the diagnosis) and since when they are old, until a readable
// reply refreshes them.
void CUIModShowDlg::TellStaleValues(QString& first) {
    // A unit list that stops at an unknown unit is read at the connect and polled no more:
    // nothing of it grows old.
    if (m_pHub->HasUnknownUnit()) return;
    FreshDataKind kind = FreshDataKind::ProcessData;
    auto since = m_pHub->GetStaleSince(kind);
    if (!since) {
        kind = FreshDataKind::Diagnosis;
        since = m_pHub->GetStaleSince(kind);
    }
    if (!since) return;
    m_dwStatusColor = kRed;
    const bool values = kind == FreshDataKind::ProcessData;
    unsigned textId = values ? kTextValuesOldSince : kTextDiagnosisOldSince;
    switch (m_pHub->GetReadFailure(kind)) {
    case ReadFailure::ErrorStatus:
        textId = values ? kTextValuesOldStationError : kTextDiagnosisOldStationError;
        break;
    case ReadFailure::Unreadable:
        textId = values ? kTextValuesOldUnreadable : kTextDiagnosisOldUnreadable;
        break;
    case ReadFailure::None:
        break;
    }
    first = Text(textId).arg(QString::asprintf("%02d:%02d:%02d", since->hour, since->minute, since->second));
}

void CUIModShowDlg::MakeErrorSummary(QString& first, QString& second) {
    m_dwStatusColor = kRed;
    first = Text(kTextInError);
    if (m_pHub != nullptr && m_pHub->HasUnknownUnit()) {
        second = Text(kTextOldSoftware);
        return;
    }
    // Until every unit's diagnosis has been read once, an empty or short list says nothing yet.
    if (m_pHub == nullptr || !m_pHub->HasReadDiagnoses()) {
        m_dwStatusColor = kBlack;
        first = Text(kTextReadingDiagnoses);
        second.clear();
        return;
    }
    if (m_errors.empty()) {
        m_dwStatusColor = kBlack;
        first = Text(kTextNoError);
        second.clear();
        return;
    }
    // The count is that of the error page's rows: one per active status item of every entry.
    int itemCount = 0;
    for (const UnitErrorEntry& entry : m_errors) {
        std::vector<StatusItem> items;
        m_errorDisplays.GetActiveStatusItems(entry.dwUnitIdWord, entry.wErrorBits, items);
        itemCount += static_cast<int>(items.size());
    }
    if (m_errors.size() > 1) {
        second = QString::asprintf("%3d ", itemCount) + Text(kTextErrorsOccurred);
        return;
    }
    const UnitErrorEntry& entry = m_errors.front();
    if (itemCount != 1) {
        second = QStringLiteral(" ") + Text(kTextCurrently) + QString::asprintf("%3d", itemCount) +
                 Text(kTextErrorsOccurred);
        return;
    }
    second = MakeUnitTitle(entry.dwUnitIdWord);
    if (entry.byChannel != UnitErrorEntry::kWholeUnit) second += QString::asprintf(" %3d", entry.byChannel);
}

bool CUIModShowDlg::IsOwnControl(QWidget* control) {
    return control != nullptr && (control == GetDlgItem(kTabCtrlId) || control == GetDlgItem(kConnectButtonId));
}

void CUIModShowDlg::ShowAboutBox() {
    CMsgBox::Run(Window(), QString::fromLatin1(CMsgBox::kPlainCaption),
                 Text(kTextVersion) + QStringLiteral(" ") + QString::fromLatin1(kVersionText), kInformation);
}

// ---- closing ----

bool CUIModShowDlg::HasForcedUnit() {
    const int count = m_pHub == nullptr ? 0 : m_pHub->GetUnitCount();
    for (int unit = 0; unit < count; ++unit) {
        for (int32_t kind : {kUnitInputForce, kUnitOutputForce}) {
            DataBlock block(nullptr, kForceProbeBytes, kind, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
            m_pHub->GetUnitData(unit, &block);
            if (block.pData == nullptr || block.wLength <= block.wOffset) continue;
            const uint8_t* masks = block.pData + block.wOffset;
            const uint16_t length = std::min<uint16_t>(block.wLength - block.wOffset, kForceProbeBytes);
            if (std::any_of(masks, masks + length, [](uint8_t byte) { return byte != 0; })) return true;
        }
    }
    return false;
}

bool CUIModShowDlg::OnClose() {
    if (!HasForcedUnit()) return true;
    return ShowPlainMsgBox(Text(kTextForcedExit), kOkCancel | kExclamation) == IDOK;
}

// ---- sub-windows ----

void CUIModShowDlg::ForEachBoundSubWindow(const std::function<void(CSubDlg&)>& visit) {
    for (int i = 0; i < m_nBoundCount && i < kSubWindowCount; ++i)
        if (CSubDlg* sub = m_subWindows[static_cast<size_t>(i)]) visit(*sub);
}

void CUIModShowDlg::ShowSubWindow(int index) {
    if (index < 0 || index >= kSubWindowCount) return;
    CSubDlg* sub = m_subWindows[static_cast<size_t>(index)];
    if (sub == nullptr || !sub->HasWindow()) return;
    m_subWindowCascade.Place(*sub->Window(), *Window());
    sub->Window()->show();
    sub->Window()->raise();
    // Already open behind the main window, raise() alone leaves the keys where they were.
    sub->Window()->activateWindow();
    ForEachBoundSubWindow([this](CSubDlg& bound) { bound.NotifyState(0, m_nConnState); });
}

void CUIModShowDlg::ShowMainWindow() {
    if (!HasWindow()) return;
    // Shown again without its place, a window manager may put it elsewhere each time.
    if (!Window()->isVisible() && m_hiddenAt) Window()->move(*m_hiddenAt);
    m_hiddenAt.reset();
    Window()->showNormal();
    Window()->raise();
}

// ---- worker, timers and the connection life cycle ----

// One pass of the worker thread: the hub's send and receive steps, nothing else.
void CUIModShowDlg::WorkerLoop() {
    // Read before the exchange: a link that ends while its challenge is read must not ask for a
    // login.
    const unsigned link = m_linkNumber.load();
    m_pHub->SendNext();
    if (!m_pHub->Receive() && link == m_linkNumber.load()) {
        SetPolling(false);
        Timers().RequestKill(kAnalysisTimer);
        m_authLostLink.store(link);
        if (!m_bAuthLost.exchange(true)) PostAppMessage(kAuthLost);
    }
    if (LogManager::GetInstance().m_sendFailed != 0) {
        SetPolling(false);
        PostAppMessage(kCommLost);
        PostAppMessage(kNoResponse);
    }
}

void CUIModShowDlg::OnTimer(int id) {
    switch (id) {
    case kAnalysisTimer:
        SetPolling(false);
        m_pHub->AnalyzeReceived();
        if (TellUnitsChanged()) break;
        // The refusals held while a write waited go in the box of the link's end, with that write.
        if (CheckResend()) break;
        // Not while the link is down, a login is asked for or a failed send waits for its box.
        if (Timers().IsRunning(kAnalysisTimer) && !m_bAuthLost.load() && LogManager::GetInstance().m_sendFailed == 0)
            SetPolling(true);
        ShowRefusedWrites();
        break;
    case kStartupTimer:
        StepStartup();
        break;
    case kStatusTimer:
        RefreshStatus();
        break;
    case kGroup0Timer:
        m_pHub->RequestSequence(kGroupCyclic);
        m_worker.Wake();
        break;
    case kGroup1Timer:
        m_pHub->RequestSequence(kGroupChecksums);
        m_worker.Wake();
        break;
    case kGroup2Timer:
        m_pHub->RequestSequence(kGroupKeepAlive);
        m_worker.Wake();
        break;
    case kRewindTimer:
        RewindDebugFile();
        break;
    default:
        break;
    }
}

void CUIModShowDlg::OnAppMessage(int number) {
    switch (number) {
    case kBindNext:
        BindNextSubWindow();
        break;
    case kAuthLost:
        RunAfterTick(*this, [this] { OnAuthLost(); });
        break;
    case kNoResponse:
        if (LogManager::GetInstance().m_sendFailed != 0) {
            LogManager::GetInstance().m_sendFailed = 0;
            AskReconnect(TakeLinkEndTextId());
        }
        break;
    case kCommLost:
        // A failure met after the link ended (the user's Disconnect, a give-up already told)
        // belongs to that link: its end is not told a second time.
        if (m_nConnState == 0) {
            LogManager::GetInstance().m_sendFailed = 0;
            break;
        }
        CloseLink();
        break;
    default:
        break;
    }
}

bool CUIModShowDlg::CheckResend() {
    LogManager& status = LogManager::GetInstance();
    const auto resends = static_cast<uint8_t>(m_pHub->CheckTimeout());
    if (resends > 0) {
        ComErrInfo& error = status.m_comErr;
        if (error.kind == 0) error.Set(error.code, error.unit, ComErrInfo::kResent, 1);
        m_pHub->RequestSequence(kGroupCommandError);
    }
    if (resends == kResendGivenUp || status.m_transferState == LogManager::kTransferTimedOut) {
        DebugTrace("再送の回数が3回を超えたので切断\r\n");
        // The error the link recorded since the request went out: a reply that came and failed its
        // checks is no silence.
        const unsigned textId = RepliesFailedTheirChecks(status.m_comErr.kind) ? kTextRepliesUnreadable : kTextNoResponse;
        CloseLink();
        status.m_resendLimit = 1;
        AskReconnect(textId);
        return true;
    }
    return false;
}

bool CUIModShowDlg::TellUnitsChanged() {
    if (!m_pHub->TakeUnitsChanged()) return false;
    DebugTrace("ユニット構成が変わったので切断\r\n");
    EndLinkOfferingRetry(kTextUnitsChanged, /*dropUnits=*/true);
    return true;
}

// Units whose windows go with the link go once it is down (its status told, which would write
// over theirs) and before the box lists the writes left unanswered.
void CUIModShowDlg::EndLinkOfferingRetry(unsigned textId, bool dropUnits) {
    CloseLink();
    if (dropUnits) DropFormerUnits();
    AskReconnect(textId);
}

// Which of the units read at the connect are still there is not known (a size that no longer fits
// names no unit, and a unit gone moves every one after it), so the windows of them all go, their
// device windows with them, and the station pages show none of them until a connect reads them.
void CUIModShowDlg::DropFormerUnits() {
    ForEachBoundSubWindow([](CSubDlg& sub) { sub.Unbind(); });
    m_nBoundCount = 0;
    ShowUnitsUnread(kTextUnitsChanged);
}

// One box for every refusal the analysis just found, each named once, over the window that
// holds the edit, once the tick has returned; the edits stay in their pages for another try.
void CUIModShowDlg::ShowRefusedWrites() {
    const std::vector<RefusedWrite> refusals = m_pHub->TakeRefusedWrites();
    if (refusals.empty()) return;
    const QStringList lines = WriteTexts::Refused(refusals);
    CTmplDlg* editWindow = this;
    // The clock is set and the latched LEDs reset from the coupler's window (unit 0); the error
    // log is cleared in this one.
    const RefusedWrite& first = refusals.front();
    const bool editedInSub = first.NamesUnit() || first.what == RefusedWrite::What::Clock ||
                             first.what == RefusedWrite::What::LatchReset;
    if (CSubDlg* sub = editedInSub && first.unit < kSubWindowCount ? m_subWindows[first.unit] : nullptr;
        sub != nullptr && sub->HasWindow() && sub->Window()->isVisible())
        editWindow = sub;
    PostMsgBox(*editWindow, lines.join(QLatin1Char('\n')), kExclamation, [editWindow](int) {
        // The box took the focus; the user goes on where the edit is.
        if (editWindow->HasWindow() && editWindow->Window()->isVisible()) {
            editWindow->Window()->raise();
            editWindow->Window()->activateWindow();
        }
    });
}

void CUIModShowDlg::StartComm() {
    SetTimer(kAnalysisTimer);
    CommCounter::GetInstance().Reset(1);
    m_pHub->RequestSequence(kGroupOnConnect);
    SetTimer(kStartupTimer);
    SetTimer(kRewindTimer);
    m_nStartupState = 1;
    m_bAuthLost.store(false);
    m_bLoginGiven = false;
    LogManager& status = LogManager::GetInstance();
    status.m_resendLimit = 0;
    status.m_comErr.Reset();
    // An abandoned multi-line request of the last connection must not end this one.
    status.m_transferState = LogManager::kTransferIdle;
    SetPolling(true);
}

void CUIModShowDlg::HideForConnect() {
    // Only a connect from the connection dialog hides this window behind its progress; a Retry
    // keeps it in view, so that whatever the Retry ends in is told over it.
    if (m_pSoftSet->HasWindow()) {
        if (Window()->isVisible()) m_hiddenAt = Window()->pos();
        Window()->hide();
    }
    // The units of the new link are bound anew; those it lacks stay unbound.
    ForEachBoundSubWindow([](CSubDlg& sub) { sub.Unbind(); });
}

// The status refresh follows the connection's state alone, so that it runs however the
// connection was made: the connection dialog, a Retry or the start-up.
void CUIModShowDlg::SetConnState(int state) {
    if (state != 0) {
        StartComm();
        SetTimer(kStatusTimer);
        HideForConnect();
    } else {
        for (int timer : {kGroup0Timer, kGroup1Timer, kGroup2Timer, kAnalysisTimer, kStatusTimer})
            KillTimer(timer);
        m_bAuthLost.store(false);
        SetPolling(false);
        Window()->update();
    }
    NotifyPages(0, state);
    ForEachBoundSubWindow([state](CSubDlg& sub) { sub.NotifyState(0, state); });
    m_pSoftSet->NotifyState(0, state);
    m_dwStatusColor = kRed;
    SetStatusLines(Text(kTextOffline), QString());
    if (QWidget* lamp = GetDlgItem(kConnLampId)) lamp->update();
}

void CUIModShowDlg::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    if (kind == 0) {
        SetLampText(kConnLampId, QStringLiteral("●"), value != 0 ? kGreen : kRed);
        SetConnState(value);
        m_nConnState = value;
        ResetWebLamp();
    } else if (kind == 1) {
        if (m_nStartupState == 8) ApplyLanguage(value);
        if (m_nConnState == 0) ShowOfflineWord();
        // The connection dialog tells the language at each opening and connect too: a reader is
        // told of new names only when there are.
        if (value != m_nToldLanguage) TellReaderNamesChanged();
        m_nToldLanguage = value;
    }
}

void CUIModShowDlg::ApplyLanguage(int languageId) {
    SetTexts();
    NotifyPages(1, languageId);
    ForEachBoundSubWindow([languageId](CSubDlg& sub) {
        if (sub.HasWindow()) sub.NotifyState(1, languageId);
    });
}

// The user ended the link: a write still unanswered is told now, since no Retry box follows to
// list it.
void CUIModShowDlg::Disconnect() {
    CloseLink();
    TellUnansweredWrites();
}

void CUIModShowDlg::TellUnansweredWrites() {
    const QStringList lost = LostWriteLines();
    if (!lost.isEmpty()) PostMsgBox(*this, lost.join(QLatin1Char('\n')), kExclamation);
}

void CUIModShowDlg::CloseLink() {
    m_pHub->Disconnect();
    ++m_linkNumber;
    SetPolling(false);
    NotifyState(0, 0);
    RefreshStatus();
}

void CUIModShowDlg::StepStartup() {
    switch (m_nStartupState) {
    case 1: {
        const int count = m_pHub->GetUnitCount();
        if (m_pHub->IsUnitOrderRefused())
            EndUnitlessStartup();
        else if (m_pHub->HasUnknownUnit())
            StartStationPolling(0, false);
        else if (count > 0)
            StartStationPolling(0, true);
        else if (count == 0)
            StartStationPolling(kErrorLogTab, false);
        break;
    }
    case 5: {
        const CommCounter& counter = CommCounter::GetInstance();
        if (counter.GetAnswered() >= counter.GetSent()) m_nStartupState = 2;
        break;
    }
    case 2:
        PrepareBinding();
        break;
    case 8:
        KillTimer(kStartupTimer);
        break;
    default:
        break;
    }
}

// The station's unit order came and could not be taken: no unit will be known, so the start-up
// waits for nothing more; the attempt ends, with Retry offered.
void CUIModShowDlg::EndUnitlessStartup() {
    DebugTrace("ユニット構成を受け取れなかったので切断\r\n");
    KillTimer(kStartupTimer);
    m_nStartupState = 0;
    EndLinkOfferingRetry(kTextUnitInfoFailed);
}

// The end of state 1: the tab to show, and whether the station has units to poll and bind.
void CUIModShowDlg::StartStationPolling(int tab, bool units) {
    TabCtrl()->SetCurSel(tab);
    // Shown whatever the station: a units change hid it, and a station without units to poll
    // shows it disabled, as at a first connect.
    TabCtrl()->show();
    TabCtrl()->setEnabled(units);
    ShowSelectedPage();
    CommCounter& counter = CommCounter::GetInstance();
    if (!units) {
        m_pHub->RequestSequence(kGroupNoUnits);
        counter.StopAccumulate();
        m_nStartupState = 3;
        return;
    }
    m_pHub->RequestSequence(kGroupUnitsKnown);
    counter.AddExpected(static_cast<uint16_t>(m_pHub->GetUnitCount()));
    counter.StopAccumulate();
    for (int timer : {kGroup0Timer, kGroup1Timer, kGroup2Timer}) SetTimer(timer);
    m_nStartupState = 5;
    m_worker.Wake();
}

void CUIModShowDlg::PrepareBinding() {
    ResetWebLamp();
    m_dwStatusColor = kBlack;
    m_nBoundCount = 0;
    m_nStartupState = 4;
    PostAppMessage(kBindNext);
}

void CUIModShowDlg::BindNextSubWindow() {
    // The start-up of a link that ended goes on and may post a bind step just before a Retry
    // connects; run in the new start-up, it would find no unit yet and end that start-up at once.
    if (m_nStartupState != 4) {
        DebugTrace("前の接続のユニット割当を捨てた(状態 %d)\r\n", m_nStartupState);
        return;
    }
    const std::vector<uint32_t> words = UnitIdWords();
    const int index = m_nBoundCount;
    CSubDlg* sub = index < kSubWindowCount ? m_subWindows[static_cast<size_t>(index)] : nullptr;
    if (sub != nullptr && index < static_cast<int>(words.size())) {
        sub->SetMainWindow(this);
        sub->SetWindowPlacement([this](QWidget& window) { m_subWindowCascade.Place(window, *Window()); });
        sub->SetDataIF(m_pHub);
        for (const auto& definition : m_stdDefinitions) sub->AddStdDefLoader(definition);
        sub->SetUnit(words[static_cast<size_t>(index)], static_cast<uint8_t>(index));
        if (sub->HasWindow()) sub->Window()->hide();
    }
    CommCounter::GetInstance().CountReceive();
    ++m_nBoundCount;
    if (m_nBoundCount < std::min(m_pHub->GetUnitCount(), kSubWindowCount)) {
        PostAppMessage(kBindNext);
        return;
    }
    m_nStartupState = 8;
    // A language chosen while the start-up ran (the connection dialog applies it as its
    // progress ends, which may be before the last unit is bound) was not taken then.
    ApplyLanguage(GetLanguageHolder().m_languageId);
}

void CUIModShowDlg::OnAuthLost() {
    const unsigned link = m_authLostLink.load();
    if (!IsLinkUp(link)) {
        DebugTrace("切断した接続のログインは求めない\r\n");
        return;
    }
    // A login demanded again on the same connection is the station refusing the one handed over.
    m_pLogin->SetLoginRefused(m_bLoginGiven);
    const int answer = RunModal(*m_pLogin);
    // The link may have ended while the login was open: nothing of it goes on.
    if (!IsLinkUp(link)) {
        DebugTrace("ログインの間に接続が終わった\r\n");
        return;
    }
    if (answer == IDOK) {
        m_pHub->SetUserAndPassword(m_pLogin->UserName().toStdString(), m_pLogin->Password().toStdString());
        m_bLoginGiven = true;
        m_bAuthLost.store(false);
        SetPolling(true);
        SetTimer(kAnalysisTimer);
        return;
    }
    // A write confirmed once the cancel ended the link is never sent, and its page tells it then.
    CloseLink();
    TellUnansweredWrites();
}

bool CUIModShowDlg::IsLinkUp(unsigned link) const { return link == m_linkNumber.load() && m_nConnState != 0; }

// The box names the writes as it opens: it may wait behind a box already open, and the writes the
// link took along are named once, by the first box that opens.
void CUIModShowDlg::AskReconnect(unsigned textId) {
    if (m_pHub->GetUnitCount() > 0) ShowMainWindow();
    PostMsgBox(
        *this, [this, textId] { return LinkEndText(textId); }, kRetryCancel | kExclamation,
        [this](int answer) { AnswerReconnect(answer); });
}

// Why the link ended, and every write the user made that went with it untold: a Retry connects
// anew and never sends them.
QString CUIModShowDlg::LinkEndText(unsigned textId) {
    return (QStringList{Text(textId)} + LostWriteLines()).join(QLatin1Char('\n'));
}

// The refusals the hub held while another write waited for its answer come out once the link is
// down, before the writes it took along unanswered and those it never sent. Taken one by one: the
// operands of + are taken in no set order.
QStringList CUIModShowDlg::LostWriteLines() {
    QStringList lines = WriteTexts::Refused(m_pHub->TakeRefusedWrites());
    lines += WriteTexts::Unanswered(m_pHub->TakeUnansweredWrites());
    lines += WriteTexts::Unsent(m_pHub->TakeUnsentWrites());
    return lines;
}

void CUIModShowDlg::AnswerReconnect(int answer) {
    if (answer != IDRETRY) {
        LogManager::GetInstance().WriteLog(TRACE, "通信失敗したorキャンセルした");
        return;
    }
    // The connection dialog, open or connecting, makes the attempt again itself and stays in view
    // with its address; a dialog cannot be run again from inside its own run.
    if (m_pSoftSet->HasWindow() || m_pSoftSet->IsConnecting()) {
        m_pSoftSet->RetryConnect();
        return;
    }
    if (!Reconnect()) LogManager::GetInstance().WriteLog(TRACE, "通信失敗したorキャンセルした");
}

bool CUIModShowDlg::Reconnect() {
    if (m_pSoftSet->Connect(m_pSoftSet->StoredAddress())) {
        ShowMainWindow();
        LogManager::GetInstance().WriteLog(TRACE, "再接続した");
        return true;
    }
    ShowUnitsUnread(kTextUnitInfoFailed);
    ShowMainWindow();
    return false;
}

void CUIModShowDlg::ShowUnitsUnread(unsigned textId) {
    if (QLabel* line = Control(kStatusLine2Id)) line->setText(Text(textId));
    TabCtrl()->SetCurSel(0);
    ShowSelectedPage();
    if (CDlgTmpTab* page = Page(0); page != nullptr && page->HasWindow()) page->Window()->hide();
    TabCtrl()->hide();
}

bool CUIModShowDlg::RunConnectDialog() {
    const int result = RunModal(*m_pSoftSet);
    if (result == IDCANCEL) {
        if (m_pSoftSet->IsConnected()) ShowUnitsUnread(kTextUnitInfoFailed);
        return false;
    }
    return true;
}

bool CUIModShowDlg::RewindDebugFile() {
    DebugFile& file = DebugFile::GetInstance();
    return file.GetHandle() >= 0 && file.Rewind();
}
