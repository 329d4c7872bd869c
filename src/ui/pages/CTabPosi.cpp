/*
 * Draws a station's units as a strip of pictures with live LEDs, and lets the user choose a unit
 * by mouse or key, see its data in the list and open its sub-window. Unit id words are read afresh
 * from the hub on each use. LayoutPicture derives the pixel sizes from them, and OnPaint then
 * draws the strip and fills m_areas, which hover, clicks, highlights, partial redraws and the
 * focus widget all read. So a layout must come before a paint, and a paint before those areas are
 * right. UpdateView runs that sequence on each refresh, redrawing just what its keys show as
 * changed.
 */
#include "ui/pages/CTabPosi.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/framework/RunMode.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/framework/ListColumnDef.h"
#include "ui/pages/CPageLayout.h"
#include "ui/pages/CTabPosiWindow.h"
#include "ui/pages/CUnitPosList.h"
#include "ui/pages/CUnitStripFocus.h"
#include "ui/pages/SubWindowShowIF.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/units/LedSpot.h"
#include "ui/units/widgets/LedRect.h"

namespace {

// Room for kMaxUnits four-byte words: 18 * 4 = 72. Change the two together, since ReadWords copies
// this many bytes into arrays of kMaxUnits words.
constexpr int kUnitWordBytes = 72;
constexpr int kMaxUnits = 18;
// Pixels taken off the frame's width before units are fitted. LayoutPicture and
// ScrollSlotIntoSight must use the same value, or the end of the scroll range and the scrolling by
// key would disagree.
constexpr int kFrameLeftInset = 10;
// Scroll steps in pixels, applied by OnHScroll.
constexpr int kLineStep = 1;
constexpr int kPageStep = 10;
constexpr int kUnitStatusMode = 0;
constexpr unsigned kTextSelectUnit = 280;
constexpr unsigned kTextMinimumCurrent = 117;

// Proportions of one class of valve interface, whose picture is taller than those of the other
// units. widthRatio is the valve picture's width over its own height; heightRatio is the height of
// an ordinary unit over the valve's height.
struct ValveClass {
    uint8_t classNumber;
    double widthRatio;
    double heightRatio;
};

// For class 1, a valve picture 253 pixels high is 100 wide, and the units beside it are 212 high.
constexpr ValveClass kValveClasses[] = {
    {1, 100.0 / 253.0, 212.0 / 253.0},
    {3, 193.0 / 639.0, 566.0 / 639.0},
};

// The unit id words the hub holds, at most 18.
int ReadWords(CDlgTmpTab& page, uint32_t* words) {
    // Callers must pass an array of kMaxUnits words, because the whole buffer is copied whatever
    // the count. The result is the number of words to use: a length of 20 bytes gives 5 units.
    uint8_t bytes[kUnitWordBytes] = {};
    int length = sizeof(bytes);
    page.ReadUnitIdList(bytes, length);
    std::memcpy(words, bytes, sizeof(bytes));
    return length / 4;
}

}  // namespace

CTabPosi::CTabPosi(CTmplDlg* parent) : CBitMapTmpDlg(kTemplateId, parent) {}

// The window and its signal handlers hold pointers to this page, so it is taken down here, while
// the page's members still exist.
CTabPosi::~CTabPosi() { DestroyWindow(); }

QWidget* CTabPosi::MakeWindow(QWidget* parentWindow) { return new CTabPosiWindow(parentWindow, this, *this); }

// The three lookups give null when the control does not exist or has another type.
CUnitPosList* CTabPosi::InfoList() const { return dynamic_cast<CUnitPosList*>(GetDlgItem(kInfoListId)); }
QScrollBar* CTabPosi::ScrollBar() const { return dynamic_cast<QScrollBar*>(GetDlgItem(kScrollBarId)); }
QPushButton* CTabPosi::Button(int controlId) const { return dynamic_cast<QPushButton*>(GetDlgItem(controlId)); }
QWidget* CTabPosi::StripFocus() const { return m_pStripFocus; }

// Frame and Reference are hidden labels used as markers. Their geometry is read anew each time, so
// the frame follows the window's size through its anchor.
QRect CTabPosi::Frame() const { return GetDlgItem(kFrameId)->geometry(); }
QRect CTabPosi::Reference() const { return GetDlgItem(kReferenceId)->geometry(); }

// Where the picture is drawn: off the frame by the reference corner and the margin.
QRect CTabPosi::PictureRect() const {
    const QRect reference = Reference();
    const QRect frame = Frame();
    const int left = frame.left() - reference.left() + kMargin;
    const int top = frame.top() - reference.top() + kMargin;
    return QRect(left, top, frame.width() - kMargin / 2, frame.height() - kMargin / 2);
}

