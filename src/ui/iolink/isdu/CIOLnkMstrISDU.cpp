/*
 * Reads or writes one ISDU of a device by index and subindex and shows what came of it. The start
 * button checks the typed texts, stores a request mail, queues it in front and keeps the id the
 * hub gives it. From then on two timers drive the page: one polls the outcome of that id, the
 * other ends the wait. An outcome is shown either by ShowReply, with the device's status, codes
 * and bytes, or by ShowFailure, with a reason in the place of the codes, and both end by telling
 * the screen reader. The id, the direction and the two wait flags describe the one request the
 * page follows, so OnStart sets them together before it starts the timers.
 */
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/IsduRequest.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/reader/CResultForReader.h"
#include "ui/framework/reader/LabelForReader.h"
#include "ui/framework/reader/SetAccessibleNameFromId.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/iolink/values/CLocaleNumber.h"
#include "ui/iolink/base/CPagePlacer.h"
#include "ui/iolink/isdu/IsDecimalDigits.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr uint16_t kReplyBlockSize = 256;
constexpr int kReplyDataStart = 8;
constexpr int kReplyDataMax = kReplyBlockSize - kReplyDataStart;
// The hub appends the request's big-endian ISDU index and its subindex behind an "IS" reply.
constexpr uint16_t kAppendedBytes = 3;
// Set in byte 2 of the reply to a write. ShowReply chooses by it which of the two lists takes the
// bytes.
constexpr uint8_t kWriteBit = 0x80;
// The highest status a reply may carry in byte 3. A block with a higher one is not taken as a
// reply, which leaves 4 free for the page's own status below.
constexpr uint8_t kLastStatus = 3;
// A write whose answer did not come or could not be read: the device may hold its bytes or not.
constexpr uint8_t kUnconfirmedStatus = 4;
constexpr QColor kWriteCells{239, 193, 196};
constexpr QColor kReadCells{156, 167, 226};

constexpr unsigned kEnterIndex = 371;
constexpr unsigned kPortText = 1442;
constexpr unsigned kFormatText = 1443;
constexpr unsigned kReadDataText = 1446;
constexpr unsigned kWriteDataText = 1447;
constexpr unsigned kEnterNumber = 292;
constexpr unsigned kEnterDecimal = 375;
constexpr unsigned kSizeRange = 432;
constexpr unsigned kNoCommunication = 463;
constexpr unsigned kRefusedText = 2001;
constexpr unsigned kNoAnswerText = 2002;
constexpr unsigned kNotSentText = 2013;
constexpr unsigned kWriteNoAnswerText = 2014;
constexpr unsigned kUnreadableText = 2015;
constexpr unsigned kWriteUnreadableText = 2016;
constexpr unsigned kStationErrorText = 1272;
constexpr unsigned kWriteStationErrorText = 1273;

// Statuses 0 and 3 have no case of their own and read as failed, like any other value not listed.
unsigned StatusTextId(uint8_t status) {
    switch (status) {
        case 1:
            return 377;  // In process
        case 2:
            return 477;  // Succeeded
        case kUnconfirmedStatus:
            return 2017;  // Unconfirmed
        default:
            return 294;  // Failed
    }
}

}  // namespace

CIOLnkMstrISDU::CIOLnkMstrISDU(CTmplDlg* parent) : CIolinkDlgTmpTab(kTemplateId, parent) {}

CCloseUpComboBox* CIOLnkMstrISDU::PortBox() const {
    return qobject_cast<CCloseUpComboBox*>(GetDlgItem(kPortBox));
}

CCloseUpComboBox* CIOLnkMstrISDU::FormatBox() const {
    return qobject_cast<CCloseUpComboBox*>(GetDlgItem(kFormatBox));
}

QLineEdit* CIOLnkMstrISDU::Edit(int id) const {
    return qobject_cast<QLineEdit*>(GetDlgItem(id));
}

CListBinary* CIOLnkMstrISDU::ReadList() const {
    return qobject_cast<CListBinary*>(GetDlgItem(kReadList));
}

