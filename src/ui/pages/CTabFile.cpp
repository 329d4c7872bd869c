/*
 * Exports the station's unit list and settings to a text file and imports such a file into the
 * edit copies, with the two unit lists side by side. Export opens the file, then writes the unit
 * count, the unit words and the settings; import reads them in the same order and compares the
 * units with the station's before it stores anything. The arrows and pictures are not widgets:
 * hidden placeholders carry their places, and OnPaint draws there. IsOwnControl sets the arrow
 * colours that OnPaint uses.
 */
#include "ui/pages/CTabFile.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <algorithm>
#include <cstring>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "platform/Clock.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/framework/reader/CResultForReader.h"
#include "ui/framework/ElideToWidth.h"
#include "ui/framework/reader/SetAccessibleNameFromId.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/framework/lists/CEventHook.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/pages/FileFailureMessage.h"
#include "ui/pages/SetListTextIfChanged.h"
#include "ui/pages/SettingsFileReader.h"
#include "ui/pages/SettingsFileWriter.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/units/UnitTextRef.h"

namespace {

// The template's size in dialog units.
constexpr int kTemplateWidth = 362;
constexpr int kTemplateHeight = 233;

// Room for 18 unit words of 4 bytes each.
constexpr int kUnitWordBytes = 72;
// Counted in bytes: the path is UTF-8, where a character can take more than one.
constexpr size_t kOpenPathBytes = 520;
// The corner points in DrawArrow are laid out for this size, so the two must change together.
constexpr int kArrowWidth = 200;
constexpr int kArrowHeight = 150;
constexpr int kMsgResultOk = 1;
// The second button, Cancel, is the default, so pressing Enter does not start the export.
constexpr unsigned kMsgOkCancelInformationSecondDefault = 0x01 | 0x40 | 0x100;

constexpr unsigned kExportText = 122;
constexpr unsigned kImportText = 123;
constexpr unsigned kUnitNoText = 229;
constexpr unsigned kModelNumberText = 230;
constexpr unsigned kNotTransferredText = 274;
constexpr unsigned kFailedText = 294;
constexpr unsigned kBadExtensionText = 295;
constexpr unsigned kCreateFailedText = 296;
constexpr unsigned kExportWarningText = 476;
constexpr unsigned kSucceededText = 477;
constexpr unsigned kStationUnitsText = 1419;
constexpr unsigned kFileUnitsText = 1448;
constexpr unsigned kUnitsNotReadText = 578;
constexpr unsigned kBadLineText = 579;
constexpr unsigned kUnitMismatchText = 580;
// The file's unit lines start on its second line.
constexpr int kFirstUnitLine = 2;

const char* const kCnfFilter = "cnf file (*.cnf)";
const char* const kCnfExtension = "cnf";

// Copies the bytes into words in the machine's own byte order. An incomplete word at the end is
// dropped: 10 bytes give 2 words. An empty vector may have a null data pointer, so nothing is
// copied then.
std::vector<uint32_t> WordsOf(const uint8_t* bytes, int length) {
    std::vector<uint32_t> words(static_cast<size_t>(length / 4));
    if (!words.empty()) std::memcpy(words.data(), bytes, words.size() * 4);
    return words;
}

}  // namespace

CTabFile::CTabFile(CTmplDlg* parent) : CDlgTmpTab(kTemplateId, parent) {}