bool CTabPosi::OnInitDialog() {
    CBitMapTmpDlg::OnInitDialog();
    CPageLayout layout(*this, 362, 233);
    auto* zoomIn = layout.Add<QPushButton>(kZoomInId, 8, 8, 50, 14);
    auto* zoomOut = layout.Add<QPushButton>(kZoomOutId, 66, 8, 50, 14);
    // Made after the zoom buttons, so that Tab reaches the picture next.
    m_pStripFocus = new CUnitStripFocus(
        Window(), [this](int key) { return OnStripKey(key); }, [this] { return ReaderUnits(); },
        [this] { return m_selection.bSelected ? PlaceInStrip(m_selection.nPosition) : QRect(); });
    // Hidden labels like this one are not shown to the user; they carry template positions which
    // the drawing code reads back in pixels.
    layout.Add<QLabel>(kReferenceId, 8, 8, 13, 12)->hide();
    auto* current = layout.Add<QLabel>(kCurrentTextId, 123, 8, 231, 13);
    current->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout.Add<QLabel>(kFrameId, 8, 28, 346, 113)->hide();
    auto* bar = new QScrollBar(Qt::Horizontal, Window());
    layout.Place(kScrollBarId, bar, 8, 141, 346, 11);
    auto* list = new CUnitPosList(Window());
    layout.Place(kInfoListId, list, 8, 157, 245, 68);
    // Wider than the template's label, about the same centre, so every language's text fits.
    layout.Add<QLabel>(kMainFunctionId, 262, 157, 88, 11)->setAlignment(Qt::AlignCenter);
    layout.Add<QLabel>(kIconPlaceId, 307, 186, 20, 18)->hide();
    auto* settings = layout.Add<QPushButton>(kSettingsId, 277, 208, 58, 17);
    // The unit strip takes the page's added width and height; the unit list its added width.
    AnchorControl(kCurrentTextId, Anchor::kGrowWidth);
    AnchorControl(kFrameId, Anchor::kGrow);
    AnchorControl(kScrollBarId, Anchor::kBottomGrowWidth);
    AnchorControl(kInfoListId, Anchor::kBottomGrowWidth);
    for (const int id : {kMainFunctionId, kIconPlaceId, kSettingsId}) AnchorControl(id, Anchor::kBottomRight);
    // Checkable and exclusive, the two buttons show the zoom in use like a pair of radio buttons.
    for (QPushButton* zoom : {zoomIn, zoomOut}) {
        zoom->setCheckable(true);
        zoom->setAutoExclusive(true);
    }

    list->HideHeader();
    const ListColumnDef columns[] = {{0.5, QString()}, {0.49, QString()}};
    list->SetupColumns(columns, 2);
    list->SetItemCountTo(CUnitinfoList::kRowCount);
    list->InitStyle();
    bar->setSingleStep(kLineStep);
    // actionTriggered comes from the user's handling of the bar only. Values set from code, as in
    // ResetSelection or ScrollSlotIntoSight, do not pass through OnHScroll.
    QObject::connect(bar, &QScrollBar::actionTriggered, [this](int action) { OnHScroll(action); });
    QObject::connect(settings, &QPushButton::clicked, [this] { OnSettings(); });
    QObject::connect(zoomOut, &QPushButton::clicked, [this] { OnZoomOut(); });
    QObject::connect(zoomIn, &QPushButton::clicked, [this] { OnZoomIn(); });

    // Needs the frame, the bar, the zoom buttons and the focus widget, so it has to follow their
    // creation.
    LayoutPicture();
    current->setText(QString());
    zoomIn->setChecked(true);
    m_bWholeView = false;
    ResetSelection();
    return true;
}

// Forgets what belongs to the units shown so far: the chosen unit, the marks and the scroll
// position. It touches the bar and the list, so the window must exist.
void CTabPosi::ResetSelection() {
    m_selection = UnitSelection();
    m_dwChangedMask = 0;
    m_dwErrorMask = 0;
    m_nHover = 0;
    ScrollBar()->setValue(0);
    // The unit panel shows no unit of an earlier station.
    InfoList()->SetUnit(0, 0);
}

void CTabPosi::SetTexts() {
    if (!HasWindow()) return;
    SetItemTextFromId(118, kMainFunctionId, this);
    SetItemTextFromId(119, kSettingsId, this);
    SetItemTextFromId(286, kZoomOutId, this);
    SetItemTextFromId(285, kZoomInId, this);
}

bool CTabPosi::IsOwnControl(QWidget* control) {
    if (control == nullptr) return false;
    for (const int id : {kSettingsId, kScrollBarId, kZoomOutId, kZoomInId, 1020})
        if (control == GetDlgItem(id)) return true;
    return false;
}

void CTabPosi::ResizeLists() {
    CUnitPosList* list = InfoList();
    if (list != nullptr && list->GetColumnCount() > 0) list->FitColumnWidths();
}

void CTabPosi::OnSize(int width, int height) {
    CBitMapTmpDlg::OnSize(width, height);
    // Without units there is nothing to lay out yet; UpdateView does it once the unit count in its
    // layout key changes.
    if (HasWindow() && DataIF() != nullptr && DataIF()->GetUnitCount() > 0) {
        LayoutPicture();
        ResizeLists();
    }
}