CListBinary* CIOLnkMstrISDU::WriteList() const {
    return qobject_cast<CListBinary*>(GetDlgItem(kWriteList));
}

// The two byte lists take the same rectangle, and so do the code labels and the failure reason. Of
// each pair one at most may be visible: OnDirectionChosen swaps the lists, and ClearResult hides
// codes and reason before a new request can show either.
void CIOLnkMstrISDU::BuildControls() {
    CPagePlacer placer(*this, 292, 252);
    // Labels placed with id 0 are never looked up again; the others are reached later through
    // GetDlgItem by their id.
    auto label = [&](int id, const QString& text, int x, int y, int width, int height = 10) {
        auto* shown = new QLabel(text, Window());
        placer.Place(id, shown, x, y, width, height);
        return shown;
    };
    placer.Add<CCloseUpComboBox>(kPortBox, 7, 7, 60, 14);
    placer.Place(kReadRadio, new QRadioButton(QStringLiteral("Read"), Window()), 75, 9, 45, 10);
    placer.Place(kWriteRadio, new QRadioButton(QStringLiteral("Write"), Window()), 122, 9, 45, 10);
    placer.Add<CCloseUpComboBox>(kFormatBox, 225, 7, 60, 14);
    // Each box's label is bound to it, so a screen reader names the box after it.
    label(0, QStringLiteral("Index"), 7, 28, 30)->setBuddy(placer.Add<QLineEdit>(kIndexEdit, 38, 25, 42, 14));
    label(0, QStringLiteral("SubIndex"), 86, 28, 36)->setBuddy(placer.Add<QLineEdit>(kSubindexEdit, 123, 25, 30, 14));
    label(kSizeCaption, QString(), 159, 28, 24)->setBuddy(placer.Add<QLineEdit>(kSizeEdit, 184, 25, 30, 14));
    placer.Add<QPushButton>(kStartButton, 225, 25, 60, 14);
    label(kResultStatic, QString(), 7, 46, 70);
    label(kErrorCaption, QStringLiteral("Error code"), 80, 46, 48);
    label(kErrorCode, QString(), 128, 46, 24);
    label(kAdditionalCaption, QStringLiteral("Additional code "), 160, 46, 68);
    label(kAdditionalCode, QString(), 230, 46, 24);
    // Shown instead of the codes where the device gave none; a reason takes up to two lines.
    QLabel* reason = label(kFailureReason, QString(), 80, 46, 205, 18);
    reason->setWordWrap(true);
    reason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label(kModeNotice, QString(), 7, 64, 278);
    placer.Add<CListBinary>(kWriteList, 7, 74, 278, 170);
    placer.Add<CListBinary>(kReadList, 7, 74, 278, 170);
    for (const int id : {kWriteList, kReadList}) AnchorControl(id, Anchor::kGrow);
}