bool CTabFile::OnInitDialog() {
    CDlgTmpTab::OnInitDialog();
    const CDialogUnits units(Window()->font());
    // Set before the anchors, which measure the page's growth from this size.
    Geometry().Reset(QSize(units.X(kTemplateWidth), units.Y(kTemplateHeight)));
    const auto place = [&](int id, QWidget* control, int x, int y, int width, int height) {
        control->setGeometry(units.ToPixels(x, y, width, height));
        RegisterControl(id, control);
    };
    // A hidden widget that serves only as a place. Registered and anchored like a real control, it
    // moves with the page, and what is painted there moves along.
    const auto placeHidden = [&](int id, int x, int y, int width, int height) {
        auto* placeHolder = new QWidget(Window());
        placeHolder->hide();
        place(id, placeHolder, x, y, width, height);
    };
    place(kExportButton, new QPushButton(Window()), 6, 8, 62, 14);
    place(kImportButton, new QPushButton(Window()), 72, 8, 61, 14);
    // Wider than the template's 32 units, which cut the text off.
    place(kSuccessLabel, new QLabel(Window()), 137, 8, 42, 12);
    place(kPathLabel, new QLabel(Window()), 181, 8, 173, 12);
    placeHidden(kAnchor, 8, 8, 13, 12);
    auto* stationUnits = new COwnerDrw_List(Window());
    auto* fileUnits = new COwnerDrw_List(Window());
    place(kStationUnitList, stationUnits, 6, 32, 140, 110);
    place(kFileUnitList, fileUnits, 215, 32, 140, 110);
    placeHidden(kImportArrowPlace, 170, 62, 23, 14);
    placeHidden(kExportArrowPlace, 170, 81, 23, 14);
    placeHidden(kLeftPicturePlace, 22, 164, 123, 61);
    placeHidden(kRightPicturePlace, 235, 164, 120, 61);
    // The two lists share the added width; the arrows stay between them, the pictures under them.
    AnchorControl(kPathLabel, Anchor::kGrowWidth);
    // Each list takes half of the added width, and the right one also moves by half: with 100
    // pixels more, both gain 50 and the right one starts 50 further on.
    AnchorControl(kStationUnitList, {0, 0, 50, 100});
    AnchorControl(kFileUnitList, {50, 0, 50, 100});
    for (const int id : {kImportArrowPlace, kExportArrowPlace}) AnchorControl(id, {50, 50, 0, 0});
    AnchorControl(kLeftPicturePlace, Anchor::kBottom);
    AnchorControl(kRightPicturePlace, {50, 100, 0, 0});
    fileUnits->InitStyle();
    stationUnits->InitStyle();
    SetUnitColumns(true);
    HideResult();
    // Draws from within the window's own paint event, because Qt permits painting on a widget only
    // then. Returning false lets the window go on handling the event.
    auto* painter = new CEventHook(Window(), [this](QObject* watched, QEvent* event) {
        if (watched == Window() && event->type() == QEvent::Paint) OnPaint();
        return false;
    });
    painter->Watch(Window());
    QObject::connect(ExportButton(), &QPushButton::clicked, Window(), [this] { OnExport(); });
    QObject::connect(ImportButton(), &QPushButton::clicked, Window(), [this] { OnImport(); });
    return true;
}

COwnerDrw_List* CTabFile::StationUnitList() const {
    return dynamic_cast<COwnerDrw_List*>(GetDlgItem(kStationUnitList));
}
COwnerDrw_List* CTabFile::FileUnitList() const {
    return dynamic_cast<COwnerDrw_List*>(GetDlgItem(kFileUnitList));
}
QPushButton* CTabFile::ExportButton() const {
    return qobject_cast<QPushButton*>(GetDlgItem(kExportButton));
}
QPushButton* CTabFile::ImportButton() const {
    return qobject_cast<QPushButton*>(GetDlgItem(kImportButton));
}
QLabel* CTabFile::PathLabel() const {
    return qobject_cast<QLabel*>(GetDlgItem(kPathLabel));
}
QLabel* CTabFile::SuccessLabel() const {
    return qobject_cast<QLabel*>(GetDlgItem(kSuccessLabel));
}

// Both lists get the same two columns, so that file and station can be compared row by row. The
// count given to SetupColumns must match the array.
void CTabFile::SetUnitColumns(bool build) {
    const ListColumnDef columns[] = {{0.29, UnitTextRef::Text(kUnitNoText)},
                                     {0.62, UnitTextRef::Text(kModelNumberText)}};
    for (COwnerDrw_List* list : {StationUnitList(), FileUnitList()}) {
        if (build)
            list->SetupColumns(columns, 2);
        else
            list->SetColumnTitles(columns);
    }
}

// Besides answering, this updates the hover state: the arrow that belongs to the given button
// takes the hover colour. Both colours are reset first, so an arrow loses its highlight when
// another control, or none, is passed.
bool CTabFile::IsOwnControl(QWidget* control) {
    m_exportArrowColour = kArrowColour;
    m_importArrowColour = kArrowColour;
    uint8_t hovered = kHoverNone;
    if (control != nullptr && control == GetDlgItem(kImportButton)) {
        m_importArrowColour = kArrowHoverColour;
        hovered = kHoverImport;
    } else if (control != nullptr && control == GetDlgItem(kExportButton)) {
        m_exportArrowColour = kArrowHoverColour;
        hovered = kHoverExport;
    }
    // repaint draws at once, so the colours must be set by now. The old hover state is compared
    // before it is replaced, and an unchanged one causes no drawing.
    if (hovered != m_byHovered && HasWindow()) Window()->repaint();
    m_byHovered = hovered;
    return hovered != kHoverNone;
}