// Kind 0 with a non-zero value drops the selection, and kind 1 writes all texts again, including
// the summary, which is put together from a loaded string.
void CTabPosi::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    if (kind == 0 && value != 0) ResetSelection();
    if (kind != 1) return;
    SetTexts();
    // The summary is otherwise written again only when the units change.
    if (DataIF() != nullptr) UpdateCurrentText();
}

// Sets the valve mode and its ratios from the first valve interface in the id list. Later ones are
// not looked at, and a class missing from kValveClasses leaves the mode off, so that unit is then
// drawn at the size of an ordinary one.
void CTabPosi::FindValveInterface() {
    m_bValveMode = false;
    if (DataIF() == nullptr || DataIF()->GetUnitCount() < 0) return;
    uint32_t words[kMaxUnits] = {};
    const int count = ReadWords(*this, words);
    for (int i = 0; i < count; ++i) {
        if (::UnitIdWord(words[i]).Family() != UnitIdWord::kFamilyValveIF) continue;
        // The class is in bits 16 to 22: a word of 0x00830000 gives 0x83 & 0x7F = 3.
        const uint8_t valveClass = (words[i] >> 16) & 0x7F;
        for (const ValveClass& known : kValveClasses) {
            if (known.classNumber != valveClass) continue;
            m_dValveWidthRatio = known.widthRatio;
            m_dValveHeightRatio = known.heightRatio;
            m_bValveMode = true;
        }
        return;
    }
}

// Works out unit, valve and strip sizes for the current frame, unit count and zoom. Zoomed in,
// units take the frame's height and the strip may be wider than the frame; in whole view the width
// is shared out among the units and the height follows from it. FindValveInterface must run first,
// as it decides which branch applies and supplies the ratios.
void CTabPosi::LayoutPicture() {
    if (DataIF() == nullptr) return;
    const int count = DataIF()->GetUnitCount();
    FindValveInterface();
    const QRect frame = Frame();
    const int width = frame.width() - kFrameLeftInset;
    const int height = frame.height();
    // Also guards the divisions by count below, as a station without units is laid out as if
    // zoomed in.
    const bool fitted = count > 0 && m_bWholeView;
    const int zoomedWidth = static_cast<int>(height * kUnitAspect);
    if (m_bValveMode) {
        m_nValveWidth = fitted ? width / count : zoomedWidth;
        m_nValveHeight = fitted ? static_cast<int>(m_nValveWidth / m_dValveWidthRatio) : height - kMargin / 2;
        // Few units in a wide frame would come out taller than the frame, so the height is capped
        // and the width is derived from it instead.
        if (m_nValveHeight > height) {
            m_nValveHeight = height;
            m_nValveWidth = static_cast<int>(height * m_dValveWidthRatio);
        }
        // The other units are scaled from the valve's height, which keeps their proportion to it
        // at either zoom.
        m_nUnitHeight = static_cast<int>(m_nValveHeight * m_dValveHeightRatio);
        m_nUnitWidth = static_cast<int>(m_nUnitHeight * kUnitAspect);
        // One unit counts with the valve's width and the remaining ones with the ordinary width.
        m_nStripWidth = (count - 1) * m_nUnitWidth + m_nValveWidth;
    } else {
        // The division rounds down, so the fitted strip cannot exceed the width: 500 pixels for 18
        // units gives 27 each and a strip of 486.
        m_nUnitWidth = fitted ? width / count : zoomedWidth;
        m_nUnitHeight = fitted ? static_cast<int>(m_nUnitWidth / kUnitAspect) : height - kMargin / 2;
        if (m_nUnitHeight > height) {
            m_nUnitHeight = height;
            m_nUnitWidth = zoomedWidth;
        }
        m_nStripWidth = count * m_nUnitWidth;
    }
    m_nStripImageWidth = width + 2 * zoomedWidth;
    m_nStripImageHeight = height;
    LayoutScrollBar(width);
    // The focus widget lies exactly over the visible picture; PlaceInStrip relies on this when it
    // turns page coordinates into the widget's own.
    m_pStripFocus->setGeometry(PictureRect());
}

// Shows the bar just when the strip is wider than the space given. A strip of 800 in a width of
// 500 gets the range 0 to 300.
void CTabPosi::LayoutScrollBar(int width) {
    QScrollBar* bar = ScrollBar();
    QPushButton* zoomIn = Button(kZoomInId);
    QPushButton* zoomOut = Button(kZoomOutId);
    if (m_nStripWidth - width > 0) {
        // The bar spans the strip and a page is the frame: its last position shows the strip's end.
        bar->setRange(0, m_nStripWidth - width);
        bar->setPageStep(width);
        bar->show();
        zoomIn->setEnabled(true);
        zoomOut->setEnabled(true);
        return;
    }
    bar->hide();
    // The strip fits because it was shrunk, so the buttons stay usable for zooming in again.
    if (m_bWholeView) {
        zoomIn->setEnabled(true);
        zoomOut->setEnabled(true);
        return;
    }
    // The strip fits even at full size, so zooming would change nothing and neither button is
    // offered.
    zoomIn->setEnabled(false);
    zoomOut->setEnabled(false);
    // An auto-exclusive button refuses to be unchecked while it is the checked one.
    zoomIn->setAutoExclusive(false);
    zoomIn->setChecked(false);
    zoomIn->setAutoExclusive(true);
}