bool CIOLnkMstrISDU::OnInitDialog() {
    CIolinkDlgTmpTab::OnInitDialog();
    BuildControls();
    FormatBox()->addItems({QStringLiteral("HEX"), QStringLiteral("DEC"), QStringLiteral("ASCII")});
    FormatBox()->setCurrentIndex(0);
    auto* readRadio = qobject_cast<QRadioButton*>(GetDlgItem(kReadRadio));
    auto* writeRadio = qobject_cast<QRadioButton*>(GetDlgItem(kWriteRadio));
    readRadio->setChecked(true);
    // The write list opens with 232 zero bytes, as many as the largest write may send, so every
    // byte a size can cover has a cell.
    const std::array<uint8_t, kMaxWriteBytes> zeros{};
    WriteList()->InitLayout(0, QStringLiteral("Write"));
    WriteList()->SetReadOnly(false);
    WriteList()->SetCellBkColor(kWriteCells);
    WriteList()->SetData(zeros.data(), kMaxWriteBytes);
    WriteList()->hide();
    ReadList()->InitLayout(0, QStringLiteral("Read"));
    ReadList()->SetReadOnly(true);
    ReadList()->SetCellBkColor(kReadCells);
    // No bytes until a read brings some: zeros would read as the device's.
    ReadList()->SetData(nullptr, 0);
    // The page opens on reading, and a size counts for a write alone; OnDirectionChosen enables
    // the field and its caption with the write list.
    GetDlgItem(kSizeEdit)->setEnabled(false);
    GetDlgItem(kSizeCaption)->setEnabled(false);
    for (int id : {kResultStatic, kErrorCode, kAdditionalCode, kErrorCaption, kAdditionalCaption, kFailureReason,
                   kModeNotice})
        GetDlgItem(id)->hide();
    // Qt emits clicked for the user's choice and not for setChecked, so the state of the lists and
    // of the size field had to be set by hand above to match the read button.
    QObject::connect(readRadio, &QRadioButton::clicked, [this] { OnDirectionChosen(false); });
    QObject::connect(writeRadio, &QRadioButton::clicked, [this] { OnDirectionChosen(true); });
    QObject::connect(qobject_cast<QPushButton*>(GetDlgItem(kStartButton)), &QPushButton::clicked,
                     [this] { OnStart(); });
    QObject::connect(FormatBox(), &CCloseUpComboBox::closedUp, [this] { OnFormatChosen(); });
    QObject::connect(PortBox(), &CCloseUpComboBox::closedUp, [this] { UpdateModeNotice(); });
    return true;
}

// The test for null comes first, because a null control would otherwise equal the result for an id
// that has no control.
bool CIOLnkMstrISDU::IsOwnControl(QWidget* control) {
    for (int id : {kFormatBox, kReadRadio, kWriteRadio, kWriteList, kIndexEdit, kSubindexEdit, kSizeEdit,
                   kReadList, kModeNotice, kStartButton, kPortBox}) {
        if (control != nullptr && control == GetDlgItem(id)) return true;
    }
    return false;
}

// Kind 0 with value 0 is the end of the link. The poll and timeout timers are left running here:
// the next poll finds the ended outcome and shows it, so nothing is reported from this method.
void CIOLnkMstrISDU::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    CIolinkDlgTmpTab::NotifyState(kind, value);
    if (kind == 0) EnableWithTip(kStartButton, value != 0, kNoCommunication);
    if (kind != 0 || value != 0) return;
    // A request the link ended without gets no answer. One still in the send queue went with it:
    // the hub files it as not sent, and the poll tells so.
    m_bAwaitingLateAnswer = false;
}

// Also runs at each refresh tick. It works from the stored status and reason id, not from finished
// strings, so a result already on the page follows a change of language.
void CIOLnkMstrISDU::SetTexts() {
    if (!HasWindow()) return;
    SetItemTextFromId(419, kStartButton, this);
    SetItemTextFromId(418, kSizeCaption, this);
    SetItemTextFromId(441, kModeNotice, this);
    // The port and format boxes and the byte lists stand under no label of their own.
    LabelForReaderFromId(kPortText, PortBox());
    LabelForReaderFromId(kFormatText, FormatBox());
    SetAccessibleNameFromId(kReadDataText, ReadList());
    SetAccessibleNameFromId(kWriteDataText, WriteList());
    if (m_byLastStatus <= kUnconfirmedStatus) SetItemTextFromId(StatusTextId(m_byLastStatus), kResultStatic, this);
    if (m_nFailureTextId != 0) SetItemTextFromId(m_nFailureTextId, kFailureReason, this);
}

void CIOLnkMstrISDU::ResizeLists() {
    for (CListBinary* list : {WriteList(), ReadList()})
        if (list != nullptr) list->FitColumnsToWidth();
}

