#include "ui/dialogs/CSoftSet.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "ui/dialogs/CConnectionOwnerIF.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CTemplateLayout.h"
#include "ui/dialogs/DialogIcon.h"
#include "ui/dialogs/IsControlAmong.h"
#include "ui/dialogs/UserFiles.h"
#include "comm/serial/trace/DebugTrace.h"
#include "data/CUItoDataIF.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/CQtTranslation.h"
#include "ui/framework/reader/LabelForReader.h"
#include "ui/framework/runs/CDeferredCalls.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/ParseIpv4Address.h"
#include "ui/framework/reader/SetAccessibleNameFromId.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/texts/LanguageIds.h"
#include "ui/texts/LoadStringById.h"

namespace {

constexpr unsigned kTextConnect = 102;
constexpr unsigned kTextDisconnect = 103;
constexpr unsigned kTextSoftwareVersion = 105;
constexpr unsigned kTextComPort = 108;
constexpr unsigned kTextIpAddress = 490;
constexpr unsigned kTextConnection = 1440;
constexpr unsigned kTextLanguage = 1441;
constexpr unsigned kTextConnectStation = 246;
constexpr unsigned kTextCommunicationFailed = 248;
constexpr unsigned kTextValueInvalid = 484;

bool IsDigitOrDot(QChar c) { return c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); }

bool IsDigitsAndDots(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsDigitOrDot);
}

bool IsAcceptedAddress(const QString& text) {
    uint8_t bytes[4];
    return ParseIpv4Address(text, bytes, sizeof bytes);
}

QString Text(unsigned textId) {
    QString text;
    return LoadStringById(text, textId);
}

bool ShowsEntries(const QComboBox& list, const std::vector<PortListEntry>& entries) {
    if (list.count() != static_cast<int>(entries.size())) return false;
    for (int row = 0; row < list.count(); ++row) {
        const PortListEntry& entry = entries[static_cast<size_t>(row)];
        if (list.itemText(row) != entry.text || list.itemData(row).toString() != entry.portName) return false;
    }
    return true;
}

}  // namespace

CSoftSet::CSoftSet(CTmplDlg* parent)
    : CTmplDlg(kTemplateId, parent), m_pProgDlg(std::make_unique<CProgDlg>(this)) {
    BlockOnlyOwnersWhenRun();
    m_pProgDlg->BlockOnlyOwnersWhenRun();
}

// The window goes while this object is whole: destroying it hides the language list, which
// reports a close-up.
CSoftSet::~CSoftSet() { DestroyWindow(); }

bool CSoftSet::OnInitDialog() {
    BuildControls();
    ShowConnectionButtons();
    ConnectButton()->setEnabled(false);
    InitLanguage();
    SetTimer(kRefreshTimer);
    SetDialogIcon(*this);
    if (m_nLanguageIndex == -1) {
        const uint32_t localeId = GetUserDefaultLocaleId();
        SetUiLanguage(static_cast<int32_t>(localeId));
        CQtTranslation::Apply(localeId);
    }
    m_byConnected = 0;
    SetTexts();
    return true;
}