// Draws the slots in sight and records an area for each, including those outside the exposed
// region, since hit tests and highlights need them too. Areas are left relative to the first drawn
// slot; OnPaint moves them to page coordinates afterwards. A slot is a place in the strip, while a
// position is the index into the id words, and GetUnitPosition maps the first to the second.
void CTabPosi::DrawUnitStrip(QPainter& painter, int firstSlot, const QPoint& origin, const QRegion& exposed) {
    m_areas.clear();
    if (m_nUnitWidth <= 0) return;
    uint32_t words[kMaxUnits] = {};
    const int count = ReadWords(*this, words);
    // Two slots more than fit: one for the part scrolled off on the left, one for the remainder on
    // the right. A frame of 510 with units of 100 gives 5 + 2 = 7 slots.
    const int lastSlot = std::min(count, firstSlot + Frame().width() / m_nUnitWidth + 2);
    for (int slot = firstSlot; slot < lastSlot; ++slot) {
        const int position = DataIF()->GetUnitPosition(static_cast<uint8_t>(slot));
        // A position the unit-id list does not reach names no unit.
        if (position >= count) continue;
        UnitPictureArea area;
        area.nPosition = position;
        area.bySlot = static_cast<uint8_t>(slot);
        area.dwUnitId = words[position];
        const int x = (slot - firstSlot) * m_nUnitWidth;
        const bool valve = m_bValveMode && ::UnitIdWord(area.dwUnitId).Family() == UnitIdWord::kFamilyValveIF;
        area.left = x;
        area.right = x + (valve ? m_nValveWidth : m_nUnitWidth);
        area.bottom = valve ? m_nValveHeight : m_nUnitHeight;
        const QRect place(origin + QPoint(area.left, area.top), QSize(area.right - area.left, area.bottom - area.top));
        // Only units touched by the repaint cost a drawing, which is what makes the repaint of a
        // single LED cheap.
        if (exposed.intersects(place)) {
            const QImage& picture = UnitPicture(area);
            if (!picture.isNull()) painter.drawImage(place.topLeft(), picture);
        }
        m_areas.push_back(area);
    }
}

// The unit's picture with its LEDs at the area's size. The last drawings of each unit are
// kept: an idle page draws the same pictures many times a second, a blinking LED in turns.
const QImage& CTabPosi::UnitPicture(const UnitPictureArea& area) {
    // One short list per position, newest drawing first. A hit does not reorder it, so the drawing
    // made longest ago is the one dropped. The returned reference holds until its entry is
    // dropped.
    std::deque<UnitPictureCache>& drawings = m_pictureCache[area.nPosition];
    QImage picture = CPictureProvider::Instance().Picture(DataCnv().GetPictureBitmapId(area.dwUnitId) & 0xFFFF);
    const QSize size(area.right - area.left, area.bottom - area.top);
    // The LED colours are part of the comparison below, so a change of colour leads to another
    // drawing instead of a stale one.
    std::vector<QRgb> fills;
    AppendLedFills(fills, area.dwUnitId, static_cast<uint8_t>(area.nPosition));
    for (const UnitPictureCache& drawing : drawings)
        if (drawing.pictureKey == picture.cacheKey() && drawing.image.size() == size && drawing.ledFills == fills)
            return drawing.image;
    if (drawings.size() == kKeptDrawings) drawings.pop_back();
    // The key is taken before the picture is converted and painted on, as both can give the image
    // a new cacheKey and the entry would then never match again.
    UnitPictureCache& cached = drawings.emplace_front(UnitPictureCache{picture.cacheKey(), std::move(fills), {}});
    // A missing picture is remembered as a null image, which DrawUnitStrip skips.
    if (picture.isNull() || size.isEmpty()) return cached.image;
    // The LEDs are painted at the picture's own size and scaled along with it. Painting detaches
    // this copy, so the provider's image stays as it was.
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter leds(&picture);
        leds.setBrush(Qt::white);
        DrawUnitLeds(leds, picture.rect(), area.dwUnitId, static_cast<uint8_t>(area.nPosition));
    }
    cached.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, so it is cleared before anything is blended onto it.
    cached.image.fill(Qt::transparent);
    QPainter scaled(&cached.image);
    scaled.setRenderHint(QPainter::SmoothPixmapTransform);
    scaled.drawImage(QRect(QPoint(0, 0), size), picture);
    return cached.image;
}