void CIOLnkMstrISDU::UpdateView() {
    if (!HasWindow()) return;
    CCloseUpComboBox* box = PortBox();
    const int channels = GetChannelCount(::UnitIdWord(UnitIdWord()));
    // Refilled only when the port count changed, so that an open pop-up survives the refresh.
    if (box->count() != channels) {
        const int selected = box->currentIndex();
        box->clear();
        for (int port = 0; port < channels; ++port) box->addItem(QStringLiteral("%1 Port").arg(port));
        // The chosen port is kept while it still exists, otherwise port 0 is taken. With port 5
        // chosen, a change from 8 to 4 channels selects 0, while port 3 would stay.
        box->setCurrentIndex(selected >= 0 && selected < channels ? selected : 0);
    }
    UpdateModeNotice();
    // With a link, the state of the selected port decides. Without one the button keeps the
    // disabled state and the tip that NotifyState gave it.
    if (ConnectionState() != 0)
        GetDlgItem(kStartButton)->setEnabled(GetPortIsduState(SelectedPort()) == kPortIsduReady);
}

void CIOLnkMstrISDU::UpdateModeNotice() {
    QWidget* notice = GetDlgItem(kModeNotice);
    if (notice == nullptr) return;
    if (IsPortSettingPending(SelectedPort())) {
        SetItemTextFromId(441, kModeNotice, this);
        notice->show();
    } else {
        notice->hide();
    }
}

// The index in the box is the port number, since UpdateView adds the ports from 0 upwards. Without
// a box the answer is port 0.
uint8_t CIOLnkMstrISDU::SelectedPort() const {
    const CCloseUpComboBox* box = PortBox();
    return static_cast<uint8_t>(box == nullptr ? 0 : box->currentIndex());
}

// The ids of the two request timers are their periods in milliseconds as well. Once both are
// stopped after a timeout, the refresh timer goes on polling for a late answer, until one comes,
// the link ends or a new request starts.
void CIOLnkMstrISDU::OnTimer(int id) {
    if (id == kRefreshTimer) {
        UpdateView();
        SetTexts();
        if (WriteList()->isVisible()) WriteList()->viewport()->update();
        if (m_bAwaitingLateAnswer && PollReply()) m_bAwaitingLateAnswer = false;
    } else if (id == kPollTimer) {
        // The outcome is asked before the wait is extended: a request that has ended needs no more
        // timing, and both timers stop together.
        if (PollReply()) {
            KillTimer(kPollTimer);
            KillTimer(kTimeoutTimer);
            return;
        }
        RestartWaitUntilTheRequestLeft();
    } else if (id == kTimeoutTimer) {
        // Never given up while it waits behind others.
        if (IsRequestUnsent()) {
            SetTimer(kTimeoutTimer);
            return;
        }
        // Both timers stop before the last poll, so neither can fire again for this request
        // whatever that poll shows.
        KillTimer(kPollTimer);
        KillTimer(kTimeoutTimer);
        // An answer that came since the last poll still counts.
        if (PollReply()) return;
        ShowNoAnswer();
        // The link may still send the mail again: the answer to that takes the failure's place.
        m_bAwaitingLateAnswer = true;
    }
}

// The wait for the answer runs from when the request left the send queue: behind others it has not
// begun. A poll sees the request leave within its period, so the wait is never shorter than asked.
void CIOLnkMstrISDU::RestartWaitUntilTheRequestLeft() {
    const bool unsent = IsRequestUnsent();
    // A request queued at 0 ms and first seen gone at the poll of 1200 ms gets its 4000 ms from
    // there and is given up at about 5200 ms. Later polls find m_bRequestLeft set and let the
    // timer run.
    if (unsent || !m_bRequestLeft) SetTimer(kTimeoutTimer);
    m_bRequestLeft = !unsent;
}

// Without a hub nothing counts as waiting in the queue, so the timeout can end the wait.
bool CIOLnkMstrISDU::IsRequestUnsent() const {
    return DataIF() != nullptr && DataIF()->IsRequestUnsent(m_dwRequest);
}

void CIOLnkMstrISDU::OnDirectionChosen(bool write) {
    ReadList()->setVisible(!write);
    WriteList()->setVisible(write);
    GetDlgItem(kSizeEdit)->setEnabled(write);
    GetDlgItem(kSizeCaption)->setEnabled(write);
}

