#include "ui/pages/CTabPosi.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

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
#include "ui/pages/SubWindowShowIF.h"
#include "ui/texts/LoadStringById.h"

namespace {

constexpr int kUnitWordBytes = 72;
constexpr int kMaxUnits = 18;
constexpr int kFrameLeftInset = 10;
constexpr int kLineStep = 1;
constexpr int kPageStep = 10;
constexpr int kUnitStatusMode = 0;
constexpr unsigned kTextSelectUnit = 280;
constexpr unsigned kTextMinimumCurrent = 117;

struct ValveClass {
    uint8_t classNumber;
    double widthRatio;
    double heightRatio;
};

constexpr ValveClass kValveClasses[] = {
    {1, 100.0 / 253.0, 212.0 / 253.0},
    {3, 193.0 / 639.0, 566.0 / 639.0},
};

// The unit id words the hub holds, at most 18.
int ReadWords(CDlgTmpTab& page, uint32_t* words) {
    uint8_t bytes[kUnitWordBytes] = {};
    int length = sizeof(bytes);
    page.ReadUnitIdList(bytes, length);
    std::memcpy(words, bytes, sizeof(bytes));
    return length / 4;
}

}  // namespace

CTabPosi::CTabPosi(CTmplDlg* parent) : CBitMapTmpDlg(kTemplateId, parent) {}

CTabPosi::~CTabPosi() { DestroyWindow(); }

QWidget* CTabPosi::MakeWindow(QWidget* parentWindow) { return new CTabPosiWindow(parentWindow, this, *this); }

CUnitPosList* CTabPosi::InfoList() const { return dynamic_cast<CUnitPosList*>(GetDlgItem(kInfoListId)); }
QScrollBar* CTabPosi::ScrollBar() const { return dynamic_cast<QScrollBar*>(GetDlgItem(kScrollBarId)); }
QPushButton* CTabPosi::Button(int controlId) const { return dynamic_cast<QPushButton*>(GetDlgItem(controlId)); }

QRect CTabPosi::Frame() const { return GetDlgItem(kFrameId)->geometry(); }
QRect CTabPosi::Reference() const { return GetDlgItem(kReferenceId)->geometry(); }

bool CTabPosi::OnInitDialog() {
    CBitMapTmpDlg::OnInitDialog();
    CPageLayout layout(*this, 362, 233);
    auto* zoomIn = layout.Add<QPushButton>(kZoomInId, 8, 8, 50, 14);
    auto* zoomOut = layout.Add<QPushButton>(kZoomOutId, 66, 8, 50, 14);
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
    QObject::connect(bar, &QScrollBar::actionTriggered, [this](int action) { OnHScroll(action); });
    QObject::connect(settings, &QPushButton::clicked, [this] { OnSettings(); });
    QObject::connect(zoomOut, &QPushButton::clicked, [this] { OnZoomOut(); });
    QObject::connect(zoomIn, &QPushButton::clicked, [this] { OnZoomIn(); });

    LayoutPicture();
    current->setText(QString());
    zoomIn->setChecked(true);
    m_bWholeView = false;
    ResetSelection();
    return true;
}

void CTabPosi::ResetSelection() {
    m_selection = UnitSelection();
    m_dwChangedMask = 0;
    m_dwErrorMask = 0;
    m_nHover = 0;
    ScrollBar()->setValue(0);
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
    if (HasWindow() && DataIF() != nullptr && DataIF()->GetUnitCount() > 0) {
        LayoutPicture();
        ResizeLists();
    }
}

void CTabPosi::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    if (kind == 0 && value != 0) ResetSelection();
    if (kind == 1) SetTexts();
}

void CTabPosi::FindValveInterface() {
    m_bValveMode = false;
    if (DataIF() == nullptr || DataIF()->GetUnitCount() < 0) return;
    uint32_t words[kMaxUnits] = {};
    const int count = ReadWords(*this, words);
    for (int i = 0; i < count; ++i) {
        if (::UnitIdWord(words[i]).Family() != UnitIdWord::kFamilyValveIF) continue;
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

void CTabPosi::LayoutPicture() {
    if (DataIF() == nullptr) return;
    const int count = DataIF()->GetUnitCount();
    FindValveInterface();
    const QRect frame = Frame();
    const int width = frame.width() - kFrameLeftInset;
    const int height = frame.height();
    const bool fitted = count > 0 && m_bWholeView;
    const int zoomedWidth = static_cast<int>(height * kUnitAspect);
    if (m_bValveMode) {
        m_nValveWidth = fitted ? width / count : zoomedWidth;
        m_nValveHeight = fitted ? static_cast<int>(m_nValveWidth / m_dValveWidthRatio) : height - kMargin / 2;
        if (m_nValveHeight > height) {
            m_nValveHeight = height;
            m_nValveWidth = static_cast<int>(height * m_dValveWidthRatio);
        }
        m_nUnitHeight = static_cast<int>(m_nValveHeight * m_dValveHeightRatio);
        m_nUnitWidth = static_cast<int>(m_nUnitHeight * kUnitAspect);
        m_nStripWidth = (count - 1) * m_nUnitWidth + m_nValveWidth;
    } else {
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
}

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
    if (m_bWholeView) {
        zoomIn->setEnabled(true);
        zoomOut->setEnabled(true);
        return;
    }
    zoomIn->setEnabled(false);
    zoomOut->setEnabled(false);
    // An auto-exclusive button refuses to be unchecked while it is the checked one.
    zoomIn->setAutoExclusive(false);
    zoomIn->setChecked(false);
    zoomIn->setAutoExclusive(true);
}

void CTabPosi::DrawUnitStrip(QImage& strip, int firstSlot) {
    m_areas.clear();
    if (m_nUnitWidth <= 0) return;
    uint32_t words[kMaxUnits] = {};
    const int count = ReadWords(*this, words);
    const int lastSlot = std::min(count, firstSlot + Frame().width() / m_nUnitWidth + 2);
    QPainter painter(&strip);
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
        DrawUnitPicture(painter, area);
        m_areas.push_back(area);
    }
}

void CTabPosi::DrawUnitPicture(QPainter& strip, const UnitPictureArea& area) {
    const int pictureId = DataCnv().GetPictureBitmapId(area.dwUnitId) & 0xFFFF;
    QImage picture = CPictureProvider::Instance().Picture(pictureId);
    if (picture.isNull()) return;
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter leds(&picture);
        leds.setBrush(Qt::white);
        DrawUnitLeds(leds, picture.rect(), area.dwUnitId, static_cast<uint8_t>(area.nPosition));
    }
    strip.save();
    strip.setRenderHint(QPainter::SmoothPixmapTransform);
    strip.drawImage(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top), picture);
    strip.restore();
}

