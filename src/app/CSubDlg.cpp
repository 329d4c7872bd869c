/*
 * Turns one window into the tabbed view of the unit it is bound to. The constructor makes one page
 * object per page class, and these outlive each binding; SetUnit takes down the earlier unit's
 * page and device windows, asks which page kinds the new unit lists and builds a tab for each. For
 * an IO-Link master it first makes a document and a hidden device window per port and hands them
 * to the pages. Unbind takes the same things down with nothing to follow. The hub and main window
 * are borrowed pointers passed on during SetUnit, so they have to be set before it.
 */
#include "app/CSubDlg.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/CBandedWindow.h"
#include "app/CreatePageByClassName.h"
#include "comm/serial/trace/DebugTrace.h"
#include "data/units/UnitIdWord.h"
#include "iodd/IoddDocument.h"
#include "ui/dialogs/DialogIcon.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/CFontHelper.h"
#include "ui/framework/runs/COpenRuns.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/base/CIolinkDlgTmpTab.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/pages/CNowUnit.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/UnitCatalogue.h"

namespace {

constexpr uint32_t kIolinkMasterKey = 0xD3000000u;
constexpr unsigned kTextViewMain = 470;
constexpr int kSubPageKindCount = 12;
constexpr int kTabMargin = 8;

// The page class, its template and its tab title (a string id; 0 for the fixed ISDU title) of
// each SubPageId. Kinds of one class share its page object.
struct SubPageKind {
    const char* className;
    int templateId;
    unsigned titleId;
};

// The position in the table is the SubPageId, so the order matters. CSetCHDlg stands at 2, 8 and 9
// and SetConnectorDlg at 7 and 10, so the twelve kinds need nine page objects.
constexpr SubPageKind kSubPageKinds[kSubPageKindCount] = {
    {"CNowUnit", 167, 269},         {"CSetUnitDlg", 163, 270},     {"CSetCHDlg", 166, 271},
    {"CForceDlg", 168, 272},        {"CIOLnkMstrISDU", 151, 0},    {"CForceIOLDlg", 157, 272},
    {"CReadDeviceError", 185, 423}, {"SetConnectorDlg", 186, 395}, {"CSetCHDlg", 166, 471},
    {"CSetCHDlg", 166, 472},        {"SetConnectorDlg", 186, 506}, {"IolinkDeviceSubDlg", 208, 554},
};

bool IsSubPageId(int id) { return id >= 0 && id < kSubPageKindCount; }

QFont TitleFont() {
    QFont font = CFontHelper::DialogFont();
    font.setPixelSize(18);
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace

CSubDlg::CSubDlg(CTmplDlg* parent) : CDlgHaveTab(kTemplateId, parent) {
    for (const SubPageKind& kind : kSubPageKinds)
        if (m_pageObjects.count(kind.className) == 0)
            m_pageObjects[kind.className] = CreatePageByClassName(kind.className, kind.templateId, this);
    if (auto* status = dynamic_cast<CNowUnit*>(PageOfClass("CNowUnit"))) status->SetClearWatch(&m_clearWatch);
}

void CSubDlg::SetMainWindow(CTmplDlg* mainWindow) {
    m_pMainWindow = mainWindow;
    m_clearWatch.SetMainWindow(mainWindow);
}

void CSubDlg::SetDataIF(CUItoDataIF* hub) {
    m_pHub = hub;
    m_clearWatch.SetDataIF(hub);
}

CSubDlg::~CSubDlg() {
    // The window goes last: ReleaseIolinkObjects looks among its children for retired windows,
    // which it could not do once the window is destroyed.
    DestroyPages();
    ReleaseIolinkObjects();
    DestroyWindow();
}

QWidget* CSubDlg::MakeWindow(QWidget* parentWindow) {
    return new CBandedWindow(parentWindow, this, WindowBands{18, 18, 4});
}

bool CSubDlg::OnInitDialog() {
    QWidget* window = Window();
    window->setWindowTitle(QStringLiteral("VRK KSVTools SubWindow"));
    auto* title = new QLabel(window);
    title->setFont(TitleFont());
    RegisterControl(kTitleId, title);
    auto* viewMain = new QPushButton(window);
    QObject::connect(viewMain, &QPushButton::clicked, [this] { ShowMainWindow(); });
    RegisterControl(kViewMainId, viewMain);
    CreateTabCtrl(kTabCtrlId);
    SetDialogIcon(*this);
    window->setMinimumSize(kMinWidth, kMinHeight);
    window->resize(kMinWidth, kMinHeight);
    return true;
}

// At 640 by 640 the title ends at x 432, the button starts at 440, and the tab control is 624 wide
// and 514 high.
void CSubDlg::OnSize(int width, int height) {
    if (QWidget* title = GetDlgItem(kTitleId)) title->setGeometry(12, 44, width - 220, 30);
    if (QWidget* viewMain = GetDlgItem(kViewMainId)) viewMain->setGeometry(width - 200, 44, 188, 30);
    if (TabCtrl() != nullptr) TabCtrl()->setGeometry(kTabMargin, 82, width - 2 * kTabMargin, height - 82 - 44);
}

void CSubDlg::AddStdDefLoader(std::pair<std::string, IoddDocument*> definition) {
    m_stdDefinitions.insert(std::move(definition));
}

QString CSubDlg::SubPageTitle(SubPageId id) {
    if (!IsSubPageId(id)) return QString();
    const SubPageKind& kind = kSubPageKinds[id];
    if (kind.titleId == 0) return QStringLiteral("  ISDU  ");
    QString title;
    return LoadStringById(title, kind.titleId);
}

// Ids outside the table are dropped here, so AddPage can index kSubPageKinds without a test of its
// own. The listed order becomes the tab order.
std::vector<int> CSubDlg::SubPageIds() const {
    std::vector<int> listed;
    DataCnv().GetSubPageIds(m_dwUnitIdWord, listed);
    std::vector<int> ids;
    for (int id : listed)
        if (IsSubPageId(id)) ids.push_back(id);
    return ids;
}

void CSubDlg::SetUnit(uint32_t unitIdWord, uint8_t unitNumber) {
    m_dwUnitIdWord = unitIdWord;
    m_byUnitNumber = unitNumber;
    m_clearWatch.SetUnit(unitIdWord, unitNumber);
    if (!HasWindow()) return;
    SetTexts();
    // Pages and device windows of an earlier binding go first, tabs and all: the unit may be
    // another kind now.
    DestroyPages();
    ReleaseIolinkWindows();
    const std::vector<int> ids = SubPageIds();
    AllocPages(static_cast<int>(ids.size()));
    // The documents reach the page objects before AddPage creates the page windows. For a unit
    // that is no master, the pages keep the null pointers ReleaseIolinkWindows has just given
    // them.
    if (CreateIolinkWindows()) BindIolinkPages();
    for (size_t i = 0; i < ids.size(); ++i) AddPage(static_cast<int>(i), ids[i]);
    // AddPage inserts tabs with empty titles; the empty first one differs from the status title,
    // so SetTabTitles fills them all.
    SetTabTitles();
    TabCtrl()->SetCurSel(0);
    WidenForTabs();
    LayoutPages();
}

// Every tab title readable at once: the window is widened to the row of tabs when it is narrower,
// and is not made narrower than that row.
void CSubDlg::WidenForTabs() {
    // A row of 700 pixels needs 700 + 16 + 8 = 724, which becomes the minimum width; a row of 500
    // needs 524, and the minimum stays at 640.
    const int needed = TabCtrl()->TabBar()->sizeHint().width() + 2 * kTabMargin + 8;
    Window()->setMinimumWidth(std::max(kMinWidth, needed));
    if (Window()->width() < needed) Window()->resize(needed, Window()->height());
}

void CSubDlg::AddPage(int index, SubPageId id) {
    CDlgTmpTab* page = PageOfClass(kSubPageKinds[id].className);
    SetPage(index, page);
    TabCtrl()->InsertItem(index, QString());
    page->SetDataIF(m_pHub);
    CreatePageWindow(index);
    page->SetUnit(m_dwUnitIdWord, m_byUnitNumber);
    page->Window()->hide();
}

bool CSubDlg::CreateIolinkWindows() {
    // The unit word is compared under the mask for its own kind; a unit that is no master returns
    // here with nothing released or made.
    if ((m_dwUnitIdWord & GetUnitKindMask(m_dwUnitIdWord)) != kIolinkMasterKey) return false;
    // Every device window gets all eight documents, so all of them are new before the first one.
    ReleaseIolinkObjects();
    IoddDocument* documents[kPortCount];
    for (int port = 0; port < kPortCount; ++port) {
        m_documents[static_cast<size_t>(port)] = std::make_unique<IoddDocument>();
        documents[port] = m_documents[static_cast<size_t>(port)].get();
    }
    for (int port = 0; port < kPortCount; ++port) {
        auto device = std::make_unique<CDeviceDlg>(nullptr);
        device->CreateWindow(nullptr);
        device->SetDataInterface(m_pHub);
        device->SetUnitPort(m_dwUnitIdWord, m_byUnitNumber, static_cast<uint8_t>(port));
        device->SetOwners(this, m_pMainWindow);
        // m_placeWindow is read when a device window asks for its place, not now, so a placement
        // set later still counts; with none set the window is left where it is.
        device->SetPlacement([this](QWidget& window) {
            if (m_placeWindow) m_placeWindow(window);
        });
        device->SetIoddDocuments(documents);
        device->Window()->hide();
        m_deviceWindows[static_cast<size_t>(port)] = std::move(device);
    }
    return true;
}

// Also called after a release, when the arrays hold null: the same calls then take the old
// pointers out of the pages.
void CSubDlg::BindIolinkPages() {
    IoddDocument* documents[kPortCount];
    DeviceWindowIF* windows[kPortCount];
    for (int port = 0; port < kPortCount; ++port) {
        documents[port] = m_documents[static_cast<size_t>(port)].get();
        windows[port] = m_deviceWindows[static_cast<size_t>(port)].get();
    }
    for (const auto& [className, page] : m_pageObjects)
        if (auto* iolinkPage = dynamic_cast<CIolinkDlgTmpTab*>(page.get()))
            iolinkPage->SetIoddDocuments(documents, kPortCount);
    if (auto* registration = dynamic_cast<IolinkDeviceSubDlg*>(PageOfClass("IolinkDeviceSubDlg"))) {
        registration->SetDeviceWindows(windows, kPortCount);
        registration->SetStandardDefinitions(m_stdDefinitions);
    }
}

void CSubDlg::Unbind() {
    m_clearWatch.EndWatching();
    if (HasWindow()) Window()->hide();
    DestroyPages();
    ReleaseIolinkWindows();
}

void CSubDlg::ReleaseIolinkWindows() {
    ReleaseIolinkObjects();
    // The pages keep no pointer to what went.
    BindIolinkPages();
}

// A box or modal run open over one of the master's windows was opened by a handler of a page that
// returns into its objects once the run has ended: the device windows and documents then stay
// until every window retired under such a run has gone, which is after the runs have returned.
void CSubDlg::ReleaseIolinkObjects() {
    // Takes the objects over from the two arrays. With no retired window it is their sole owner
    // and deletes them as the function returns; with two, each connection made below holds a
    // share, and the objects go with the second window.
    auto released = std::make_shared<IolinkObjects>();
    std::vector<QPointer<QWidget>> retired;
    for (size_t port = 0; port < kPortCount; ++port) {
        if (auto& device = m_deviceWindows[port]) {
            // A QPointer turns null when its window is deleted, which tells a window that
            // DestroyWindow deleted from one that is still there.
            const QPointer<QWidget> window = device->Window();
            device->DestroyPages();
            device->DestroyWindow();
            // A window left after DestroyWindow is retired.
            if (!window.isNull()) retired.push_back(window);
        }
        // The moves leave both slots null, so Document and DeviceWindow answer null for the port
        // until CreateIolinkWindows fills them again.
        released->devices[port] = std::move(m_deviceWindows[port]);
        released->documents[port] = std::move(m_documents[port]);
    }
    // Retired windows of this window's own pages count too; SetUnit, Unbind and the destructor
    // destroy the pages first, so those are already among the children here.
    if (HasWindow())
        for (QWidget* child : Window()->findChildren<QWidget*>())
            if (COpenRuns::IsRetired(child)) retired.emplace_back(child);
    if (!retired.empty())
        DebugTrace("CSubDlg::ReleaseIolinkObjects(%d) unit %d: a run is open; released once it returned\r\n",
                   __LINE__, m_byUnitNumber);
    // Each connection holds them; the last goes with the last retired window.
    for (const QPointer<QWidget>& window : retired) QObject::connect(window, &QObject::destroyed, [released] {});
}

void CSubDlg::SetTabTitles() {
    DisableSomeTabsCtrl* tabs = TabCtrl();
    if (tabs == nullptr || tabs->GetItemCount() == 0) return;
    // The first tab stands for all: when it already shows the status title in the current
    // language, the others are taken to be right and are not set again.
    if (tabs->TabBar()->tabText(0) == SubPageTitle(kSubPageCurrentStatus)) return;
    const std::vector<int> ids = SubPageIds();
    for (int i = 0; i < tabs->GetItemCount() && i < static_cast<int>(ids.size()); ++i)
        tabs->SetItemText(i, SubPageTitle(ids[static_cast<size_t>(i)]));
    tabs->update();
}

void CSubDlg::SetTexts() {
    SetTabTitles();
    SetItemTextFromId(kTextViewMain, kViewMainId, this);
    if (QLabel* title = TitleLabel())
        title->setText(QString::asprintf("NO.%02d ", m_byUnitNumber) + MakeUnitTitle(m_dwUnitIdWord));
}

// A window whose unit word is still 0 ignores the notice. Kind 0 carries the connection state, and
// its value 0, the link being down, ends the watch on clears. Kind 1 is a change of language: the
// pages are told first, then this window renews its own texts.
void CSubDlg::NotifyState(int kind, int value) {
    if (m_dwUnitIdWord == 0) return;
    if (kind == 0 && value == 0) m_clearWatch.EndWatching();
    NotifyPages(kind, value);
    if (kind != 1 || !HasWindow()) return;
    SetTexts();
    // The tab titles of the new language may need a wider row.
    if (TabCtrl()->GetItemCount() == 0) return;
    WidenForTabs();
    LayoutPages();
}

bool CSubDlg::IsOwnControl(QWidget* control) {
    // Without the null test, a null control would equal a control that does not exist yet and
    // count as the window's own.
    return control != nullptr && (control == GetDlgItem(kTabCtrlId) || control == GetDlgItem(kViewMainId));
}

IoddDocument* CSubDlg::Document(int port) const {
    return port >= 0 && port < kPortCount ? m_documents[static_cast<size_t>(port)].get() : nullptr;
}

CDeviceDlg* CSubDlg::DeviceWindow(int port) const {
    return port >= 0 && port < kPortCount ? m_deviceWindows[static_cast<size_t>(port)].get() : nullptr;
}

CDlgTmpTab* CSubDlg::PageOfClass(const std::string& className) const {
    const auto found = m_pageObjects.find(className);
    return found == m_pageObjects.end() ? nullptr : found->second.get();
}

QLabel* CSubDlg::TitleLabel() const { return qobject_cast<QLabel*>(GetDlgItem(kTitleId)); }

QPushButton* CSubDlg::ViewMainButton() const { return qobject_cast<QPushButton*>(GetDlgItem(kViewMainId)); }

void CSubDlg::ShowMainWindow() {
    if (m_pMainWindow == nullptr || !m_pMainWindow->HasWindow()) return;
    QWidget* main = m_pMainWindow->Window();
    main->show();
    main->raise();
    main->activateWindow();
}