void CSoftSet::BuildControls() {
    CTemplateLayout layout(*this, 263, 102, QStringLiteral("Software Configure"));
    auto* kindList = layout.Add<QComboBox>(kKindListId, 8, 6, 74, 12);
    auto* portList = layout.Add<QComboBox>(kPortListId, 8, 23, 192, 12);
    // The chosen port's whole name, which the list may be too narrow to show.
    QObject::connect(portList, &QComboBox::currentIndexChanged, portList,
                     [portList] { portList->setToolTip(portList->currentText()); });
    auto* addressBox = layout.Add<QComboBox>(kAddressBoxId, 8, 23, 192, 12);
    addressBox->setEditable(true);
    addressBox->setInsertPolicy(QComboBox::NoInsert);
    // A key that is no digit or dot is refused, leaving the text as it was. Without completion:
    // it would put a listed address back into a box the user has just emptied.
    addressBox->setCompleter(nullptr);
    addressBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), addressBox));
    addressBox->hide();
    auto* connect = layout.Add<QPushButton>(kConnectId, 203, 23, 51, 13);
    auto* disconnect = layout.Add<QPushButton>(kDisconnectId, 203, 23, 52, 13);
    disconnect->hide();
    auto* languageList = layout.Add<CCloseUpComboBox>(kLanguageListId, 8, 55, 74, 12);
    layout.Add<QLabel>(kVersionLabelId, 8, 82, 66, 12);
    layout.Add<QLabel>(0, 81, 82, 107, 12)->setText(QStringLiteral("2.0.2"));

    m_portRowPlace = {portList->width(), connect->x(), Window()->width()};

    QObject::connect(connect, &QPushButton::clicked, [this] { OnConnectClicked(); });
    QObject::connect(disconnect, &QPushButton::clicked, [this] {
        if (m_pOwner != nullptr) m_pOwner->Disconnect();
    });
    QObject::connect(kindList, &QComboBox::activated, [this] { OnKindChanged(); });
    QObject::connect(addressBox->lineEdit(), &QLineEdit::textChanged, [this] { OnAddressChanged(); });
    QObject::connect(languageList, &CCloseUpComboBox::closedUp, [this] { OnLanguageClosedUp(); });
}

void CSoftSet::SetTexts() {
    SetItemTextFromId(kTextConnect, kConnectId, this);
    SetItemTextFromId(kTextDisconnect, kDisconnectId, this);
    SetItemTextFromId(kTextSoftwareVersion, kVersionLabelId, this);
    // The address box stands under no label: the kind list above it names what it holds.
    LabelForReaderFromId(kTextIpAddress, AddressBox());
    SetAccessibleNameFromId(kTextIpAddress, AddressBox()->lineEdit());
    LabelForReaderFromId(kTextConnection, KindList());
    LabelForReaderFromId(kTextComPort, PortList());
    LabelForReaderFromId(kTextLanguage, LanguageList());
    FillKindList();
}

void CSoftSet::FillKindList() {
    QComboBox* kindList = KindList();
    if (kindList == nullptr) return;
    const int remembered = kindList->currentIndex();
    kindList->clear();
    kindList->addItem(Text(kTextComPort));
    kindList->addItem(Text(kTextIpAddress));
    kindList->setCurrentIndex(remembered >= 0 ? remembered : 0);
}

void CSoftSet::InitLanguage() {
    if (m_nLanguageIndex == -1) m_nLanguageIndex = ReadLanguageFile();
    if (m_nLanguageIndex > 2 || m_nLanguageIndex < -1)
        m_nLanguageIndex = LanguageIndexFromLocaleId(GetUserDefaultLocaleId());
    if (CCloseUpComboBox* languageList = LanguageList()) {
        languageList->clear();
        languageList->addItems({QStringLiteral("English"), QStringLiteral("日本語"), QStringLiteral("中文")});
        languageList->setCurrentIndex(m_nLanguageIndex);
    }
    ApplyLanguage(m_nLanguageIndex);
}

void CSoftSet::ApplyLanguage(int32_t languageIndex) {
    const uint32_t languageId = LanguageIdFromIndex(languageIndex);
    SetUiLanguage(static_cast<int32_t>(languageId));
    CQtTranslation::Apply(languageId);
    if (HasWindow()) SetTexts();
    if (m_pOwner != nullptr) m_pOwner->NotifyState(1, static_cast<int>(languageId));
    WriteLanguageFile(languageIndex);
}

void CSoftSet::OnLanguageClosedUp() {
    // The combo box also hides its (closed) pop-up when the dialog itself is hidden.
    CCloseUpComboBox* languageList = LanguageList();
    if (languageList == nullptr || !languageList->isVisible()) return;
    m_nLanguageIndex = languageList->currentIndex();
    ApplyLanguage(m_nLanguageIndex);
}

void CSoftSet::ShowConnectionButtons() {
    const bool connected = m_nConnState != 0;
    DisconnectButton()->setVisible(connected);
    ConnectButton()->setVisible(!connected);
    PortList()->setEnabled(!connected);
}

