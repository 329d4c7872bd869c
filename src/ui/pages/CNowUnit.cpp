/*
 * Builds and refreshes a page about one unit: its picture with LEDs, a facts list and a detail
 * list whose columns and rows depend on the unit's family. SetUnit builds the columns and rows
 * before it writes cells, and UpdateView later rewrites the cells and the picture parts that
 * changed. The picture itself is drawn by OnPaint, which also sets the picture size that the LED
 * geometry needs. The count and port storage buttons turn a mask chosen in a dialog into unit
 * mails, whose request numbers go to a watcher for refusals.
 */
#include "ui/pages/CNowUnit.h"

#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/UnitErrorEntry.h"
#include "data/UnitMailParams.h"
#include "data/units/UnitIdWord.h"
#include "ui/dialogs/IsControlAmong.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/framework/lists/CEventHook.h"
#include "ui/pages/CClearRefusalWatch.h"
#include "ui/pages/CPageLayout.h"
#include "ui/pages/CUnitPosList.h"
#include "ui/pages/SendCommand.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/LedSpot.h"
#include "ui/units/UnitIoSizeTable.h"
#include "ui/units/UnitTextRef.h"
#include "ui/units/widgets/CUnitPictureSpot.h"
#include "ui/units/widgets/LedRect.h"

namespace {

// Several of these ids serve twice, as a column's heading in DetailColumns and as the key by which
// the column is found again. Both places must use the same id, or the cells are not written.
constexpr unsigned kTextForcing = 113;
constexpr unsigned kTextUnitPicture = 1449;
constexpr unsigned kTextLatchReset = 401;
constexpr unsigned kTextPortStorageClear = 435;
constexpr unsigned kTextOnCountReset = 402;
constexpr unsigned kTextNoCommunication = 463;
constexpr unsigned kTextLatchQuestion = 379;
constexpr unsigned kTextItem = 399;
constexpr unsigned kTextValue = 561;
constexpr unsigned kTextPoints = 386;
constexpr unsigned kTextIo = 256;
constexpr unsigned kTextOnCount = 187;
constexpr unsigned kTextErrorCode = 237;
constexpr unsigned kTextError = 238;
constexpr unsigned kTextPortMode = 305;
constexpr unsigned kTextInputSize = 288;
constexpr unsigned kTextOutputSize = 289;
constexpr unsigned kTextFixedPart = 368;
constexpr unsigned kTextSizeAtRestart = 468;
constexpr unsigned kTextWholeUnit = 962;

constexpr unsigned kYesNoQuestionSecond = 0x124;
constexpr int kRowHeight = 20;
constexpr int kIolinkSummaryRows = 2;
constexpr int kOnCountSettingInput = 4;
constexpr int kOnCountSettingOutput = 6;
constexpr int kIpAddressSetting = 71;
constexpr int kOnCountBytes = 3;
constexpr uint16_t kFixedInputBytes = 6;
constexpr uint16_t kFixedOutputBytes = 2;
constexpr int kVersionBytes = 6;
constexpr int kSwitchBytes = 4;
constexpr uint16_t kReadOnlyBytes = 256;
constexpr double kPictureAspect = 0.46;

void LogWarning(const char* what, int line) {
    LogManager::GetInstance().WriteLog(WARN, std::string(what) + " " + std::to_string(line));
}

// The hexadecimal text of the bytes with the display mask applied: each character of the mask
// other than "." is inserted at its own position; none past the end of the text.
QString MaskedHexText(const uint8_t* bytes, int length, const QString& mask) {
    QString text;
    for (int i = 0; i < length; ++i) text += QString::asprintf("%02X", bytes[i]);
    if (text.isEmpty()) return text;
    for (int i = 0; i < mask.size(); ++i) {
        // Positions count in the text as already extended. Bytes 00 1A 2B with mask "..-..-.." go
        // from 001A2B to 00-1A2B and then to 00-1A-2B. A position equal to the size appends.
        if (mask[i] != QLatin1Char('.') && i <= text.size()) text.insert(i, mask[i]);
    }
    return text;
}

}  // namespace

CNowUnit::CNowUnit(CTmplDlg* parent) : CBitMapTmpDlg(kTemplateId, parent), m_selectDlg(this) {}

// The casts here and in DetailList are unchecked and rely on OnInitDialog having placed these very
// types under the two ids.
CUnitPosList* CNowUnit::UnitList() const {
    return static_cast<CUnitPosList*>(GetDlgItem(kUnitInfoList));
}

COwnerDrw_List* CNowUnit::DetailList() const {
    return static_cast<COwnerDrw_List*>(GetDlgItem(kDetailList));
}

uint8_t CNowUnit::Family() const {
    // The leading :: names the global class; without it the name means the member function that
    // gives this page's unit word.
    return ::UnitIdWord(UnitIdWord()).Family();
}

bool CNowUnit::HasOnCounts() const {
    return Family() == ::UnitIdWord::kFamilyDigital || Family() == ::UnitIdWord::kFamilyValveIF;
}