void CTabPosi::OnPaint(QPainter& painter) {
    if (DataIF() == nullptr) return;
    const int count = DataIF()->GetUnitCount();
    if (count <= 0 || m_nUnitWidth <= 0 || m_nStripImageWidth <= 0 || m_nStripImageHeight <= 0) return;
    const QRect reference = Reference();
    const QRect frame = Frame();
    QImage strip(m_nStripImageWidth, m_nStripImageHeight, QImage::Format_RGB32);
    strip.fill(Qt::black);
    const int position = ScrollBar()->value();
    const int shift = position % m_nUnitWidth;
    DrawUnitStrip(strip, position / m_nUnitWidth);
    const int left = frame.left() - reference.left() + kMargin;
    const int top = frame.top() - reference.top() + kMargin;
    const int right = left + frame.width() - kMargin / 2;
    const int bottom = top + frame.height() - kMargin / 2;
    painter.drawImage(QPoint(left, top), strip, QRect(shift, 0, right - left, bottom - top));
    const int firstSlot = position / m_nUnitWidth;
    for (UnitPictureArea& area : m_areas) {
        const int x0 = (area.bySlot - firstSlot) * m_nUnitWidth;
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        area.left = left - shift + x0;
        area.top = top;
        area.right = area.left + width;
        area.bottom = top + height;
        area.left = std::max(area.left, left);
        area.right = std::min(area.right, right);
        if (area.left > area.right) area.left = area.right;
    }
    if (m_nHover >= 0) HighlightUnit(painter, m_nHover, kHoverColour);
    if (m_selection.bSelected) HighlightUnit(painter, m_selection.nPosition, kSelectedColour);
    UpdateErrorMask(count);
    UpdateChangedMask(count);
    for (int i = 0; i < count; ++i) {
        if (m_dwErrorMask & (1u << i)) HighlightUnit(painter, i, kErrorColour);
        if (m_dwChangedMask & (1u << i)) HighlightUnit(painter, i, kChangedColour);
    }
    DrawSelectedIcon(painter);
}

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
        if (!IsSettingsUnchanged(0, unit) || !IsSettingsUnchanged(2, unit) || !IsSettingsUnchanged(1, unit))
            m_dwChangedMask |= 1u << i;
    }
}

void CTabPosi::DrawSelectedIcon(QPainter& painter) {
    if (!m_selection.bSelected) return;
    const QRect place = GetDlgItem(kIconPlaceId)->geometry();
    const QRect reference = Reference();
    DrawUnitIcon(&painter, QRect(place.left() - reference.left(), place.top() - reference.top(), kIconSize, kIconSize),
                 m_selection.dwUnitId);
}

void CTabPosi::UpdateCurrentText() {
    uint32_t words[kMaxUnits] = {};
    const int read = ReadWords(*this, words);
    const int count = std::clamp(DataIF()->GetUnitCount(), 0, read);
    QString text;
    LoadStringById(text, kTextMinimumCurrent);
    text += QLatin1Char(' ');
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
    if (label->text() != text) label->setText(text);
}

void CTabPosi::RefreshPicture() {
    const QRect frame = Frame();
    const QRect reference = Reference();
    // The picture is drawn off the frame by the reference corner and the margin.
    const QRect picture = frame.translated(kMargin - reference.left(), kMargin - reference.top());
    Window()->repaint(picture.united(frame).united(ScrollBar()->geometry()));
}

void CTabPosi::UpdateView() {
    if (!HasWindow() || DataIF() == nullptr) return;
    const int count = DataIF()->GetUnitCount();
    if (m_nStripWidth != count * 120) {
        LayoutPicture();
        UpdateCurrentText();
    }
    RefreshPicture();
    AdvanceBlinkPhase();
}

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
    bar->setSliderPosition(std::clamp(next, bar->minimum(), bar->maximum()));
    Window()->update();
}

void CTabPosi::OnMouseMove(const QPoint& point) {
    const int old = m_nHover;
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
    if (m_nHover != old) Window()->repaint();
}

void CTabPosi::ChooseUnit(const QPoint& point, bool open) {
    for (const UnitPictureArea& area : m_areas) {
        if (!area.Contains(point)) continue;
        InfoList()->SetUnit(area.dwUnitId, static_cast<uint8_t>(area.nPosition));
        if (open && m_pMainWindow != nullptr) m_pMainWindow->ShowSubWindow(area.nPosition);
        m_selection = {area.nPosition, area.dwUnitId, true};
    }
    InfoList()->viewport()->update();
    Window()->repaint();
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
    ScrollBar()->setValue(0);
    LayoutPicture();
}

void CTabPosi::OnZoomIn() {
    m_bWholeView = false;
    LayoutPicture();
}