void CTabFile::UpdateView() {
    if (!HasWindow() || DataIF() == nullptr) return;
    // While the hub does not know the units (-1) it answers a whole list of empty words.
    const int unitCount = std::max(DataIF()->GetUnitCount(), 0);
    uint8_t words[kUnitWordBytes] = {};
    // Goes in as the size of the buffer and comes back as the length of the list.
    int length = sizeof(words);
    ReadUnitIdList(words, length);
    // Cuts the list to the units that exist: with 3 units and 72 bytes, min(72, 12) leaves 3
    // words. An unknown count was raised to 0 and gives an empty list.
    FillUnitList(WordsOf(words, std::min(length, unitCount * 4)), *StationUnitList());
}

void CTabFile::FillUnitList(const std::vector<uint32_t>& words, COwnerDrw_List& list) {
    list.SetItemCountTo(static_cast<int>(words.size()));
    for (size_t i = 0; i < words.size(); ++i) {
        // The catalogue is searched by the upper half of the word, so 0x12345678 is looked up as
        // 0x12340000. A unit without a model name gets an empty cell, while its row stays.
        const UnitCatalogueEntry entry = GetUnitCatalogueEntry(words[i] & 0xFFFF0000u);
        const int row = static_cast<int>(i);
        SetListTextIfChanged(list, row, 0, QString::asprintf("%02d", row));
        SetListTextIfChanged(list, row, 1, QString::fromUtf8(entry.model != nullptr ? entry.model : ""));
    }
}

void CTabFile::SetTexts() {
    if (!HasWindow()) return;
    SetItemTextFromId(kExportText, kExportButton, this);
    SetItemTextFromId(kImportText, kImportButton, this);
    SetItemTextFromId(kSucceededText, kSuccessLabel, this);
    // Both lists stand under the same labels, one of them the export's result.
    SetAccessibleNameFromId(kStationUnitsText, StationUnitList());
    SetAccessibleNameFromId(kFileUnitsText, FileUnitList());
    SetUnitColumns(false);
}

void CTabFile::ResizeLists() {
    COwnerDrw_List* stationUnits = StationUnitList();
    COwnerDrw_List* fileUnits = FileUnitList();
    if (stationUnits == nullptr || fileUnits == nullptr || stationUnits->GetColumnCount() < 1) return;
    stationUnits->FitColumnWidths();
    fileUnits->FitColumnWidths();
}

void CTabFile::HideResult() {
    SuccessLabel()->hide();
    PathLabel()->hide();
}

void CTabFile::ShowSuccess() {
    SuccessLabel()->show();
    // The label appears without taking the focus, so a screen reader has to be told of it.
    CResultForReader::Tell(SuccessLabel(), SuccessLabel()->text());
}

// A path longer than the label keeps its start and its file name; the tip holds it whole.
void CTabFile::ShowPath(const QString& path) {
    QLabel& label = *PathLabel();
    label.setText(ElideToWidth(label.fontMetrics(), path, Qt::ElideMiddle, label.contentsRect().width()));
    // The tip is more than a help text: OnExport takes the full path from it for its failure
    // message, as the label may hold a shortened one.
    label.setToolTip(path);
    label.show();
}

// True for "a.cnf", where the match at 1 equals 5 - 4. The test for at >= 0 is needed because a
// three-letter name without a match would compare -1 with 3 - 4 and pass. The comparison is
// case-sensitive.
bool CTabFile::HasCnfExtension(const QString& name) {
    const qsizetype at = name.indexOf(QLatin1String(".cnf"));
    return at >= 0 && at == name.size() - 4;
}

