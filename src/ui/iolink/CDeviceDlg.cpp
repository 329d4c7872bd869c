/*
 * Runs a tabbed window for one unit and port, with tabs that follow the port's document. The
 * setters only store values; BuildPages hands them to the pages, so unit, port, documents and hub
 * have to be set before it. The page objects are made once in the constructor, and BuildPages
 * picks which of them go on tabs. The event hook renews the title and button texts at each paint
 * of the window, and NotifyState does so at once for kind 1.
 */
#include "ui/iolink/CDeviceDlg.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QWidget>

#include "iodd/IoddDocument.h"
#include "ui/dialogs/DialogIcon.h"
#include "ui/framework/CFontHelper.h"
#include "ui/framework/WindowBands.h"
#include "ui/framework/lists/CEventHook.h"
#include "ui/iolink/device/DeviceCommon.h"
#include "ui/iolink/device/DeviceProcessDataDlg.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/UnitCatalogue.h"

namespace {

constexpr unsigned kMainWindowText = 470;
constexpr unsigned kSubWindowText = 562;
constexpr int kTitleFontHeight = 18;
constexpr int kMargin = 8;
constexpr int kTitleHeight = 28;
constexpr int kInitialWidth = 760;
constexpr int kInitialHeight = 760;
constexpr const char* kCaption = "KSVTools Device SubWindow";
// Indexed by tab kind, so the order must follow kCommonTab, kProcessDataTab and then kFirstMenuTab
// plus the role: role 1 is kind 3, " Parameter ".
constexpr const char* kTabLabels[] = {" Common ",      " ProcessData ", " Identification ",
                                      " Parameter ",   " Observation ", " Diagnosis "};

}  // namespace

CDeviceDlg::CDeviceDlg(CTmplDlg* parent)
    : CDlgHaveTab(kTemplateId, parent),
      m_pCommon(std::make_unique<DeviceCommon>(this)),
      m_pProcessData(std::make_unique<DeviceProcessDataDlg>(this)) {
    for (auto& page : m_menuPages) page = std::make_unique<CIoddDeviceList>(this);
}

// The pages' windows go first, while the page objects are whole.
CDeviceDlg::~CDeviceDlg() {
    // The hook goes first, so that no paint or button click reaches this object while its pages
    // and window are taken down. The pointer is null if OnInitDialog never ran, and deleting null
    // does nothing.
    delete m_pHook.data();
    DestroyPages();
    DestroyWindow();
}

void CDeviceDlg::SetUnitPort(uint32_t unitIdWord, uint8_t unitNumber, uint8_t port) {
    m_dwUnitIdWord = unitIdWord;
    m_byUnitNumber = unitNumber;
    m_byPort = port;
}

void CDeviceDlg::SetOwners(CTmplDlg* subWindow, CTmplDlg* mainWindow) {
    m_pSubWindow = subWindow;
    m_pMainWindow = mainWindow;
}

void CDeviceDlg::SetIoddDocuments(IoddDocument* const* documents) {
    // Reads kPortCount entries, so the caller's array needs all eight. Only the pointers are
    // copied: the documents are not owned here and must stay alive while they are set.
    for (int port = 0; port < kPortCount; ++port) m_documents[static_cast<size_t>(port)] = documents[port];
}

IoddDocument* CDeviceDlg::Document(int port) const {
    return port >= 0 && port < kPortCount ? m_documents[static_cast<size_t>(port)] : nullptr;
}

bool CDeviceDlg::OnInitDialog() {
    Window()->setWindowTitle(QString::fromLatin1(kCaption));
    SetDialogIcon(*this);
    Window()->setMinimumSize(kMinimumSize, kMinimumSize);
    auto* title = new QLabel(Window());
    QFont font = CFontHelper::DialogFont();
    font.setPixelSize(kTitleFontHeight);
    font.setBold(true);
    title->setFont(font);
    RegisterControl(kTitleStatic, title);
    auto* mainButton = new QPushButton(Window());
    auto* subButton = new QPushButton(Window());
    RegisterControl(kMainWindowButton, mainButton);
    RegisterControl(kSubWindowButton, subButton);
    CreateTabCtrl(kTabCtrlId);
    m_pHook = new CEventHook(Window(), [this](QObject* watched, QEvent* event) { return HandleEvent(watched, event); });
    m_pHook->Watch(Window());
    // With the hook as context both connections end with it. The owners are read at the click, so
    // SetOwners may come after the window is made.
    QObject::connect(mainButton, &QAbstractButton::clicked, m_pHook, [this] { GoTo(m_pMainWindow); });
    QObject::connect(subButton, &QAbstractButton::clicked, m_pHook, [this] { GoTo(m_pSubWindow); });
    // Needs the tab control made above, else it returns without setting a text. It comes before
    // the resize because OnSize takes the button widths from their texts.
    SetTexts();
    Window()->resize(kInitialWidth, kInitialHeight);
    return true;
}

