/*
 * Reads the error log of one IO-Link port and sorts its entries into a diagnosis list and an ISDU
 * list. The read button stores a request as unit mail, queues the command that sends it and starts
 * two timers. The poll timer then looks at the unit's mail data until a reply for the selected
 * port is there, and the timeout timer ends the wait. A reply leads either to a message in the
 * result label or to rows in the lists. m_byNotIolink remembers which message was shown, so that
 * SetTexts can load it again in another language.
 */
#include "ui/iolink/errorlog/CReadDeviceError.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/reader/LabelForReader.h"
#include "ui/framework/ListColumnDef.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/iolink/base/CPagePlacer.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr int kBlockSize = 256;
// The first four bytes of a reply are 'P', 'E', the port byte and the number of entries; the
// entries follow without gaps.
constexpr int kFirstEntry = 4;
constexpr int kEntrySize = 4;
// Shares its byte with the port number, which uses the lower seven bits.
constexpr uint8_t kNotIolinkBit = 0x80;
constexpr uint8_t kEventFlag = 0x01;
constexpr uint8_t kIsduErrorFlag = 0x02;
constexpr unsigned kPortText = 1442;
constexpr unsigned kOrderText = 424;
constexpr unsigned kNoError = 276;
constexpr unsigned kNotIolinkText = 465;
constexpr unsigned kConfirmText = 433;
constexpr unsigned kReadText = 423;
constexpr unsigned kNoCommunication = 463;
// Yes and No, question icon, No the default.
constexpr unsigned kConfirmFlags = 0x124;
constexpr int kYes = 6;
constexpr SendCmdCode kSendMailCode{14, 2, 1, 0};

std::vector<ListColumnDef> DiagnosisColumns() {
    return {{0.2, UnitTextRef::Text(kOrderText)},
            {0.4, QStringLiteral("Event Qualifier")},
            {0.4, QStringLiteral("Event code")}};
}

std::vector<ListColumnDef> IsduColumns() {
    return {{0.2, UnitTextRef::Text(kOrderText)},
            {0.3, QStringLiteral("I-Service")},
            {0.3, QStringLiteral("Error code")},
            {0.3, QStringLiteral("Additional code")}};
}

QString Hex2(uint8_t value) {
    return QString::asprintf("0x%02X", value);
}

}  // namespace

CReadDeviceError::CReadDeviceError(CTmplDlg* parent) : CDlgTmpTab(kTemplateId, parent) {}

CCloseUpComboBox* CReadDeviceError::PortBox() const {
    return qobject_cast<CCloseUpComboBox*>(GetDlgItem(kPortBox));
}

COwnerDrw_List* CReadDeviceError::DiagnosisList() const {
    return qobject_cast<COwnerDrw_List*>(GetDlgItem(kDiagnosisList));
}

COwnerDrw_List* CReadDeviceError::IsduList() const {
    return qobject_cast<COwnerDrw_List*>(GetDlgItem(kIsduList));
}

uint8_t CReadDeviceError::SelectedPort() const {
    const CCloseUpComboBox* box = PortBox();
    return static_cast<uint8_t>(box == nullptr ? 0 : box->currentIndex());
}

void CReadDeviceError::BuildControls() {
    // The placer is needed only during this call; the controls are children of the page's window,
    // which deletes them.
    CPagePlacer placer(*this, 292, 252);
    placer.Add<CCloseUpComboBox>(kPortBox, 7, 7, 60, 14);
    placer.Add<QPushButton>(kReadButton, 75, 7, 90, 14);
    placer.Add<QLabel>(kResultStatic, 172, 9, 113, 10);
    // Add creates a control from its parent alone, so a label with a fixed text is made here and
    // handed to Place.
    placer.Place(kDiagnosisLabel, new QLabel(QStringLiteral("Diagnosis"), Window()), 7, 28, 100, 10);
    placer.Add<COwnerDrw_List>(kDiagnosisList, 7, 40, 278, 92);
    placer.Place(kIsduLabel, new QLabel(QStringLiteral("ISDU"), Window()), 7, 138, 100, 10);
    placer.Add<COwnerDrw_List>(kIsduList, 7, 150, 278, 92);
    AnchorControl(kResultStatic, Anchor::kGrowWidth);
    AnchorControl(kDiagnosisList, {0, 0, 100, 50});
    AnchorControl(kIsduLabel, {0, 50, 0, 0});
    AnchorControl(kIsduList, {0, 50, 100, 50});
}