void CSoftSet::ShowLayoutOfKind(int kind) {
    PortList()->setVisible(kind != kKindNetwork);
    AddressBox()->setVisible(kind == kKindNetwork);
    if (kind == kKindNetwork) AddressBox()->setFocus();
}

void CSoftSet::OnShowWindow(bool shown) {
    if (!shown) return;
    const QString lastAddress = ReadLastConnection();
    int kind = -1;
    if (m_nConnState == 1) kind = kKindUsb;
    if (m_nConnState == 2) kind = kKindNetwork;
    if (m_nConnState == 0) kind = IsDigitsAndDots(lastAddress) ? kKindNetwork : kKindUsb;
    if (kind >= 0) {
        KindList()->setCurrentIndex(kind);
        ShowLayoutOfKind(kind);
    }
    // Its message box opens once the dialog is shown, over it, and not from inside the showing.
    QTimer::singleShot(0, Window(), [this] { RefreshControls(true); });
}

void CSoftSet::OnKindChanged() {
    ShowLayoutOfKind(KindList()->currentIndex());
    RefreshControls(true);
}

void CSoftSet::OnTimer(int id) {
    if (id == kRefreshTimer) RefreshControls(false);
}

void CSoftSet::RefreshControls(bool withMessages) {
    const QString lastAddress = ReadLastConnection();
    if (!HasWindow()) return;
    if (m_strStoredAddress.isEmpty()) m_strStoredAddress = lastAddress;
    if (KindList()->currentIndex() == kKindNetwork)
        RefreshAddressBox(lastAddress, withMessages);
    else
        RefreshPortList(withMessages);
}

// While connected the port list stays disabled and Connect, hidden, stays disabled too.
void CSoftSet::RefreshAddressBox(const QString& lastAddress, bool withMessages) {
    QComboBox* box = AddressBox();
    if (withMessages) {
        // An address the user typed stays in the box, also after the station refused it: the
        // next Connect goes where the box says.
        const QString typed = box->currentText();
        if (IsDigitsAndDots(lastAddress)) {
            box->addItem(lastAddress);
            box->setEditText(lastAddress);
        }
        if (IsAcceptedAddress(m_strStoredAddress) && box->findText(m_strStoredAddress, Qt::MatchExactly) < 0) {
            box->addItem(m_strStoredAddress);
            box->setEditText(m_strStoredAddress);
        }
        if (!typed.isEmpty()) box->setEditText(typed);
    }
    const bool disconnected = m_nConnState == 0;
    ConnectButton()->setEnabled(disconnected && IsAcceptedAddress(box->currentText()));
    PortList()->setEnabled(disconnected);
}

void CSoftSet::RefreshPortList(bool withMessages) {
    FillPortList();
    const bool hasTarget = KindList()->currentIndex() < 0 || PortList()->count() > 0;
    const bool disconnected = m_nConnState == 0;
    PortList()->setEnabled(hasTarget && disconnected);
    ConnectButton()->setEnabled(hasTarget && disconnected);
    // While a connection is up there is a station: nothing to ask for.
    if (!hasTarget && withMessages && disconnected) ShowMsgBoxOk(Text(kTextConnectStation));
}

void CSoftSet::FillPortList() {
    QComboBox* portList = PortList();
    const int remembered = portList->currentIndex();
    std::vector<ComPortInfo> ports;
    EnumComPorts(m_portSource, ports);
    int preferred = -1;
    const std::vector<PortListEntry> entries =
        MakePortListEntries(ports, IsDebugFileOpen(), m_strStoredAddress, preferred);
    // The list is looked at every two seconds: an unchanged list with its choice is left as it
    // is, so that an idle dialog does not redraw it.
    if (remembered >= 0 && ShowsEntries(*portList, entries)) return;
    portList->clear();
    for (const PortListEntry& entry : entries) portList->addItem(entry.text, entry.portName);
    if (remembered < 0)
        portList->setCurrentIndex(preferred >= 0 ? preferred : portList->count() - 1);
    else
        portList->setCurrentIndex(remembered < portList->count() ? remembered : -1);
    // A port's name may be longer than the list: its pop-up takes the room beside it to show
    // each whole.
    portList->setToolTip(portList->currentText());
    QAbstractItemView* popup = portList->view();
    popup->setMinimumWidth(popup->sizeHintForColumn(0) + 2 * popup->frameWidth() +
                           popup->verticalScrollBar()->sizeHint().width());
    FitPortRow();
}