// Draws background, strip, highlights and the chosen unit's icon, in that order, since each later
// layer goes on top of the earlier ones. On the way it turns the areas left by DrawUnitStrip into
// page coordinates.
void CTabPosi::OnPaint(QPainter& painter, const QRegion& exposed) {
    if (DataIF() == nullptr) return;
    const int count = DataIF()->GetUnitCount();
    if (count <= 0 || m_nUnitWidth <= 0 || m_nStripImageWidth <= 0 || m_nStripImageHeight <= 0) return;
    const int position = ScrollBar()->value();
    // The pixels of the first slot that are scrolled out of sight. With the bar at 250 and units
    // of 100, drawing starts at slot 2, shifted 50 to the left.
    const int shift = position % m_nUnitWidth;
    // Drawn straight onto the page under a clip, so that a redraw of one unit costs one unit.
    const QRect visible = PictureRect();
    const int left = visible.left();
    const int top = visible.top();
    const int right = left + visible.width();
    painter.save();
    painter.setClipRect(visible, Qt::IntersectClip);
    // What no unit covers is the page's own background, however wide the window grows.
    painter.fillRect(visible, Window()->palette().brush(Window()->backgroundRole()));
    DrawUnitStrip(painter, position / m_nUnitWidth, QPoint(left - shift, top), exposed);
    painter.restore();
    const int firstSlot = position / m_nUnitWidth;
    for (UnitPictureArea& area : m_areas) {
        const int x0 = (area.bySlot - firstSlot) * m_nUnitWidth;
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        area.left = left - shift + x0;
        area.top = top;
        area.right = area.left + width;
        area.bottom = top + height;
        // The full rectangle is kept before clipping, because ChangedPart places LEDs by the
        // unclipped size. The edges cut below serve highlights and hit tests.
        area.drawn = QRect(area.left, area.top, width, height);
        area.left = std::max(area.left, left);
        area.right = std::min(area.right, right);
        // An area wholly beyond the right edge becomes empty: with the edge at 510, one from 560
        // to 660 ends up as 510 to 510.
        if (area.left > area.right) area.left = area.right;
    }
    if (m_nHover >= 0) HighlightUnit(painter, m_nHover, kHoverColour);
    if (m_selection.bSelected) HighlightUnit(painter, m_selection.nPosition, kSelectedColour);
    // A refresh's own paint draws the marks its picture key has just read.
    if (!m_bPaintingRefresh) {
        UpdateErrorMask(count);
        UpdateChangedMask(count);
    }
    for (int i = 0; i < count; ++i) {
        if (m_dwErrorMask & (1u << i)) HighlightUnit(painter, i, kErrorColour);
        if (m_dwChangedMask & (1u << i)) HighlightUnit(painter, i, kChangedColour);
    }
    DrawSelectedIcon(painter, exposed);
}

// Lays a colour over the visible part of a unit. Nothing is drawn for a position without an area
// or for a unit id of 0.
void CTabPosi::HighlightUnit(QPainter& painter, int position, const QColor& colour) {
    const UnitPictureArea* found = nullptr;
    for (const UnitPictureArea& area : m_areas)
        if (static_cast<uint8_t>(area.nPosition) == static_cast<uint8_t>(position)) found = &area;
    if (found == nullptr || found->dwUnitId == 0) return;
    painter.save();
    painter.setOpacity(kOverlayAlpha / 255.0);
    painter.fillRect(QRect(found->left, found->top, found->right - found->left, found->bottom - found->top), colour);
    painter.restore();
}

// Sets bit i when unit i reports a non-zero diagnosis word; units 0 and 2 in error give 5. A unit
// for which no data comes back counts as having no error. The mask has 32 bits, hence the limit.
void CTabPosi::UpdateErrorMask(int count) {
    m_dwErrorMask = 0;
    for (int i = 0; i < std::min(count, 32); ++i) {
        DataBlock block(nullptr, 2, kUnitDiagnosis, kUnitStatusMode, 0, DataBlock::kSelectorPointer);
        DataIF()->GetUnitData(static_cast<uint8_t>(i), &block);
        uint16_t word = 0;
        if (block.pData != nullptr) std::memcpy(&word, block.pData, sizeof(word));
        if (word != 0) m_dwErrorMask |= 1u << i;
    }
}

void CTabPosi::UpdateChangedMask(int count) {
    m_dwChangedMask = 0;
    for (int i = 0; i < std::min(count, 32); ++i) {
        const uint8_t unit = static_cast<uint8_t>(i);
        // One changed group of settings out of the three is enough for the mark.
        if (!IsSettingsUnchanged(0, unit) || !IsSettingsUnchanged(2, unit) || !IsSettingsUnchanged(1, unit))
            m_dwChangedMask |= 1u << i;
    }
}

void CTabPosi::DrawSelectedIcon(QPainter& painter, const QRegion& exposed) {
    if (!m_selection.bSelected) return;
    const QRect place = GetDlgItem(kIconPlaceId)->geometry();
    const QRect reference = Reference();
    const QRect icon(place.left() - reference.left(), place.top() - reference.top(), kIconSize, kIconSize);
    // The icon lies outside the strip, so most partial repaints need not draw it.
    if (exposed.intersects(icon)) DrawUnitIcon(&painter, icon, m_selection.dwUnitId);
}