bool CReadDeviceError::OnInitDialog() {
    CDlgTmpTab::OnInitDialog();
    // Has to come before everything below, which fetches the controls by id without a null check.
    BuildControls();
    for (COwnerDrw_List* list : {DiagnosisList(), IsduList()}) {
        list->InitStyle();
        list->SetItemCountTo(kRows);
    }
    GetDlgItem(kResultStatic)->hide();
    const std::vector<ListColumnDef> diagnosis = DiagnosisColumns();
    const std::vector<ListColumnDef> isdu = IsduColumns();
    DiagnosisList()->SetupColumns(diagnosis.data(), static_cast<int>(diagnosis.size()));
    IsduList()->SetupColumns(isdu.data(), static_cast<int>(isdu.size()));
    m_byNotIolink = 0;
    QObject::connect(qobject_cast<QPushButton*>(GetDlgItem(kReadButton)), &QPushButton::clicked,
                     [this] { ReadErrorLog(); });
    // Rows on show belong to the port that was read, so they are emptied when the box closes and
    // cannot stand under another port's number.
    QObject::connect(PortBox(), &CCloseUpComboBox::closedUp, [this] { ClearErrorRows(); });
    return true;
}

bool CReadDeviceError::IsOwnControl(QWidget* control) {
    return control != nullptr && (control == GetDlgItem(kPortBox) || control == GetDlgItem(kReadButton));
}

void CReadDeviceError::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    CDlgTmpTab::NotifyState(kind, value);
    // For kind 0 a value other than zero enables the read button; zero disables it and gives the
    // reason as a tip.
    if (kind == 0) EnableWithTip(kReadButton, value != 0, kNoCommunication);
}

void CReadDeviceError::UpdateView() {
    CCloseUpComboBox* box = PortBox();
    if (box == nullptr) return;
    // Saved first because clear() loses the selection. Port 5 stays selected on a unit with 8
    // channels, but falls back to port 0 on one with 4.
    const int selected = box->currentIndex();
    // Inside the class the member UnitIdWord hides the global name, which therefore needs the
    // leading colons.
    const int channels = GetChannelCount(::UnitIdWord(UnitIdWord()));
    box->clear();
    for (int port = 0; port < channels; ++port) box->addItem(QStringLiteral("%1 Port").arg(port));
    box->setCurrentIndex(selected >= 0 && selected < channels ? selected : 0);
}

void CReadDeviceError::SetColumnTitles() {
    const std::vector<ListColumnDef> diagnosis = DiagnosisColumns();
    const std::vector<ListColumnDef> isdu = IsduColumns();
    DiagnosisList()->SetColumnTitles(diagnosis.data());
    IsduList()->SetColumnTitles(isdu.data());
}

void CReadDeviceError::SetTexts() {
    if (!HasWindow()) return;
    SetColumnTitles();
    SetItemTextFromId(kReadText, kReadButton, this);
    LabelForReaderFromId(kPortText, PortBox());
    auto* result = qobject_cast<QLabel*>(GetDlgItem(kResultStatic));
    // A text in the label means that a result was shown since the last reply with entries, even if
    // the label is hidden now. The text is chosen again from m_byNotIolink, not from the old
    // wording.
    if (!result->text().isEmpty())
        SetItemTextFromId(m_byNotIolink != 0 ? kNotIolinkText : kNoError, kResultStatic, this);
}

void CReadDeviceError::OnTimer(int id) {
    if (id == kRefreshTimer) {
        SetTexts();
    } else if (id == kPollTimer) {
        // Both timers stop once a reply is taken, otherwise the next poll would write the same
        // result again.
        if (PollErrorLog()) {
            KillTimer(kPollTimer);
            KillTimer(kTimeoutTimer);
        }
    } else if (id == kTimeoutTimer) {
        // The wait ends without a message; the lists stay empty as ReadErrorLog left them.
        KillTimer(kPollTimer);
        KillTimer(kTimeoutTimer);
    }
}

void CReadDeviceError::ReadErrorLog() {
    // Taken before the question is shown, so the request is for the port that was selected at the
    // click.
    const uint8_t port = SelectedPort();
    if (ShowMsgBox(UnitTextRef::Text(kConfirmText), kConfirmFlags) != kYes || DataIF() == nullptr) return;
    UnitMailParams params;
    params.dwValue = port;
    const uint16_t mailLength = DataIF()->SetUnitMail(UnitNumber(), kMailPortErrorLog, params);
    // No mail stored: E210 would carry the unit's previous mail again.
    if (mailLength == 0) return;
    SendCmdParams send;
    send.wP1 = mailLength;
    send.dwP2 = UnitNumber();
    send.wP3 = 1;
    DataIF()->ComSendData(kSendMailCode, send, SendQueuePosition::Front);
    // A read may still be waiting. Stopping both timers first gives the new request its full time.
    KillTimer(kTimeoutTimer);
    KillTimer(kPollTimer);
    SetTimer(kTimeoutTimer);
    SetTimer(kPollTimer);
    // Old rows must not be taken for the answer to the new request.
    ClearErrorRows();
}