void CIOLnkMstrISDU::OnFormatChosen() {
    // The lists count their formats from 1 and the box from 0, so HEX is 1, DEC is 2 and ASCII is
    // 3.
    const int format = FormatBox()->currentIndex() + 1;
    for (CListBinary* list : {WriteList(), ReadList()}) {
        list->SetDisplayFormat(format);
        list->viewport()->update();
    }
}

bool CIOLnkMstrISDU::ParseWholeNumber(const QString& text, int32_t& value) {
    if (text.isEmpty()) {
        value = 0;
        return true;
    }
    long double number = 0;
    if (!CLocaleNumber::ReadWholeReal(text.toStdString(), number)) return false;
    // A text read as 12.9 gives 12 and one read as -0.5 gives 0. The range of the field itself,
    // such as 0 to 255 for a subindex, is for the caller to check.
    const long double whole = std::trunc(number);
    // Infinities, not-a-numbers and values beyond 32 bits have no whole number to cut to.
    if (!std::isfinite(whole) || whole < INT32_MIN || whole > INT32_MAX) return false;
    value = static_cast<int32_t>(whole);
    return true;
}

void CIOLnkMstrISDU::ShowMessage(const QString& caption, unsigned textId) {
    ShowMsgBoxOk(caption + UnitTextRef::Text(textId));
}

// Each check comes before anything is queued or cleared. A text that is refused therefore leaves
// the former request, its timers and its shown result as they were.
void CIOLnkMstrISDU::OnStart() {
    const QString indexText = Edit(kIndexEdit)->text();
    const QString subindexText = Edit(kSubindexEdit)->text();
    const uint8_t port = SelectedPort();
    int32_t index = 0;
    int32_t subindex = 0;
    // An empty index is caught here because ParseWholeNumber would take it for 0. An empty
    // subindex is let through and does mean 0.
    if (indexText.isEmpty()) {
        ShowMsgBoxOk(UnitTextRef::Text(kEnterIndex));
        return;
    }
    if (!ParseWholeNumber(indexText, index)) return ShowMessage(QStringLiteral("Index: "), kEnterNumber);
    if (!ParseWholeNumber(subindexText, subindex))
        return ShowMessage(QStringLiteral("Sub index: "), kEnterNumber);
    // The cast to unsigned makes a negative number a very large one, so one comparison refuses
    // both ends: -1 becomes 0xFFFFFFFF and exceeds 0xFFFF.
    if (static_cast<uint32_t>(index) > 0xFFFFu) return ShowMessage(QStringLiteral("Index: "), kEnterNumber);
    if (static_cast<uint32_t>(subindex) > 0xFFu) {
        ShowPlainMsgBox(QStringLiteral("Sub index: ") + UnitTextRef::Text(kEnterNumber), 0);
        return;
    }
    const bool write = qobject_cast<QRadioButton*>(GetDlgItem(kWriteRadio))->isChecked();
    const uint32_t request =
        write ? SendWriteRequest(port, static_cast<uint16_t>(index), static_cast<uint8_t>(subindex))
              : SendReadRequest(port, static_cast<uint16_t>(index), static_cast<uint8_t>(subindex));
    // Nothing was queued, so the page goes on following the request it had before.
    if (request == 0) return;
    // The id and the direction are stored before the timers start, because a poll asks by the one
    // and words its failure by the other. m_bRequestLeft starts as false so that the first poll
    // begins the wait anew.
    m_dwRequest = request;
    m_bRequestWrites = write;
    m_bRequestLeft = false;
    m_bAwaitingLateAnswer = false;
    ClearResult();
    KillTimer(kTimeoutTimer);
    KillTimer(kPollTimer);
    SetTimer(kTimeoutTimer);
    SetTimer(kPollTimer);
}

uint32_t CIOLnkMstrISDU::SendReadRequest(uint8_t port, uint16_t index, uint8_t subindex) {
    return SendRequest(IsduRequest::Make(port, true, index, subindex, nullptr, 0));
}