bool CDeviceDlg::IsOwnControl(QWidget* control) {
    return control != nullptr && (control == GetDlgItem(kTabCtrlId) || control == GetDlgItem(kMainWindowButton));
}

// The title and the two buttons between the bands' first and the tabs; the tabs down to the
// second band.
void CDeviceDlg::OnSize(int width, int height) {
    if (TabCtrl() == nullptr) return;
    const int top = kBandTop + kBandHeight + kMargin;
    int right = width - kMargin;
    // Placed from the right edge leftwards, so the sub-window button ends rightmost. At width 760
    // and a size hint of 84, the first button is 100 wide at x 652 and the next must end at 644.
    for (int id : {kSubWindowButton, kMainWindowButton}) {
        QWidget* button = GetDlgItem(id);
        const int buttonWidth = button->sizeHint().width() + 2 * kMargin;
        right -= buttonWidth;
        button->setGeometry(right, top, buttonWidth, kTitleHeight);
        right -= kMargin;
    }
    GetDlgItem(kTitleStatic)->setGeometry(kMargin, top, std::max(0, right - kMargin), kTitleHeight);
    // At 760 by 760, top is 52, the tabs start at 88 and end at 708, which leaves them 620 high.
    // The max calls keep a very small window from giving negative sizes.
    const int tabTop = top + kTitleHeight + kMargin;
    const int tabBottom = height - kBandTop - kBandHeight - kMargin;
    TabCtrl()->setGeometry(kMargin, tabTop, std::max(0, width - 2 * kMargin), std::max(0, tabBottom - tabTop));
    LayoutPages();
}

std::vector<RoleMenuEntry> CDeviceDlg::BuildTabList() const {
    std::vector<RoleMenuEntry> tabs{{kCommonTab, {}}, {kProcessDataTab, {}}};
    const IoddDocument* document = Document(m_byPort);
    if (document == nullptr) return tabs;
    // Roles outside 0 to 3 are dropped, because PageOfKind indexes m_menuPages without a check.
    // Roles 0 and 2 give the kinds 0, 1, 2, 4, so a tab's index is not its kind.
    for (const RoleMenuEntry& role : document->GetRoleMenus("SpecialistRoleMenuSet"))
        if (role.kind >= 0 && role.kind < kMenuPages) tabs.push_back({kFirstMenuTab + role.kind, role.menuId});
    return tabs;
}

QString CDeviceDlg::TabLabel(int kind) {
    return kind >= 0 && kind < kFirstMenuTab + kMenuPages ? QString::fromLatin1(kTabLabels[kind]) : QString();
}

CIolinkDlgTmpTab* CDeviceDlg::PageOfKind(int kind) const {
    if (kind == kCommonTab) return m_pCommon.get();
    if (kind == kProcessDataTab) return m_pProcessData.get();
    return m_menuPages[static_cast<size_t>(kind - kFirstMenuTab)].get();
}

// Creates one page window per entry of BuildTabList, all hidden until ShowSelectedPage at the end.
// Without a window or tab control it does nothing.
void CDeviceDlg::BuildPages() {
    if (!HasWindow() || TabCtrl() == nullptr) return;
    const std::vector<RoleMenuEntry> tabs = BuildTabList();
    AllocPages(static_cast<int>(tabs.size()));
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        CIolinkDlgTmpTab* page = PageOfKind(tabs[i].kind);
        SetPage(i, page);
        TabCtrl()->InsertItem(i, TabLabel(tabs[i].kind));
        // The page has its documents, hub, unit, port and menu before CreatePageWindow makes its
        // window; ShowMenu follows once that step is done.
        page->SetIoddDocuments(m_documents.data(), kPortCount);
        page->SetDataIF(m_pHub);
        page->SetUnit(m_dwUnitIdWord, m_byUnitNumber);
        page->SetPort(m_byPort);
        page->RegisterMenu(tabs[i].menuId);
        CreatePageWindow(i);
        page->ShowMenu(tabs[i].menuId);
        if (page->HasWindow()) page->Window()->hide();
    }
    LayoutPages();
    EnsureTabLabels();
    TabCtrl()->SetCurSel(0);
    OnSize(Window()->width(), Window()->height());
    ShowSelectedPage();
}