// Empties the cells but keeps the row count at kRows. The result label is only hidden and keeps
// its text.
void CReadDeviceError::ClearErrorRows() {
    GetDlgItem(kResultStatic)->hide();
    for (COwnerDrw_List* list : {DiagnosisList(), IsduList()}) {
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < list->GetColumnCount(); ++column)
                list->SetItemText(row, column, QString());
        list->viewport()->update();
    }
}

void CReadDeviceError::ShowResult(unsigned textId) {
    SetItemTextFromId(textId, kResultStatic, this);
    GetDlgItem(kResultStatic)->show();
}

// Answers true when the reply has been dealt with and polling can stop, false while there is none
// for the selected port.
bool CReadDeviceError::PollErrorLog() {
    DataBlock block(nullptr, kBlockSize, kUnitMail, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    if (DataIF() != nullptr) DataIF()->GetUnitData(UnitNumber(), &block);
    std::array<uint8_t, kBlockSize> reply{};
    // Without data the length is 0 and the test below fails; a longer block is cut to the 256
    // bytes of the array.
    const int length = block.pData == nullptr ? 0 : std::min<int>(block.wLength, kBlockSize);
    if (length > 0) std::memcpy(reply.data(), block.pData, length);
    // Only an error-log reply of the selected port; an ISDU reply names its port in byte 2 too.
    if (length < 3 || reply[0] != 'P' || reply[1] != 'E' || (reply[2] & 0x7Fu) != SelectedPort())
        return false;
    // With port 3 selected, a port byte of 0x83 passes the test above, since 0x83 & 0x7F is 3, and
    // its top bit then selects this message.
    if ((reply[2] & kNotIolinkBit) != 0) {
        ShowResult(kNotIolinkText);
        m_byNotIolink = 1;
        return true;
    }
    auto* result = qobject_cast<QLabel*>(GetDlgItem(kResultStatic));
    result->hide();
    // The text is removed as well as hidden, so that SetTexts does not load an outdated message
    // again.
    result->clear();
    m_byNotIolink = 0;
    if (reply[3] == 0) {
        ShowResult(kNoError);
        return true;
    }
    ShowEntries(reply.data(), reply[3]);
    return true;
}

// Each list has its own row counter, but the order number counts through the whole reply: for an
// event, an ISDU error and an event, the diagnosis list shows 0 and 2 and the ISDU list 1.
void CReadDeviceError::ShowEntries(const uint8_t* reply, int count) {
    int diagnosisRow = 0;
    int isduRow = 0;
    // Only entries that lie wholly inside the block: at most 63.
    for (int i = 0; i < count && kFirstEntry + kEntrySize * (i + 1) <= kBlockSize; ++i) {
        // Entry 0 starts at byte 4; the last that fits is entry 62, at bytes 252 to 255.
        const uint8_t* entry = reply + kFirstEntry + kEntrySize * i;
        const QString order = QString::number(i);
        // The event bit is tested first, so an entry with both bits goes to the diagnosis list
        // only; one with neither is left out.
        if ((entry[0] & kEventFlag) != 0) {
            // Goes on instead of stopping, because later entries may belong to the other list,
            // which can still have free rows.
            if (diagnosisRow >= kRows) continue;
            COwnerDrw_List* list = DiagnosisList();
            list->SetItemText(diagnosisRow, 0, order);
            list->SetItemText(diagnosisRow, 1, Hex2(entry[1]));
            // The high byte comes first: 0x18 and 0x42 are shown as 0x1842.
            list->SetItemText(diagnosisRow, 2, QString::asprintf("0x%04X", entry[2] << 8 | entry[3]));
            ++diagnosisRow;
        } else if ((entry[0] & kIsduErrorFlag) != 0) {
            if (isduRow >= kRows) continue;
            COwnerDrw_List* list = IsduList();
            list->SetItemText(isduRow, 0, order);
            list->SetItemText(isduRow, 1, Hex2(entry[1]));
            list->SetItemText(isduRow, 2, Hex2(entry[2]));
            list->SetItemText(isduRow, 3, Hex2(entry[3]));
            ++isduRow;
        }
    }
    DiagnosisList()->viewport()->update();
    IsduList()->viewport()->update();
}