void CTabPosi::UpdateCurrentText() {
    uint32_t words[kMaxUnits] = {};
    const int read = ReadWords(*this, words);
    // The hub's count and the id list are read separately and can differ; the clamp keeps the sums
    // within the words actually read.
    const int count = std::clamp(DataIF()->GetUnitCount(), 0, read);
    QString text;
    LoadStringById(text, kTextMinimumCurrent);
    text += QLatin1Char(' ');
    // The factory run mode shows the ranges for PS and PO, each bound summed over the units; other
    // modes show a single total in mA.
    if (GetRunMode() == kRunModeFactory) {
        ExpectedPowFactory sum;
        for (int i = 0; i < count; ++i) {
            const ExpectedPowFactory unit = DataCnv().GetUnitExpectedPowFactory(words[i]);
            sum.psMin += unit.psMin;
            sum.psMax += unit.psMax;
            sum.poMin += unit.poMin;
            sum.poMax += unit.poMax;
        }
        text += QString::asprintf("PS(%d-%d) PO(%d-%d)", sum.psMin, sum.psMax, sum.poMin, sum.poMax);
    } else {
        double sum = 0.0;
        for (int i = 0; i < count; ++i) sum += DataCnv().GetUnitExpectedPow(words[i]);
        text += QString::asprintf("%3.0f mA", sum);
    }
    auto* label = dynamic_cast<QLabel*>(GetDlgItem(kCurrentTextId));
    // Setting the text only when it differs spares the label a needless repaint.
    if (label->text() != text) label->setText(text);
}

void CTabPosi::RefreshPicture() {
    const QRect frame = Frame();
    const QRect reference = Reference();
    // The picture is drawn off the frame by the reference corner and the margin.
    const QRect picture = frame.translated(kMargin - reference.left(), kMargin - reference.top());
    Window()->repaint(picture.united(frame).united(ScrollBar()->geometry()));
}

// The order matters. The layout comes first because the picture key holds its sizes, the blink
// phase moves on after the key and the paint have been made, and the focus widget is told last,
// when areas and marks are up to date.
void CTabPosi::UpdateView() {
    if (!HasWindow() || DataIF() == nullptr) return;
    std::vector<uint32_t> layoutKey = MakeLayoutKey();
    if (layoutKey != m_lastLayoutKey) {
        m_lastLayoutKey = std::move(layoutKey);
        LayoutPicture();
        UpdateCurrentText();
    }
    RefreshChangedPicture();
    AdvanceBlinkPhase();
    m_pStripFocus->UnitsChanged();
}

// Describes the units to the focus widget in strip order. The error and changed marks are those of
// the last refresh or paint; forced I/O is asked for here.
std::vector<UnitStripItem> CTabPosi::ReaderUnits() {
    std::vector<UnitStripItem> units;
    uint32_t words[kMaxUnits] = {};
    const int count = std::min(ReadWords(*this, words), DataIF() == nullptr ? 0 : DataIF()->GetUnitCount());
    for (int slot = 0; slot < count; ++slot) {
        const int position = DataIF()->GetUnitPosition(static_cast<uint8_t>(slot));
        if (position < 0 || position >= count) continue;
        const uint32_t bit = position < 32 ? 1u << position : 0;
        UnitStripItem unit;
        unit.number = position;
        unit.kind = QString::fromUtf8(GetUnitCatalogueEntry(words[position]).model);
        unit.error = (m_dwErrorMask & bit) != 0;
        unit.changed = (m_dwChangedMask & bit) != 0;
        unit.forced = HasForcedIo(static_cast<uint8_t>(position), words[position]);
        unit.selected = m_selection.bSelected && m_selection.nPosition == position;
        unit.place = PlaceInStrip(position);
        units.push_back(unit);
    }
    return units;
}

// The visible part of a unit in the focus widget's coordinates, or an empty rectangle when it is
// out of sight. The areas come from the last paint.
QRect CTabPosi::PlaceInStrip(int position) const {
    for (const UnitPictureArea& area : m_areas)
        if (area.nPosition == position && area.left < area.right)
            return QRect(area.left, area.top, area.right - area.left, area.bottom - area.top)
                .translated(-m_pStripFocus->pos());
    return {};
}

// Most refreshes of an idle station change nothing on the picture, or a blinking LED: only
// what changed is redrawn.
void CTabPosi::RefreshChangedPicture() {
    MakePictureKey(m_nextPictureKey);
    const PictureKey& key = m_nextPictureKey;
    QRegion changed;
    // Scrolling, hover, selection, sizes and marks are all in the view part, so any of them
    // redraws the whole picture. So does the first refresh, as the previous key is still empty.
    const bool whole = key.view != m_lastPictureKey.view || key.units.size() != m_lastPictureKey.units.size();
    if (!whole) {
        for (size_t slot = 0; slot < key.units.size(); ++slot)
            changed += ChangedPart(m_lastPictureKey.units[slot], key.units[slot]);
    }
    // The key read last becomes the one to fill next time, keeping its vectors' capacity.
    std::swap(m_lastPictureKey, m_nextPictureKey);
    // The flag works because repaint() paints before it returns; with update() it would be cleared
    // again before OnPaint ran. After the swap above, key refers to the previous key and must not
    // be read here.
    m_bPaintingRefresh = true;
    if (whole) {
        RefreshPicture();
    } else if (!changed.isEmpty()) {
        Window()->repaint(changed);
    }
    m_bPaintingRefresh = false;
}