uint32_t CIOLnkMstrISDU::SendWriteRequest(uint8_t port, uint16_t index, uint8_t subindex) {
    const QString sizeText = Edit(kSizeEdit)->text();
    if (!IsDecimalDigits(sizeText)) {
        ShowMessage(QStringLiteral("Size:"), kEnterDecimal);
        return 0;
    }
    // Digits only: too long a text is simply too large.
    const int size = sizeText.size() > 3 ? kMaxWriteBytes + 1 : sizeText.toInt();
    // An empty text passes the digit test, converts to 0 and is refused here. A text such as 1000
    // has more than three digits, counts as 233 and is refused as well, without a conversion that
    // could overflow.
    if (size < 1 || size > kMaxWriteBytes) {
        ShowMessage(QStringLiteral("Size:"), kSizeRange);
        return 0;
    }
    // GetData is given no length, so the buffer has the full capacity of the list. The request
    // then takes the first size bytes of it.
    std::array<uint8_t, CListBinary::kCapacity> bytes{};
    WriteList()->GetData(bytes.data());
    return SendRequest(
        IsduRequest::Make(port, false, index, subindex, bytes.data(), static_cast<uint8_t>(size)));
}

// Works in two steps: the payload is stored as the unit's mail, then the stored mail is queued.
// The parameters merely point into the payload, which the caller's temporary keeps alive until
// this call returns.
uint32_t CIOLnkMstrISDU::SendRequest(const std::vector<uint8_t>& payload) {
    if (DataIF() == nullptr) return 0;
    UnitMailParams params;
    params.pPayload = payload.data();
    params.wPayloadLength = static_cast<uint16_t>(payload.size());
    const uint16_t mailLength = DataIF()->SetUnitMail(UnitNumber(), kMailIsduRequest, params);
    // No mail stored: E210 would carry the unit's previous mail again.
    if (mailLength == 0) return 0;
    return SendStoredMail(mailLength, SendQueuePosition::Front);
}

// The reason id goes back to 0 too; otherwise SetTexts would keep renewing a reason that no longer
// applies, and TellResult would read it out instead of the codes.
void CIOLnkMstrISDU::ClearResult() {
    for (int id : {kResultStatic, kErrorCode, kAdditionalCode, kErrorCaption, kAdditionalCaption, kFailureReason})
        GetDlgItem(id)->hide();
    m_nFailureTextId = 0;
    ReadList()->SetValidCount(0);
    ReadList()->SetData(nullptr, 0);
}

// True tells OnTimer to stop asking. Where a write may have been carried out although no usable
// answer came, it is shown as unconfirmed, while a read in the same case has simply failed.
bool CIOLnkMstrISDU::PollReply() {
    const RequestOutcome outcome =
        DataIF() == nullptr ? RequestOutcome{} : DataIF()->GetRequestOutcome(m_dwRequest);
    switch (outcome.state) {
        case RequestOutcome::State::Waiting:
            return false;
        case RequestOutcome::State::Answered:
            // A reply block the page cannot read tells nothing of the device: no answer came.
            if (!IsIsduReply(outcome.reply)) return false;
            ShowReply(outcome.reply);
            return true;
        // A plain refusal counts as failed for both directions. Only a station error leaves open
        // whether a write took effect, so only there does the direction matter.
        case RequestOutcome::State::Refused:
            if (!outcome.stationError)
                ShowFailure(kRefusedText);
            else if (m_bRequestWrites)
                ShowFailure(kWriteStationErrorText, kUnconfirmedStatus);
            else
                ShowFailure(kStationErrorText);
            return true;
        case RequestOutcome::State::NotSent:
            ShowFailure(kNotSentText);
            return true;
        case RequestOutcome::State::Unreadable:
            if (m_bRequestWrites)
                ShowFailure(kWriteUnreadableText, kUnconfirmedStatus);
            else
                ShowFailure(kUnreadableText);
            return true;
        case RequestOutcome::State::LinkEnded:
        case RequestOutcome::State::Unknown:
            break;
    }
    // No answer will come; a page that gave up already says so.
    if (!m_bAwaitingLateAnswer) ShowNoAnswer();
    return true;
}