bool CNowUnit::OnInitDialog() {
    CBitMapTmpDlg::OnInitDialog();
    CPageLayout layout(*this, 290, 252);
    // These hidden labels are never seen. They only carry positions through the layout, which
    // PictureRect and OnPaint read back from their geometry.
    layout.Add<QLabel>(kPictureFrame, 8, 7, 61, 117)->hide();
    layout.Add<QLabel>(kPictureAnchor, 8, 7, 13, 12)->hide();
    layout.Add<QLabel>(kIconPosition, 82, 12, 13, 12)->hide();
    layout.Place(kPictureSpot, new CUnitPictureSpot(Window()), 8, 7, 61, 117);
    layout.Add<QLabel>(kVersionLabel, 108, 7, 108, 14);
    auto* forced = layout.Add<QLabel>(kForcedLabel, 214, 7, 68, 15);
    forced->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* unitList = new CUnitPosList(Window());
    layout.Place(kUnitInfoList, unitList, 75, 26, 207, 80);
    // The three buttons share one spot on the page, so SetUnit hides them all and shows at most
    // one, by family.
    auto* onCounts = layout.Add<QPushButton>(kResetOnCountsButton, 75, 109, 96, 15);
    auto* portStorage = layout.Add<QPushButton>(kClearPortStorageButton, 75, 109, 75, 15);
    auto* latch = layout.Add<QPushButton>(kLatchResetButton, 75, 109, 76, 15);
    auto* detail = new COwnerDrw_List(Window());
    layout.Place(kDetailList, detail, 8, 128, 274, 116);

    AnchorControl(kForcedLabel, Anchor::kRight);
    AnchorControl(kUnitInfoList, Anchor::kGrowWidth);
    AnchorControl(kDetailList, Anchor::kGrow);
    unitList->InitStyle();
    detail->InitStyle();
    unitList->HideHeader();
    const ListColumnDef columns[] = {{0.50, QString()}, {0.49, QString()}};
    unitList->SetupColumns(columns, 2);
    unitList->SetItemCountTo(CUnitinfoList::kRowCount);
    unitList->SetRowHeight(kRowHeight);
    detail->SetRowHeight(kRowHeight);

    QObject::connect(onCounts, &QPushButton::clicked, [this] { OnResetButton(); });
    QObject::connect(portStorage, &QPushButton::clicked, [this] { OnResetButton(); });
    QObject::connect(latch, &QPushButton::clicked, [this] { OnLatchReset(); });
    auto* hook = new CEventHook(Window(), [this](QObject* watched, QEvent* event) {
        if (watched == Window() && event->type() == QEvent::Paint) {
            // The inner block ends the painter before the hook returns, because Qt allows only one
            // active painter on a widget at a time.
            QPainter painter(Window());
            OnPaint(painter, static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    });
    hook->Watch(Window());
    SetTexts();
    return true;
}

void CNowUnit::SetUnit(uint32_t unitIdWord, uint8_t unitNumber) {
    // The base takes the unit first, since Family and the helpers below read the unit back from
    // it. Without a window the rest is skipped, as there are no controls to fill.
    CBitMapTmpDlg::SetUnit(unitIdWord, unitNumber);
    if (!HasWindow()) return;
    UnitList()->SetUnit(unitIdWord, unitNumber);
    // Columns and rows have to exist before any cell is written, and the column lookups below
    // search the headings made here.
    SetupDetailColumns(true);
    for (int id : {kResetOnCountsButton, kClearPortStorageButton, kLatchResetButton}) GetDlgItem(id)->hide();
    RefreshVersion();
    switch (Family()) {
        case ::UnitIdWord::kFamilyTerminal:
            // A terminal's rows are data items and switches rather than points, so this replaces
            // the row count that SetupDetailColumns worked out from the points.
            SetTerminalRowCount();
            // WriteReadOnlyRows answers the number of rows it wrote, which is the index where the
            // switch rows start.
            WriteSwitchRows(WriteReadOnlyRows());
            WriteTerminalIpRow();
            GetDlgItem(kLatchResetButton)->show();
            break;
        case ::UnitIdWord::kFamilyDigital:
        case ::UnitIdWord::kFamilyValveIF:
            GetDlgItem(kResetOnCountsButton)->show();
            break;
        case ::UnitIdWord::kFamilyIolinkMaster:
            GetDlgItem(kClearPortStorageButton)->show();
            break;
        default:
            break;
    }
    // A new list of fills has at least the picture's id in it, so it cannot equal an empty one,
    // and the next RefreshPicture repaints the whole picture.
    m_pictureFills.clear();
    UpdateView();
    // The refresh of digital and valve units does not number the rows, so they get their numbers
    // here, once for each unit set.
    WriteRowNumbers();
    Window()->update();
}

void CNowUnit::UpdateView() {
    if (!HasWindow()) return;
    RefreshDetailRows();
    WriteErrorCodes();
    WriteWholeUnitRow();
    // The blink phase moves on before the fills are gathered, so that RefreshPicture compares the
    // colours of the new phase with those last shown.
    AdvanceBlinkPhase();
    RefreshPicture();
    RefreshPictureReading();
    GetDlgItem(kForcedLabel)->setVisible(HasForcedIo(UnitNumber(), UnitIdWord()));
    RefreshVersion();
}

void CNowUnit::AwaitClear(UnitMailKind kind, std::vector<uint32_t> requests) {
    // A clear the hub could not send (no link, or the queue full) is told at once.
    TellUnsentWrites();
    // Without a watcher the clears have still been requested; only a later refusal goes
    // unreported, and the log says so.
    if (m_pClearWatch == nullptr) {
        LogManager::GetInstance().WriteLog(WARN, "クリアの拒否を見張る者がいない");
        return;
    }
    // The list may contain 0, which SendUnitMail answers for a mail it did not pass on.
    m_pClearWatch->Await(kind, std::move(requests));
}

// The picture is drawn again only where one of its LEDs shows another colour: a whole page drawn
// on every refresh costs a real display about a hundredth of a processor for each open page, and
// a fast-flashing LED (the terminal's access LED over the web) changes at every refresh.
void CNowUnit::RefreshPicture() {
    // The first entry is the picture's id, stored as if it were a colour, and the LED fills
    // follow. A change of picture therefore shows up in the same comparison as a change of LED.
    std::vector<QRgb> fills{static_cast<QRgb>(DataCnv().GetPictureBitmapId(UnitIdWord()))};
    AppendLedFills(fills, UnitIdWord(), UnitNumber());
    if (fills == m_pictureFills) return;
    // The region is worked out against the old m_pictureFills, so this must come before the new
    // fills are moved in.
    Window()->update(ChangedPicturePart(fills));
    m_pictureFills = std::move(fills);
}

// m_pictureSize stays empty until ScaledPicture has loaded a picture during a paint. Comparing the
// sizes before the front entries also keeps front() from being called on the emptied list that
// SetUnit leaves behind.
QRegion CNowUnit::ChangedPicturePart(const std::vector<QRgb>& fills) const {
    const QRect target = PictureRect();
    // Before the first drawing, or for another picture, all of it.
    if (m_pictureSize.isEmpty() || fills.size() != m_pictureFills.size() || fills.front() != m_pictureFills.front())
        return target;
    std::vector<LedSpot> spots;
    DataCnv().GetLedLayout(UnitIdWord(), spots);
    // Fills and spots are matched by index, so if their numbers disagree no single LED can be
    // picked out and the whole picture is repainted.
    if (spots.size() != fills.size() - 1) return target;
    const QTransform toPage = PictureToPage();
    QRegion leds;
    for (size_t spot = 0; spot < spots.size(); ++spot) {
        // Fill 0 is the picture's id, so the LED at spot 0 has fill 1, and so on.
        if (fills[spot + 1] == m_pictureFills[spot + 1]) continue;
        leds += DrawnLedBounds(toPage, LedRect(m_pictureSize, UnitIdWord(), spots[spot])) & target;
    }
    return leds;
}

void CNowUnit::RefreshDetailRows() {
    switch (Family()) {
        case ::UnitIdWord::kFamilyTerminal:
            WriteSwitchRows(WriteReadOnlyRows());
            WriteTerminalIpRow();
            break;
        case ::UnitIdWord::kFamilyAnalog:
            WriteRowNumbers();
            WriteIoColumn();
            break;
        case ::UnitIdWord::kFamilyIolinkMaster:
            WritePortRows();
            WriteRowNumbers();
            break;
        // Digital and valve units come here. SetCellByHeading skips a heading that the list does
        // not have, so the family's columns decide what is really written.
        default:
            WriteOnCounts();
            WriteIoColumn();
            break;
    }
}

void CNowUnit::RefreshVersion() {
    // The block starts with a null pointer and is to be pointed at the data by the call, so
    // nothing is copied into a buffer here. Pointer and length are both tested before the bytes
    // are used.
    DataBlock block(nullptr, kVersionBytes, kUnitVersion, DataBlock::kModePlain, 0,
                    DataBlock::kSelectorPointer);
    if (DataIF() != nullptr) DataIF()->GetUnitData(UnitNumber(), &block);
    // When the version cannot be read the label keeps its last text.
    if (block.pData == nullptr || block.wLength < kVersionBytes) return;
    QStringList groups;
    // Bytes 01 02 00 10 00 03 become "Version 0102-0010-0003".
    for (int i = 0; i < kVersionBytes; i += 2)
        groups << QString::asprintf("%02X%02X", block.pData[i], block.pData[i + 1]);
    auto* label = static_cast<QLabel*>(GetDlgItem(kVersionLabel));
    const QString text = QStringLiteral("Version %1").arg(groups.join(QLatin1Char('-')));
    if (label->text() != text) label->setText(text);
}

void CNowUnit::RefreshPictureReading() {
    auto* spot = static_cast<CUnitPictureSpot*>(GetDlgItem(kPictureSpot));
    // The spot follows the rectangle that OnPaint draws into, so the place that is read out stays
    // on the picture after the page has been resized.
    if (spot->geometry() != PictureRect()) spot->setGeometry(PictureRect());
    QString name;
    spot->SetReading(LoadStringById(name, kTextUnitPicture), LitLedWords(UnitIdWord(), UnitNumber()));
}

QRect CNowUnit::PictureRect() const {
    const QRect anchor = GetDlgItem(kPictureAnchor)->geometry();
    const QRect frame = GetDlgItem(kPictureFrame)->geometry();
    const int left = frame.left() - anchor.left();
    const int top = frame.top() - anchor.top();
    // The width follows from the height, so only the frame's height scales the picture: 200 pixels
    // high gives 92 wide.
    const int width = static_cast<int>(frame.height() * kPictureAspect);
    // The anchor cancels out of this sum, which leaves the frame's own height.
    const int height = frame.top() + frame.height() - anchor.top() - top;
    // Frame and anchor are laid out at the same corner, so left and top are 0 while they stay
    // together and the picture starts at 13, 10.
    return QRect(left + 13, top + 10, width, height);
}

// The LEDs are placed in the picture's own measures, so that they look as on the picture.
QTransform CNowUnit::PictureToPage() const {
    const QRect target = PictureRect();
    // A point is scaled first and then shifted. A picture of 460 by 1000 shown at 92 by 200 has
    // scale 0.2, so its point 100, 50 lands 20, 10 from the target's corner. m_pictureSize must
    // not be empty here; both callers make sure of that.
    return QTransform::fromTranslate(target.left(), target.top())
        .scale(static_cast<double>(target.width()) / m_pictureSize.width(),
               static_cast<double>(target.height()) / m_pictureSize.height());
}

// A blinking LED repaints the picture at its flash rate: the picture is scaled once for its size
// rather than at every paint. It is kept premultiplied, as the window's backing store is, so that
// drawing it converts nothing.
const QImage& CNowUnit::ScaledPicture(const QSize& size) {
    const int pictureId = DataCnv().GetPictureBitmapId(UnitIdWord());
    // The cache holds one picture, keyed by id and size. A picture that could not be loaded leaves
    // a null image whose size does not match, so the next paint tries again.
    if (pictureId != m_nScaledPictureId || size != m_scaledPicture.size()) {
        const QImage picture = CPictureProvider::Instance().Picture(pictureId);
        // The unscaled size is kept because LED positions are given in the picture's own measures.
        m_pictureSize = picture.size();
        m_scaledPicture = picture.isNull() ? QImage()
                                           : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                                 .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_nScaledPictureId = pictureId;
    }
    return m_scaledPicture;
}

// A blinking LED repaints a few pixels of the picture: only the LEDs that reach them are drawn.
void CNowUnit::OnPaint(QPainter& painter, const QRegion& exposed) {
    const QRect anchor = GetDlgItem(kPictureAnchor)->geometry();
    const QRect target = PictureRect();
    // This comes before PictureToPage, since it is what sets the m_pictureSize the transform
    // divides by.
    const QImage& picture = ScaledPicture(target.size());
    if (!picture.isNull() && exposed.intersects(target)) {
        painter.drawImage(target.topLeft(), picture);
        // Saving and restoring confines the picture's transform, brush and antialiasing to the
        // LEDs; the icon below is placed in page coordinates.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(PictureToPage(), true);
        painter.setBrush(Qt::white);
        // The exposed region is passed on in page coordinates, although the painter is working in
        // those of the picture.
        DrawUnitLeds(painter, QRect(QPoint(), m_pictureSize), UnitIdWord(), UnitNumber(), exposed);
        painter.restore();
    }
    const QRect icon = GetDlgItem(kIconPosition)->geometry();
    DrawUnitIcon(&painter, QRect(icon.topLeft() - anchor.topLeft(), QSize(kIconSize, kIconSize)),
                 UnitIdWord());
}

void CNowUnit::OnShowWindow(bool shown) {
    DebugTrace("aaaaaaaaffffffffffffffaaa\r\n");
    CBitMapTmpDlg::OnShowWindow(shown);
    if (HasOnCounts()) RequestOnCounts();
}

void CNowUnit::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    CBitMapTmpDlg::NotifyState(kind, value);
    // For kind 0 a value of 0 disables the buttons that send something and gives them the
    // no-communication tip; any other value enables them.
    if (kind == 0) {
        for (int id : {kResetOnCountsButton, kClearPortStorageButton, kLatchResetButton})
            EnableWithTip(id, value != 0, kTextNoCommunication);
    }
    // The selection dialog gets each kind of notice, not just kind 0, as it may be open at the
    // time.
    m_selectDlg.NotifyState(kind, value);
}

void CNowUnit::SetTexts() {
    if (!HasWindow()) return;
    SetItemTextFromId(kTextForcing, kForcedLabel, this);
    SetItemTextFromId(kTextLatchReset, kLatchResetButton, this);
    SetItemTextFromId(kTextPortStorageClear, kClearPortStorageButton, this);
    SetItemTextFromId(kTextOnCountReset, kResetOnCountsButton, this);
    // Only the headings are set again and the rows stay. The headings must change together with
    // the texts, because SetCellByHeading looks a column up by its current text.
    SetupDetailColumns(false);
    // The facts list draws its labels in the language of the moment.
    UnitList()->viewport()->update();
    RefreshPictureReading();
}

bool CNowUnit::IsOwnControl(QWidget* control) {
    return IsControlAmong(*this, control, {kResetOnCountsButton, kClearPortStorageButton});
}

void CNowUnit::ResizeLists() {
    if (!HasWindow() || UnitList()->GetColumnCount() < 1) return;
    UnitList()->FitColumnWidths();
    DetailList()->FitColumnWidths();
}

void CNowUnit::OnResetButton() {
    // The dialog has to know the unit before it is shown, since the mask it gives back is read as
    // that unit's points or ports.
    m_selectDlg.SetUnitId(UnitIdWord());
    if (RunModal(m_selectDlg) != IDOK) return;
    const uint32_t mask = m_selectDlg.GetSelectedMask();
    // Both buttons end up here, so the family decides what the mask means: points whose counts are
    // reset, or ports whose storage is cleared.
    if (HasOnCounts()) {
        ResetOnCounts(mask);
    } else if (Family() == ::UnitIdWord::kFamilyIolinkMaster) {
        ClearPortStorage(mask);
    }
}

void CNowUnit::OnLatchReset() {
    if (ShowPlainMsgBox(UnitTextRef::Text(kTextLatchQuestion), kYesNoQuestionSecond) != IDYES) return;
    // This is a command to the station rather than a unit mail, so there is no request number to
    // watch and only a failure to send is told.
    SendCommand(DataIF(), 0x1100, SendCmdParams{}, SendQueuePosition::Front);
    TellUnsentWrites();
}

void CNowUnit::ResetOnCounts(uint32_t mask) {
    // The mails name points 0 to 31 only, as the channel-selection mask does.
    const int count = std::min<int>(GetChannelCount(::UnitIdWord(UnitIdWord())), CSelectCHDlg::kMaxChannels);
    std::vector<uint32_t> clears;
    // With 16 points a mask of 0xFFFF equals 2^16 - 1 and one mail with flag 0 clears them all.
    // Mask 0x0005 instead sends two mails with flag 1, for points 0 and 2. The sum is done in 64
    // bits because shifting a 32-bit 1 by 32 places is undefined.
    if (static_cast<uint64_t>(mask) == (uint64_t{1} << count) - 1) {
        clears.push_back(SendUnitMail(kMailOnCountClear, 0, 0, 0, SendQueuePosition::Front));
    } else {
        for (int point = 0; point < count; ++point)
            if ((mask >> point) & 1u)
                clears.push_back(
                    SendUnitMail(kMailOnCountClear, 1, static_cast<uint32_t>(point), 0, SendQueuePosition::Front));
    }
    AwaitClear(kMailOnCountClear, std::move(clears));
    // The counts are asked for again after the clears so that the list can show the new values.
    RequestOnCounts();
}

void CNowUnit::ClearPortStorage(uint32_t mask) {
    // One mail carries the whole mask, so unlike the counts there is no mail for each port.
    AwaitClear(kMailDC, {SendUnitMail(kMailDC, 0, mask, 0, SendQueuePosition::Front)});
}

// Nothing waits for an answer here. The counts appear when a later UpdateView reads them through
// ReadOnCount.
void CNowUnit::RequestOnCounts() {
    SendUnitMail(kMailOnCountQuery, 1, 0, 1, SendQueuePosition::BehindFront);
    SendCmdParams readBack;
    readBack.dwP2 = UnitNumber();
    SendCommand(DataIF(), 0x3010, readBack, SendQueuePosition::BehindFront);
}

uint32_t CNowUnit::SendUnitMail(UnitMailKind kind, uint32_t flag, uint32_t value, uint16_t resultOn,
                                SendQueuePosition position) {
    if (DataIF() == nullptr) return 0;
    UnitMailParams params;
    params.dwFlag = flag;
    params.dwValue = value;
    // The mail is stored for the unit first, and ComSendMail is then given only its length and the
    // unit number, so the two steps must stay in this order.
    const uint16_t length = DataIF()->SetUnitMail(UnitNumber(), kind, params);
    // A refused mail leaves the unit's earlier mail stored; sending would repeat that one.
    if (length == 0) return 0;
    SendCmdParams mail;
    mail.wP1 = length;
    mail.dwP2 = UnitNumber();
    mail.wP3 = resultOn;
    // The value returned is the request number that AwaitClear hands to the watcher.
    return DataIF()->ComSendMail(mail, position);
}

// Column order matters beyond looks: WriteErrorCodes and WriteWholeUnitRow put the error text one
// column right of the error code, and WritePortRows takes the port mode to be one column left of
// the input size. Widths are fractions of the list's width.
std::vector<ListColumnDef> CNowUnit::DetailColumns() const {
    switch (Family()) {
        case ::UnitIdWord::kFamilyTerminal:
            // The terminal's rows are written by fixed column numbers 0 to 2. It has no error code
            // column, which is why HasWholeUnitRow tests its family separately.
            return {{0.10, QStringLiteral("NO.")},
                    {0.40, UnitTextRef::Text(kTextItem)},
                    {0.40, UnitTextRef::Text(kTextValue)}};
        case ::UnitIdWord::kFamilyDigital:
        case ::UnitIdWord::kFamilyValveIF:
            return {{0.10, UnitTextRef::Text(kTextPoints)},
                    {0.10, UnitTextRef::Text(kTextIo)},
                    {0.20, UnitTextRef::Text(kTextOnCount)},
                    {0.165, UnitTextRef::Text(kTextErrorCode)},
                    {0.40, UnitTextRef::Text(kTextError)}};
        case ::UnitIdWord::kFamilyAnalog:
            return {{0.10, QStringLiteral("CH")},
                    {0.10, UnitTextRef::Text(kTextIo)},
                    {0.165, UnitTextRef::Text(kTextErrorCode)},
                    {0.50, UnitTextRef::Text(kTextError)}};
        case ::UnitIdWord::kFamilyIolinkMaster:
            return {{0.10, QStringLiteral("Port")},
                    {0.20, UnitTextRef::Text(kTextPortMode)},
                    {0.15, UnitTextRef::Text(kTextInputSize)},
                    {0.15, UnitTextRef::Text(kTextOutputSize)},
                    {0.165, UnitTextRef::Text(kTextErrorCode)},
                    {0.20, UnitTextRef::Text(kTextError)}};
        default:
            return {};
    }
}

void CNowUnit::SetupDetailColumns(bool build) {
    COwnerDrw_List* list = DetailList();
    const std::vector<ListColumnDef> columns = DetailColumns();
    if (!build) {
        // Titles are replaced only when the list already has this family's number of columns, so a
        // call made before a unit is set changes nothing.
        if (list->GetColumnCount() == static_cast<int>(columns.size()) && !columns.empty())
            list->SetColumnTitles(columns.data());
        return;
    }
    list->SetItemCountTo(0);
    list->DeleteAllColumns();
    list->SetupColumns(columns.data(), static_cast<int>(columns.size()));
    const bool iolink = Family() == ::UnitIdWord::kFamilyIolinkMaster;
    const int points = UnitIoSizeTable(UnitIdWord()).totalPoints;
    const int summaryRows = iolink ? kIolinkSummaryRows : 0;
    // A master with 8 points gets 8 port rows, 2 summary rows and 1 whole-unit row, 11 in all.
    // HasWholeUnitRow searches the headings, so the columns must be in place by now.
    list->SetItemCountTo(points + summaryRows + (HasWholeUnitRow() ? 1 : 0));
    // With 8 points this is row 9, the sum of the sizes, just above the whole-unit row.
    list->SetHighlightRow(iolink ? points + summaryRows - 1 : -1);
    list->SetRowHeight(kRowHeight);
}

void CNowUnit::SetCell(int row, int column, const QString& text) {
    COwnerDrw_List* list = DetailList();
    if (list->GetItemText(row, column) != text) list->SetItemText(row, column, text);
}

void CNowUnit::SetCellByHeading(int row, unsigned headingId, const QString& text) {
    const uint8_t column = FindColumnByHeaderText(UnitTextRef::Text(headingId), DetailList());
    // 255 means that the list has no such heading, and nothing is written then.
    if (column != 255) SetCell(row, column, text);
}

void CNowUnit::SetTerminalRowCount() {
    std::vector<NoWriteInfoItem> items;
    DataCnv().GetNoWriteInfo(items, UnitIdWord());
    const SwitchCounts switches = DataCnv().GetSwitchCounts(UnitIdWord());
    // Only the upper half of the word is compared; the lower 16 bits may have any value.
    const uint32_t type = UnitIdWord() & 0xFFFF0000u;
    const bool ipRow = type == 0x07010000u || type == 0x07070000u;
    // Five items, two rotary switches, one dip switch and an IP row make 10 rows: items in 0 to 4,
    // switches in 5 to 7, the IP address in 8 and the whole unit in 9.
    DetailList()->SetItemCountTo(static_cast<int>(items.size()) + switches.rotarySwitches +
                                 switches.dipSwitches + (ipRow ? 1 : 0) + 1);
}

int CNowUnit::WriteReadOnlyRows() {
    DataBlock data(nullptr, kReadOnlyBytes, kStationReadOnlyData, DataBlock::kModePlain, 0,
                   DataBlock::kSelectorPointer);
    if (DataIF() != nullptr) DataIF()->GetStationData(&data);
    if (data.pData == nullptr || data.wLength == 0) {
        LogWarning("書換え不可データ取得できなかった", __LINE__);
        return 0;
    }
    std::vector<NoWriteInfoItem> items;
    DataCnv().GetNoWriteInfo(items, UnitIdWord());
    int row = 0;
    for (const NoWriteInfoItem& item : items) {
        MemMapItem place(static_cast<int32_t>(item.itemId), 0, 0, 0);
        // DataIF cannot be null here, since without it the block's pointer would have stayed null
        // and the method would have returned above. The call supplies the item's offset and size.
        DataIF()->GetTerminalItem(&place);
        // An item is cut off at the end of the data: with 20 bytes read, offset 18 and size 4
        // leave 2 bytes. An offset past the end leaves 0, and the pointer is held at the end as
        // well.
        const int available = std::max(0, data.wLength - place.wByteOffset);
        const int size = std::min<int>(place.wByteSize, available);
        SetCell(row, 0, QString::number(row + 1));
        SetCell(row, 1, item.name);
        SetCell(row, 2,
                MaskedHexText(data.pData + std::min<int>(place.wByteOffset, data.wLength), size,
                              item.displayFormat));
        ++row;
    }
    return row;
}

void CNowUnit::WriteSwitchRows(int firstRow) {
    DataBlock data(nullptr, kSwitchBytes, kStationSwitchWord, DataBlock::kModePlain, 0,
                   DataBlock::kSelectorPointer);
    if (DataIF() != nullptr) DataIF()->GetStationData(&data);
    if (data.pData == nullptr || data.wLength == 0) {
        LogWarning("スイッチ取得できなかった", __LINE__);
        return;
    }
    const SwitchCounts switches = DataCnv().GetSwitchCounts(UnitIdWord());
    const int dips = switches.dipSwitches;
    // Byte 0 belongs to the dip switch and the rotary switches start at byte 1. One dip and two
    // rotary switches use bytes 0, 1 and 2; with no dip switch the rows start from byte 1.
    const int firstByte = dips != 0 ? 0 : 1;
    for (int j = 0; j < dips + switches.rotarySwitches; ++j) {
        const int row = firstRow + j;
        const int byte = firstByte + j;
        SetCell(row, 0, QString::number(row + 1));
        if (j < dips)
            SetCell(row, 1, QString::asprintf("Dip SW (%d)", j));
        else
            SetCell(row, 1,
                    j == dips ? QStringLiteral("Rotary dip SW (×16)") : QStringLiteral("Rotary dip SW (×1)"));
        // A switch beyond the bytes that were read gets an empty value, but its row is kept.
        SetCell(row, 2, byte < data.wLength ? QString::asprintf("%02X", data.pData[byte]) : QString());
    }
}

QString CNowUnit::TerminalIpText() {
    DataBlock data(nullptr, kSwitchBytes, kStationSwitchWord, DataBlock::kModePlain, 0,
                   DataBlock::kSelectorPointer);
    if (DataIF() != nullptr) DataIF()->GetStationData(&data);
    if (data.pData == nullptr || data.wLength < 3) {
        LogWarning("スイッチ取得できなかった", __LINE__);
        return QString();
    }
    // The two rotary switches form one number, the first counting sixteens: 1 and 10 give 26. The
    // mask keeps the result within one byte.
    const int rotary = (data.pData[1] * 16 + data.pData[2]) & 0xFF;
    if (rotary == 255) return QStringLiteral("DHCP");
    // Bit 6 of byte 0 chooses 0 or 1 for the third part of the address, and the rotary number is
    // the last part.
    if (rotary != 0) return QString::asprintf("192.168.%d.%d", (data.pData[0] >> 6) & 1, rotary);
    std::array<uint8_t, 4> address{};
    uint16_t length = address.size();
    // With the rotary switches at 0 the address comes from the unit's stored setting instead.
    ReadMemMapItem(address.data(), length, UnitNumber(), kIpAddressSetting, true);
    return QString::asprintf("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
}

void CNowUnit::WriteTerminalIpRow() {
    const uint32_t type = UnitIdWord() & 0xFFFF0000u;
    // These must be the same two types for which SetTerminalRowCount reserves a row; for another
    // type the row found below would be a switch or data row.
    if (type != 0x07010000u && type != 0x07070000u) return;
    // The row above the whole-unit row.
    const int row = DetailList()->GetItemCount() - 2;
    if (row < 0) return;
    SetCell(row, 0, QString::number(row + 1));
    SetCell(row, 1, QStringLiteral("IP Address"));
    SetCell(row, 2, TerminalIpText());
}

void CNowUnit::WriteRowNumbers() {
    const int points = UnitIoSizeTable(UnitIdWord()).totalPoints;
    // Points are numbered from 0, unlike the terminal's rows, which count from 1. The second limit
    // guards against a list with fewer rows than points.
    for (int row = 0; row < points && row < DetailList()->GetItemCount(); ++row)
        SetCell(row, 0, QString::asprintf("%2d", row));
}

void CNowUnit::WriteIoColumn() {
    const int inputs = UnitIoSizeTable(UnitIdWord()).inputPoints;
    const int channels = GetChannelCount(::UnitIdWord(UnitIdWord()));
    // Inputs come before outputs: with 8 inputs among 12 channels, rows 0 to 7 read IN and rows 8
    // to 11 read OUT.
    for (int i = 0; i < channels && i < DetailList()->GetItemCount(); ++i)
        SetCellByHeading(i, kTextIo, i < inputs ? QStringLiteral("IN") : QStringLiteral("OUT"));
}

uint32_t CNowUnit::ReadOnCount(int point) {
    const int inputs = UnitIoSizeTable(UnitIdWord()).inputPoints;
    const bool input = point < inputs;
    // Each direction's item holds only its own points, so an output point counts from the first
    // output.
    const int element = input ? point : point - inputs;
    std::array<uint8_t, 256> bytes{};
    uint16_t length = bytes.size();
    ReadMemMapItem(bytes.data(), length, UnitNumber(), input ? kOnCountSettingInput : kOnCountSettingOutput,
                   true);
    // With 8 inputs, point 10 is output element 2 and takes bytes 6 to 8 of the output item.
    const int first = element * kOnCountBytes;
    // A count that does not lie wholly within the bytes read is given as 0.
    if (first + kOnCountBytes > length) return 0;
    // The highest byte comes first: 00 01 2C is 300.
    return static_cast<uint32_t>(bytes[first] << 16 | bytes[first + 1] << 8 | bytes[first + 2]);
}

void CNowUnit::WriteOnCounts() {
    const int channels = GetChannelCount(::UnitIdWord(UnitIdWord()));
    for (int i = 0; i < channels && i < DetailList()->GetItemCount(); ++i)
        SetCellByHeading(i, kTextOnCount, QString::number(ReadOnCount(i)));
}

void CNowUnit::WriteErrorCodes() {
    const uint8_t codeColumn = FindColumnByHeaderText(UnitTextRef::Text(kTextErrorCode), DetailList());
    // A list without an error code column, such as the terminal's, has nothing to fill here.
    if (codeColumn == 255) return;
    const uint16_t* words = nullptr;
    uint8_t wordBytes = 0;
    GetUnitStatusWords(UnitNumber(), nullptr, &words, &wordBytes);
    // The length is given in bytes and each point has a 16-bit word, so 16 bytes cover 8 points.
    const int wordCount = words == nullptr ? 0 : wordBytes / 2;
    const int points = UnitIoSizeTable(UnitIdWord()).totalPoints;
    for (int row = 0; row < points && row < DetailList()->GetItemCount(); ++row) {
        QString code;
        QString texts;
        // A zero word, or a row beyond the words, leaves both texts empty, so an error that has
        // gone is wiped from its row.
        if (row < wordCount && words[row] != 0) {
            code = QString::asprintf("0x%04X", words[row]);
            std::vector<StatusItem> items;
            DataCnv().GetActiveStatusItems(UnitIdWord(), words[row], items);
            for (const StatusItem& item : items) texts += item.text + QLatin1Char(' ');
        }
        SetCell(row, codeColumn, code);
        SetCell(row, codeColumn + 1, texts);
    }
}

bool CNowUnit::HasWholeUnitRow() const {
    // SetupDetailColumns adds the extra row by this same test, so WriteWholeUnitRow can take the
    // last row to be that one.
    return Family() == ::UnitIdWord::kFamilyTerminal ||
           FindColumnByHeaderText(UnitTextRef::Text(kTextErrorCode), DetailList()) != 255;
}

// The last row shows the unit's own diagnosis items that no point reports, the items the error
// page lists for the whole unit.
void CNowUnit::WriteWholeUnitRow() {
    const int row = DetailList()->GetItemCount() - 1;
    if (row < 0 || DataIF() == nullptr || !HasWholeUnitRow()) return;
    uint16_t bits = 0;
    // The bits are assigned and not combined, so if several entries match, the last one counts.
    for (const UnitErrorEntry& entry : DataIF()->GetErrorList()) {
        if (entry.byUnitIndex == UnitNumber() && entry.byChannel == UnitErrorEntry::kWholeUnit)
            bits = entry.wErrorBits;
    }
    QString code;
    QString texts;
    if (bits != 0) {
        code = QString::asprintf("0x%04X", bits);
        std::vector<StatusItem> items;
        DataCnv().GetActiveStatusItems(UnitIdWord(), bits, items);
        for (const StatusItem& item : items) texts += item.text + QLatin1Char(' ');
    }
    // With only three columns, the terminal shows code and texts together in its value cell.
    if (Family() == ::UnitIdWord::kFamilyTerminal) {
        SetCell(row, 0, QString::number(row + 1));
        SetCell(row, 1, UnitTextRef::Text(kTextError));
        SetCell(row, 2, code.isEmpty() ? QString() : code + QLatin1Char(' ') + texts);
        return;
    }
    // The heading is sure to be found: HasWholeUnitRow was true and the terminal has already
    // returned.
    const uint8_t codeColumn = FindColumnByHeaderText(UnitTextRef::Text(kTextErrorCode), DetailList());
    SetCell(row, 0, UnitTextRef::Text(kTextWholeUnit));
    SetCell(row, codeColumn, code);
    SetCell(row, codeColumn + 1, texts);
}

void CNowUnit::WritePortRows() {
    const int modeColumn = FindColumnByHeaderText(UnitTextRef::Text(kTextInputSize), DetailList()) - 1;
    const int ports = GetChannelCount(::UnitIdWord(UnitIdWord()));
    // The sums grow in the same loop that writes the port rows, so the total agrees with the sizes
    // shown above it.
    uint16_t inputSum = 0;
    uint16_t outputSum = 0;
    for (int port = 0; port < ports && port < DetailList()->GetItemCount(); ++port) {
        uint16_t inputSize = 0;
        uint16_t outputSize = 0;
        const uint16_t mode = GetPortModeAndSizes(static_cast<uint8_t>(port), inputSize, outputSize);
        SetCellByHeading(port, kTextInputSize, QString::number(inputSize));
        SetCellByHeading(port, kTextOutputSize, QString::number(outputSize));
        SetCellByHeading(port, kTextPortMode, GetItemValueName(mode, static_cast<uint8_t>(port)));
        inputSum = static_cast<uint16_t>(inputSum + inputSize);
        outputSum = static_cast<uint16_t>(outputSum + outputSize);
    }
    const int fixedRow = ports;
    // Both summary rows must fit below the ports, or neither is written.
    if (fixedRow + 1 >= DetailList()->GetItemCount() || modeColumn < 0) return;
    SetCell(fixedRow, modeColumn, UnitTextRef::Text(kTextFixedPart));
    SetCellByHeading(fixedRow, kTextInputSize, QString::number(kFixedInputBytes));
    SetCellByHeading(fixedRow, kTextOutputSize, QString::number(kFixedOutputBytes));
    // Ports adding up to 32 input and 16 output bytes give totals of 38 and 18 once the fixed part
    // is added.
    inputSum = static_cast<uint16_t>(inputSum + kFixedInputBytes);
    outputSum = static_cast<uint16_t>(outputSum + kFixedOutputBytes);
    // This is the row SetupDetailColumns highlights.
    SetCell(fixedRow + 1, modeColumn, UnitTextRef::Text(kTextSizeAtRestart));
    SetCellByHeading(fixedRow + 1, kTextInputSize, QString::asprintf("%dbyte", inputSum));
    SetCellByHeading(fixedRow + 1, kTextOutputSize, QString::asprintf("%dbyte", outputSum));
}