// Returns whether the tab bar exists, not whether a label changed. The first tab's text stands for
// all: while it is right, the others are not looked at.
bool CDeviceDlg::EnsureTabLabels() {
    QTabBar* bar = TabCtrl() == nullptr ? nullptr : TabCtrl()->TabBar();
    if (bar == nullptr) return false;
    if (bar->count() > 0 && bar->tabText(0) == TabLabel(kCommonTab)) return true;
    const std::vector<RoleMenuEntry> tabs = BuildTabList();
    // Bounded by both counts, since the list is made afresh from the document and may differ from
    // the tabs now in the bar.
    for (int i = 0; i < static_cast<int>(tabs.size()) && i < bar->count(); ++i)
        TabCtrl()->SetItemText(i, TabLabel(tabs[i].kind));
    // The labels are checked while the window paints: the tabs repaint after it.
    TabCtrl()->update();
    return true;
}

void CDeviceDlg::SetTexts() {
    if (!EnsureTabLabels()) return;
    QString text;
    static_cast<QAbstractButton*>(GetDlgItem(kMainWindowButton))->setText(LoadStringById(text, kMainWindowText));
    static_cast<QAbstractButton*>(GetDlgItem(kSubWindowButton))->setText(LoadStringById(text, kSubWindowText));
    // Unit 3 on port 2 reads "NO.03 ", the unit's title, then "  Port 2".
    const QString title = QString::asprintf("NO.%02d ", m_byUnitNumber) + MakeUnitTitle(m_dwUnitIdWord) +
                          QStringLiteral("  Port %1").arg(m_byPort);
    auto* label = static_cast<QLabel*>(GetDlgItem(kTitleStatic));
    // This runs inside every paint of the window, so an unchanged title is left alone and asks for
    // no further paint.
    if (label->text() != title) label->setText(title);
}

void CDeviceDlg::NotifyState(int kind, int value) {
    if (m_dwUnitIdWord == 0) return;
    NotifyPages(kind, value);
    if (HasWindow() && kind == 1) {
        SetTexts();
        // New button texts have new size hints, so the buttons and the title beside them are laid
        // out again.
        OnSize(Window()->width(), Window()->height());
    }
}

void CDeviceDlg::OnShowWindow(bool shown) {
    CDlgHaveTab::OnShowWindow(shown);
    // A window minimised is hidden by the window system yet still counts as visible.
    if (shown || Window()->isVisible()) return;
    for (const auto& page : m_menuPages)
        if (page) page->StopTimingRequests();
}

void CDeviceDlg::HideWindow() {
    if (HasWindow()) Window()->hide();
}

void CDeviceDlg::ShowOnTop() {
    // Called at every ShowOnTop, also for a window already open, and before it is shown.
    if (m_place && HasWindow()) m_place(*Window());
    // Already open behind another window, raise() alone leaves the keys where they were.
    GoTo(this);
}

void CDeviceDlg::BringToTop(CTmplDlg* window) {
    if (window == nullptr || !window->HasWindow()) return;
    window->Window()->show();
    window->Window()->raise();
}

void CDeviceDlg::GoTo(CTmplDlg* window) {
    BringToTop(window);
    // BringToTop returns silently for a missing window, so the check is repeated before the window
    // is used.
    if (window == nullptr || !window->HasWindow()) return;
    QWidget* shown = window->Window();
    shown->activateWindow();
    if (QWidget* focus = shown->focusWidget()) focus->setFocus(Qt::ActiveWindowFocusReason);
}

// Call only during the window's paint event, when Qt allows a painter on a widget.
void CDeviceDlg::PaintBands() {
    QPainter painter(Window());
    WindowBands{kBandTop, kBandHeight, kBandInset}.Paint(painter, Window()->rect());
}

bool CDeviceDlg::HandleEvent(QObject* watched, QEvent* event) {
    if (watched != Window() || event->type() != QEvent::Paint) return false;
    SetTexts();
    PaintBands();
    // The paint is consumed, so the window's own paint handler does not run after the bands; other
    // events pass on.
    return true;
}