// A write that went out may have reached the device though its answer never came.
void CIOLnkMstrISDU::ShowNoAnswer() {
    if (m_bRequestWrites)
        ShowFailure(kWriteNoAnswerText, kUnconfirmedStatus);
    else
        ShowFailure(kNoAnswerText);
}

// At least 4 + 3 = 7 bytes are needed: the four looked at here and the three appended ones. The
// size is tested first, so the accesses by index stay inside the vector.
bool CIOLnkMstrISDU::IsIsduReply(const std::vector<uint8_t>& reply) {
    return reply.size() >= 4 + kAppendedBytes && reply[0] == 'I' && reply[1] == 'S' && reply[3] <= kLastStatus;
}

void CIOLnkMstrISDU::ShowReply(const std::vector<uint8_t>& answer) {
    // The answer is copied into a block of fixed size filled with zeros. Bytes that a short answer
    // lacks read as 0, and whatever a long one has beyond 256 bytes is cut, so every offset used
    // below exists.
    std::array<uint8_t, kReplyBlockSize> reply{};
    std::copy_n(answer.begin(), std::min<size_t>(answer.size(), kReplyBlockSize), reply.begin());
    // An answer that came after the page's wait takes the failure's place.
    m_nFailureTextId = 0;
    GetDlgItem(kFailureReason)->hide();
    m_byLastStatus = reply[3];
    ShowStatusText();
    GetDlgItem(kErrorCode)->setProperty("text", QString::asprintf("0x%02X", reply[4]));
    GetDlgItem(kAdditionalCode)->setProperty("text", QString::asprintf("0x%02X", reply[5]));
    for (int id : {kErrorCode, kAdditionalCode, kErrorCaption, kAdditionalCaption}) GetDlgItem(id)->show();
    // Reads the labels back from the page, so it has to follow the new texts. It also needs the
    // reason id at 0, which makes it choose the codes.
    TellResult();
    // The block holds at most 248 data bytes from byte 8, whatever byte 6 claims.
    const int count = std::min<int>(reply[6], kReplyDataMax);
    // A claimed count of 255 has been cut to 248 here, which keeps both lists inside the block. A
    // read without bytes empties its list, whereas a write's reply without bytes keeps what the
    // user entered.
    if ((reply[2] & kWriteBit) == 0) {
        ReadList()->SetValidCount(static_cast<uint16_t>(count));
        ReadList()->SetData(reply.data() + kReplyDataStart, count);
    } else if (count > 0) {
        WriteList()->SetData(reply.data() + kReplyDataStart, count);
    }
}

// The code labels need no hiding here: OnStart hid them through ClearResult, and ShowReply, the
// one method that shows them, ends the polling of its request.
void CIOLnkMstrISDU::ShowFailure(unsigned reasonTextId, uint8_t status) {
    m_byLastStatus = status;
    m_nFailureTextId = reasonTextId;
    ShowStatusText();
    SetItemTextFromId(reasonTextId, kFailureReason, this);
    GetDlgItem(kFailureReason)->show();
    TellResult();
}

// As shown: "Failed, Error code 0x80, Additional code 0x11", or "Failed, " and the reason.
void CIOLnkMstrISDU::TellResult() {
    // Trimming removes the blank at the end of the additional code's caption, so the single blank
    // put in between is not doubled.
    const auto shown = [this](int id) { return qobject_cast<QLabel*>(GetDlgItem(id))->text().trimmed(); };
    const QStringList parts =
        m_nFailureTextId != 0
            ? QStringList{shown(kResultStatic), shown(kFailureReason)}
            : QStringList{shown(kResultStatic), shown(kErrorCaption) + QLatin1Char(' ') + shown(kErrorCode),
                          shown(kAdditionalCaption) + QLatin1Char(' ') + shown(kAdditionalCode)};
    CResultForReader::Tell(GetDlgItem(kResultStatic), parts.join(QStringLiteral(", ")));
}

void CIOLnkMstrISDU::ShowStatusText() {
    SetItemTextFromId(StatusTextId(m_byLastStatus), kResultStatic, this);
    GetDlgItem(kResultStatic)->show();
}