void CSoftSet::FitPortRow() {
    // The closed list shows the longest port name whole: the list (and the address box in its
    // place) grows by what it lacks, the buttons beside it move right and the window widens with
    // them, never past its screen; a name longer still is read in the pop-up and the tip.
    QComboBox* portList = PortList();
    int widest = 0;
    for (int i = 0; i < portList->count(); ++i)
        widest = std::max(widest, portList->fontMetrics().horizontalAdvance(portList->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(portList);
    const QSize needed = portList->style()->sizeFromContents(
        QStyle::CT_ComboBox, &option, QSize(widest, portList->fontMetrics().height()), portList);
    int extra = std::max(0, needed.width() - m_portRowPlace.listWidth);
    if (const QScreen* screen = Window()->screen())
        extra = std::min(extra, std::max(0, screen->availableGeometry().width() - m_portRowPlace.windowWidth));
    for (QWidget* list : {static_cast<QWidget*>(portList), static_cast<QWidget*>(AddressBox())})
        list->resize(m_portRowPlace.listWidth + extra, list->height());
    for (QWidget* button : {ConnectButton(), DisconnectButton()})
        button->move(m_portRowPlace.buttonX + extra, button->y());
    Window()->setFixedWidth(m_portRowPlace.windowWidth + extra);
}

QString CSoftSet::GetConnectTarget() {
    if (KindList()->currentIndex() == kKindUsb) {
        if (PortList()->currentIndex() < 0) {
            ShowMsgBoxOk(Text(kTextCommunicationFailed));
            return {};
        }
        return PortList()->currentData().toString();
    }
    uint8_t bytes[4];
    if (!ParseIpv4Address(AddressBox()->currentText(), bytes, sizeof bytes)) {
        ShowMsgBoxOk(Text(kTextValueInvalid));
        return {};
    }
    return Ipv4AddressText(bytes);
}

void CSoftSet::OnConnectClicked() {
    const QString target = GetConnectTarget();
    if (!target.isEmpty()) ConnectAndEnd(target);
}

void CSoftSet::ConnectAndEnd(const QString& target) {
    if (Connect(target)) EndDialog(IDOK);
}

// Every change of the text, typed or picked from the list, decides Connect from the text alone.
void CSoftSet::OnAddressChanged() {
    ConnectButton()->setEnabled(m_nConnState == 0 && IsAcceptedAddress(AddressBox()->currentText()));
}

bool CSoftSet::ConnectHub(const QString& address, int kind) {
    if (m_pHub == nullptr) return false;
    if (kind == kKindUsb) return m_pHub->Connect(address.toStdString(), ComMode::Usb);
    if (kind != kKindNetwork || !IsAcceptedAddress(address)) return false;
    return m_pHub->Connect(QStringLiteral("%1:%2").arg(address).arg(m_wWebPort).toStdString(), ComMode::Http);
}

bool CSoftSet::Connect(const QString& address) {
    m_bConnecting = true;
    bool connected = false;
    do {
        m_bRetryAsked = false;
        connected = ConnectOnce(address);
    } while (!connected && m_bRetryAsked);
    m_bConnecting = false;
    // Behind the boxes the connect left to tell: they speak of it.
    AfterConnect after = std::exchange(m_afterConnect, {});
    if (after.call && !after.context.isNull()) CDeferredCalls::Post(after.context, std::move(after.call));
    return connected;
}

void CSoftSet::WhenNotConnecting(QObject* context, std::function<void()> call) {
    if (!m_bConnecting) {
        call();
        return;
    }
    DebugTrace("接続中なので、接続が終わってから行う\r\n");
    m_afterConnect = {context, std::move(call)};
}

void CSoftSet::RetryConnect() {
    if (!m_bConnecting) {
        if (HasWindow()) ConnectAndEnd(m_strStoredAddress);
        return;
    }
    m_bRetryAsked = true;
    if (m_pProgDlg->HasWindow()) m_pProgDlg->EndDialog(kEndedByOwner);
}

bool CSoftSet::ConnectOnce(const QString& address) {
    // A link still up ends first, as a Disconnect ends it: a Retry may answer a box that told of
    // a former link and waited while the user connected again. One that ended by itself may
    // still hold writes no box named yet (its box waits behind this dialog): they are told now,
    // since the connect starts without them.
    if (m_pOwner != nullptr) {
        if (m_nConnState != 0)
            m_pOwner->Disconnect();
        else
            m_pOwner->TellUnansweredWrites();
    }
    m_byConnected = 0;
    const int kind = HasWindow() ? KindList()->currentIndex() : m_nReconnectKind;
    if (!ConnectHub(address, kind)) {
        ConnectRunner().ShowPlainMsgBox(Text(kTextCommunicationFailed), 0);
        RefreshControls(true);
        return false;
    }
    m_byConnected = 1;
    if (m_pOwner != nullptr) m_pOwner->NotifyState(0, kind + 1);
    m_strStoredAddress = address;
    const bool ok = RunConnectProgress();
    WriteLastConnection(address, ok);
    if (ok) ApplyLanguage(m_nLanguageIndex);
    return ok;
}

// Without a window of this dialog (a Retry) what the connect shows runs over the owner's, kept
// above the window it blocks instead of standing alone where that window can cover it.
CTmplDlg& CSoftSet::ConnectRunner() { return HasWindow() || Parent() == nullptr ? *this : *Parent(); }

bool CSoftSet::RunConnectProgress() {
    SetMsgOwner(m_pProgDlg.get());
    const int result = ConnectRunner().RunModal(*m_pProgDlg);
    SetMsgOwner(this);
    if (result == IDOK) return true;
    if (result == CProgDlg::kFailed) {
        if (HasWindow()) ConnectButton()->setEnabled(false);
        RefreshControls(true);
        return false;
    }
    Disconnect();
    return false;
}

void CSoftSet::Disconnect() {
    if (m_pOwner != nullptr) m_pOwner->Disconnect();
    if (!HasWindow()) return;
    ConnectButton()->setEnabled(false);
    RefreshControls(true);
}

void CSoftSet::NotifyState(int kind, int value) {
    if (kind == 0) {
        m_nConnState = value;
        if (HasWindow()) {
            ShowConnectionButtons();
            // Connect follows the link at once, not at the next refresh: a user who has just
            // disconnected may connect again straight away.
            RefreshControls(false);
            if (value != 0) m_nReconnectKind = value == 1 ? kKindUsb : kKindNetwork;
        }
    } else if (kind == 1) {
        if (HasWindow()) SetTexts();
    }
    if (m_pProgDlg->HasWindow()) m_pProgDlg->NotifyState(kind, value);
}

bool CSoftSet::IsOwnControl(QWidget* control) {
    return IsControlAmong(*this, control, {kConnectId, kDisconnectId, kPortListId, kLanguageListId, kKindListId});
}

QComboBox* CSoftSet::PortList() const { return qobject_cast<QComboBox*>(GetDlgItem(kPortListId)); }
QComboBox* CSoftSet::KindList() const { return qobject_cast<QComboBox*>(GetDlgItem(kKindListId)); }
QComboBox* CSoftSet::AddressBox() const { return qobject_cast<QComboBox*>(GetDlgItem(kAddressBoxId)); }

CCloseUpComboBox* CSoftSet::LanguageList() const {
    return qobject_cast<CCloseUpComboBox*>(GetDlgItem(kLanguageListId));
}
QPushButton* CSoftSet::ConnectButton() const { return qobject_cast<QPushButton*>(GetDlgItem(kConnectId)); }
QPushButton* CSoftSet::DisconnectButton() const { return qobject_cast<QPushButton*>(GetDlgItem(kDisconnectId)); }