// Where one unit's picture changed between two keys: the LEDs that changed, or the whole
// picture when the unit did; nothing for a unit out of sight.
QRegion CTabPosi::ChangedPart(const std::vector<QRgb>& before, const std::vector<QRgb>& now) const {
    // A unit's key is its position, its id and then, from kKeyLedsFrom on, one colour per LED. If
    // only the last of three LEDs changed colour, only that LED's rectangle is returned.
    if (before == now) return {};
    const auto found = std::find_if(m_areas.begin(), m_areas.end(), [&](const UnitPictureArea& area) {
        return area.nPosition == static_cast<int32_t>(now.front());
    });
    if (found == m_areas.end()) return {};
    const QRect shown(found->left, found->top, found->right - found->left, found->bottom - found->top);
    if (before.size() != now.size() || before.size() < kKeyLedsFrom || before[1] != now[1]) return shown;
    std::vector<LedSpot> spots;
    DataCnv().GetLedLayout(now[1], spots);
    // Colours and spots are matched by index, so differing counts fall back to the whole unit.
    if (spots.size() != now.size() - kKeyLedsFrom) return shown;
    QRegion leds;
    for (size_t spot = 0; spot < spots.size(); ++spot) {
        if (before[kKeyLedsFrom + spot] == now[kKeyLedsFrom + spot]) continue;
        // The picture is drawn scaled and smoothed: a pixel's edge around the LED changes too.
        const QRect led = LedRect(found->drawn.size(), now[1], spots[spot]).translated(found->drawn.topLeft());
        leds += led.adjusted(-kLedEdge, -kLedEdge, kLedEdge, kLedEdge) & shown;
    }
    return leds;
}

// Holds what the sizes and the summary text depend on. The run mode is included for the text
// alone, as it selects the form of the summary.
std::vector<uint32_t> CTabPosi::MakeLayoutKey() {
    const QSize frame = Frame().size();
    std::vector<uint32_t> key{static_cast<uint32_t>(DataIF()->GetUnitCount()), static_cast<uint32_t>(frame.width()),
                              static_cast<uint32_t>(frame.height()), m_bWholeView,
                              static_cast<uint32_t>(GetRunMode())};
    uint32_t words[kMaxUnits] = {};
    key.insert(key.end(), words, words + ReadWords(*this, words));
    return key;
}

// Everything a redraw of the picture reads that can change between refreshes, into the key's
// vectors as they are.
void CTabPosi::MakePictureKey(PictureKey& key) {
    const int count = DataIF()->GetUnitCount();
    // Both masks go into the view part below, and the paint that follows uses them without reading
    // them again.
    UpdateErrorMask(count);
    UpdateChangedMask(count);
    key.view = {static_cast<QRgb>(ScrollBar()->value()), static_cast<QRgb>(m_nUnitWidth),
                static_cast<QRgb>(m_nUnitHeight), static_cast<QRgb>(m_nHover),
                static_cast<QRgb>(m_selection.nPosition), m_selection.dwUnitId, m_selection.bSelected,
                m_dwErrorMask, m_dwChangedMask};
    uint32_t words[kMaxUnits] = {};
    const int wordCount = ReadWords(*this, words);
    key.units.resize(static_cast<size_t>(wordCount));
    for (int slot = 0; slot < wordCount; ++slot) {
        const int position = DataIF()->GetUnitPosition(static_cast<uint8_t>(slot));
        std::vector<QRgb>& unit = key.units[static_cast<size_t>(slot)];
        // A slot without a valid position keeps a key of this one value. One at position 2 with
        // two LEDs has four: 2, the id and two colours.
        unit.assign(1, static_cast<QRgb>(position));
        if (position < 0 || position >= wordCount) continue;
        unit.push_back(words[position]);
        AppendLedFills(unit, words[position], static_cast<uint8_t>(position));
    }
}

// Qt reports the action before the value changes: value() is still the old one and
// sliderPosition() the proposed one. Steps are counted from the old value, while dragging and
// other actions keep the proposal.
void CTabPosi::OnHScroll(int action) {
    QScrollBar* bar = ScrollBar();
    const int value = bar->value();
    int next = bar->sliderPosition();
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            next = std::max(value - kLineStep, 0);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            next = value + kLineStep;
            break;
        case QAbstractSlider::SliderPageStepSub:
            next = std::max(value - kPageStep, 0);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            next = value + kPageStep;
            break;
        default:
            break;
    }
    // Additions above are not limited, so the clamp does it: a page step from 295 with a maximum
    // of 300 gives 305 and ends at 300.
    bar->setSliderPosition(std::clamp(next, bar->minimum(), bar->maximum()));
    Window()->update();
}