void CTabFile::OnExport() {
    const int unitCount = DataIF()->GetUnitCount();
    // The result of the previous run goes first, so that it cannot be taken for this one's.
    HideResult();
    // Until the hub knows the units there is nothing to export.
    if (unitCount < 0) {
        ShowMsgBoxOk(UnitTextRef::Text(kUnitsNotReadText));
        return;
    }
    if (ShowPlainMsgBox(UnitTextRef::Text(kExportWarningText), kMsgOkCancelInformationSecondDefault) !=
        kMsgResultOk)
        return;
    SettingsFileWriter writer(DataIF());
    // OpenExportFile has already told the user about a failure; a cancelled choice needs no
    // message.
    if (!OpenExportFile(writer)) return;
    if (!WriteExportFile(writer, unitCount)) {
        ShowMsgBoxOk(FileFailureMessage(kCreateFailedText, PathLabel()->toolTip(), writer.LastFailure()));
        return;
    }
    PathLabel()->show();
    ShowSuccess();
}

bool CTabFile::WriteExportFile(SettingsFileWriter& writer, int unitCount) {
    // The order is the file's layout, and ImportFile reads it back in the same order. The first
    // part that fails stops the rest.
    const bool written = writer.WriteUnitCountLine(unitCount) && writer.WriteUnitIdLines() &&
                         writer.WriteSettingLines(static_cast<uint8_t>(unitCount));
    // Close is called first, so the file is closed even when a part could not be written.
    return writer.Close() && written;
}

bool CTabFile::OpenExportFile(SettingsFileWriter& writer) {
    const platform::LocalTime now = platform::Clock::Now();
    const QString name = QString::asprintf("Conf_%04d%02d%02d_%02d%02d%02d.cnf", now.year, now.month, now.day,
                                           now.hour, now.minute, now.second);
    const QString path =
        ChooseSaveFile(name, QString::fromLatin1(kCnfFilter), QString::fromLatin1(kCnfExtension));
    if (path.isNull()) return false;
    // Checked before Create, so that a refused name leaves no file behind.
    if (!HasCnfExtension(path)) {
        ShowMsgBoxOk(UnitTextRef::Text(kBadExtensionText));
        return false;
    }
    if (!writer.Create(path.toStdString())) {
        ShowMsgBoxOk(FileFailureMessage(kCreateFailedText, path, writer.LastFailure()));
        return false;
    }
    ShowPath(path);
    return true;
}

void CTabFile::OnImport() {
    HideResult();
    SettingsFileReader reader;
    if (!OpenImportFile(reader)) {
        ShowMsgBoxOk(UnitTextRef::Text(kFailedText));
        return;
    }
    QString refusal;
    // Every false return of ImportFile has filled in refusal, so there is a text to show.
    if (!ImportFile(reader, refusal)) {
        ShowMsgBoxOk(refusal);
        return;
    }
    ShowSuccess();
    // The import changes the edit copies and sends nothing, which the user is told here.
    ShowMsgBoxOk(UnitTextRef::Text(kNotTransferredText));
}

// The whole file is read and checked before the first edit copy changes, so that a bad line
// leaves every unit as it was.
bool CTabFile::ImportFile(SettingsFileReader& reader, QString& refusal) {
    // Puts the line number into the message and returns false, so that a check can refuse in one
    // statement.
    const auto refuseLine = [&](unsigned textId, int line) {
        refusal = UnitTextRef::Text(textId).arg(line);
        return false;
    };
    const int count = reader.ReadUnitCount();
    // A count of 0 is how the reader reports an unusable first line.
    if (count == 0) return refuseLine(kBadLineText, reader.LineNumber());
    std::vector<uint32_t> fileWords;
    if (!reader.ReadUnitWords(count, fileWords)) return refuseLine(kBadLineText, reader.LineNumber());
    // Filled before the comparison, so that after a mismatch the user can see the file's units
    // beside the station's.
    FillUnitList(fileWords, *FileUnitList());
    const int mismatch = FirstUnitNotInStation(fileWords);
    if (mismatch >= 0) return refuseLine(kUnitMismatchText, kFirstUnitLine + mismatch);
    std::vector<SettingsFileReader::SettingsImage> images;
    if (!reader.ReadUnitSettings(count, images)) return refuseLine(kBadLineText, reader.LineNumber());
    for (int unit = 0; unit < count; ++unit) {
        // The block points into images, which therefore has to outlive the SetUnitData call.
        const DataBlock block(images[unit].data(), SettingsFileReader::kSettingsBytes, kUnitSettings,
                              DataBlock::kModeViewOffset, 0, DataBlock::kSelectorEdit);
        if (!DataIF()->SetUnitData(unit, block)) {
            refusal = UnitTextRef::Text(kFailedText);
            return false;
        }
    }
    return true;
}