void CTabPosi::OnMouseMove(const QPoint& point) {
    const int old = m_nHover;
    // -1 stands for no unit under the pointer.
    m_nHover = -1;
    for (const UnitPictureArea& area : m_areas) {
        if (!area.Contains(point)) continue;
        m_nHover = area.nPosition;
        break;
    }
    if (m_nHover >= 0) {
        Window()->setCursor(Qt::PointingHandCursor);
    } else {
        Window()->unsetCursor();
    }
    // Mouse moves within one unit cause no repaint.
    if (m_nHover != old) Window()->repaint();
}

// Makes the unit under the point the chosen one and, when open is set, shows its sub-window. A
// click that hits no unit leaves the selection as it is.
void CTabPosi::ChooseUnit(const QPoint& point, bool open) {
    for (const UnitPictureArea& area : m_areas) {
        if (!area.Contains(point)) continue;
        InfoList()->SetUnit(area.dwUnitId, static_cast<uint8_t>(area.nPosition));
        if (open && m_pMainWindow != nullptr) m_pMainWindow->ShowSubWindow(area.nPosition);
        m_selection = {area.nPosition, area.dwUnitId, true};
        // The keys go on from the unit clicked.
        m_pStripFocus->setFocus(Qt::MouseFocusReason);
    }
    InfoList()->viewport()->update();
    Window()->repaint();
    m_pStripFocus->UnitsChanged();
}

// Returns true for the keys handled here and false for the rest.
bool CTabPosi::OnStripKey(int key) {
    switch (key) {
        case Qt::Key_Left:
            StepSelection(-1);
            return true;
        case Qt::Key_Right:
            StepSelection(1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OnSettings();
            return true;
        default:
            return false;
    }
}

// The unit beside the chosen one in the picture's order becomes the chosen one and is scrolled
// into sight; with none chosen yet, the first unit.
void CTabPosi::StepSelection(int step) {
    uint32_t words[kMaxUnits] = {};
    const int count = std::min(ReadWords(*this, words), DataIF() == nullptr ? 0 : DataIF()->GetUnitCount());
    if (count <= 0) return;
    int slot = 0;
    if (m_selection.bSelected) {
        while (slot < count && DataIF()->GetUnitPosition(static_cast<uint8_t>(slot)) != m_selection.nPosition) ++slot;
        // The ends do not wrap: from the last of 4 units, a step right stays at slot 3. A chosen
        // unit no longer in the strip sends the selection to the first slot.
        slot = slot == count ? 0 : std::clamp(slot + step, 0, count - 1);
    }
    const int position = DataIF()->GetUnitPosition(static_cast<uint8_t>(slot));
    if (position < 0 || position >= count) return;
    InfoList()->SetUnit(words[position], static_cast<uint8_t>(position));
    m_selection = {position, words[position], true};
    ScrollSlotIntoSight(slot, words[position]);
    InfoList()->viewport()->update();
    // An immediate repaint rebuilds the areas for the new scroll position, so the places the focus
    // widget asks for next are current.
    Window()->repaint();
    m_pStripFocus->UnitsChanged();
}

// Scrolls only as far as needed: a unit off to the left is aligned with the left edge, one off to
// the right with the right edge. With a width of 500, units of 100 and the bar at 0, slot 6 ends
// at 700 and the bar goes to 200.
void CTabPosi::ScrollSlotIntoSight(int slot, uint32_t unitId) {
    const bool valve = m_bValveMode && ::UnitIdWord(unitId).Family() == UnitIdWord::kFamilyValveIF;
    const int left = slot * m_nUnitWidth;
    const int right = left + (valve ? m_nValveWidth : m_nUnitWidth);
    const int width = Frame().width() - kFrameLeftInset;
    QScrollBar* bar = ScrollBar();
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + width)
        bar->setValue(right - width);
}

void CTabPosi::OnLButtonUp(const QPoint& point) { ChooseUnit(point, false); }

void CTabPosi::OnLButtonDblClk(const QPoint& point) { ChooseUnit(point, true); }

void CTabPosi::OnSettings() {
    if (!m_selection.bSelected) {
        QString text;
        ShowMsgBoxOk(LoadStringById(text, kTextSelectUnit));
        return;
    }
    if (m_pMainWindow != nullptr) m_pMainWindow->ShowSubWindow(m_selection.nPosition);
}

void CTabPosi::OnZoomOut() {
    m_bWholeView = true;
    // LayoutScrollBar may hide the bar without changing its value, and OnPaint reads the value
    // even then. Without this, the whole view would start in the middle of the strip.
    ScrollBar()->setValue(0);
    LayoutPicture();
}

// Only the sizes change here; they are part of the picture key, so the next UpdateView redraws the
// strip.
void CTabPosi::OnZoomIn() {
    m_bWholeView = false;
    LayoutPicture();
}