bool CTabFile::OpenImportFile(SettingsFileReader& reader) {
    char buffer[kOpenPathBytes] = {};
    if (!ChooseOpenFile(buffer, sizeof(buffer), QString::fromLatin1(kCnfFilter),
                        QString::fromLatin1(kCnfExtension)))
        return false;
    const QString path = QString::fromUtf8(buffer);
    if (!HasCnfExtension(path)) {
        ShowMsgBoxOk(UnitTextRef::Text(kBadExtensionText));
        return false;
    }
    if (!reader.Open(buffer)) {
        ShowMsgBoxOk(UnitTextRef::Text(kFailedText));
        return false;
    }
    ShowPath(path);
    return true;
}

// The file's units must be the station's first units, and the station must have them all.
int CTabFile::FirstUnitNotInStation(const std::vector<uint32_t>& fileWords) {
    uint8_t stationBytes[kUnitWordBytes] = {};
    int stationLength = sizeof(stationBytes);
    ReadUnitIdList(stationBytes, stationLength);
    const std::vector<uint32_t> stationWords = WordsOf(stationBytes, stationLength);
    // The clamp to 0 matters: a count of -1 converted to size_t would become a huge number and
    // lift the limit. With 0 the first unit in the file already counts as missing.
    const size_t stationCount = std::min<size_t>(stationWords.size(), std::max(DataIF()->GetUnitCount(), 0));
    for (size_t unit = 0; unit < fileWords.size(); ++unit) {
        // Compares whole words, not just the half that names the model. For a station with A, B, C
        // the file A, B gives -1, A, C gives 1, and A, B, C, D gives 3.
        if (unit >= stationCount || fileWords[unit] != stationWords[unit]) return static_cast<int>(unit);
    }
    return -1;
}

// Gives the placeholder's rectangle relative to the corner of the kAnchor widget. With the anchor
// at (8, 8), a place at (170, 62) becomes (162, 54). If either is missing, the empty rectangle
// leaves nothing to draw into.
QRect CTabFile::PaintRect(int controlId) const {
    const QWidget* anchor = GetDlgItem(kAnchor);
    const QWidget* place = GetDlgItem(controlId);
    if (anchor == nullptr || place == nullptr) return QRect();
    return place->geometry().translated(-anchor->geometry().topLeft());
}

// Rectangles are worked out afresh on each paint, so the drawing follows the placeholders after a
// resize.
void CTabFile::OnPaint() {
    ++m_nPaintCount;
    QPainter painter(Window());
    DrawBitmapStretched(painter, PaintRect(kRightPicturePlace), CPictureProvider::kSettingsFilePicture);
    DrawBitmapStretched(painter, PaintRect(kLeftPicturePlace), CPictureProvider::kStationPicture);
    DrawArrow(painter, PaintRect(kExportArrowPlace), m_exportArrowColour, true);
    DrawArrow(painter, PaintRect(kImportArrowPlace), m_importArrowColour, false);
}

void CTabFile::DrawArrow(QPainter& painter, const QRect& rect, const QColor& colour, bool pointingLeft) {
    // Seven corners on a 200 by 150 field. kRight is kLeft turned by half a circle, each point (x,
    // y) becoming (200 - x, 150 - y): the tip (0, 75) turns into (200, 75).
    static const QPoint kLeft[] = {{0, 75},    {100, 0},   {100, 40}, {200, 40},
                                   {200, 110}, {100, 110}, {100, 150}};
    static const QPoint kRight[] = {{200, 75}, {100, 150}, {100, 110}, {0, 110},
                                    {0, 40},   {100, 40},  {100, 0}};
    // Drawn at its own size on a clear image, so the page's background shows around it.
    QImage arrow(kArrowWidth, kArrowHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it has to be cleared before drawing.
    arrow.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is drawn below; an image should not
        // be read while a painter is still active on it.
        QPainter arrowPainter(&arrow);
        arrowPainter.setBrush(colour);
        arrowPainter.setPen(QPen(colour, 2));
        arrowPainter.drawPolygon(pointingLeft ? kLeft : kRight, 7, Qt::OddEvenFill);
    }
    // Saved and restored so that the smoothing hint and brush origin do not carry over to the
    // caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setBrushOrigin(0, 0);
    painter.drawImage(rect, arrow);
    painter.restore();
}
