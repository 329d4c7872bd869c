#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "ui/pages/UnitPictureArea.h"
#include "ui/units/widgets/CBitMapTmpDlg.h"
#include "ui/units/widgets/UnitStripItem.h"

class CUnitPosList;
class CUnitStripFocus;
class QPainter;
class QPushButton;
class QScrollBar;
class SubWindowShowIF;

// The unit configuration page: the station as a row of unit pictures with their LEDs, scrolled
// or fitted to the frame, with translucent marks on the unit under the mouse, the selected unit,
// units in error and units with unsent setting changes; the station's expected current; the
// selected unit's facts and icon; and the unit's sub-window opened by a double click or
// "Settings".
class CTabPosi : public CBitMapTmpDlg {
public:
    static constexpr int kTemplateId = 130;
    static constexpr int kInfoListId = 1014;
    static constexpr int kSettingsId = 1019;
    static constexpr int kScrollBarId = 1024;
    static constexpr int kFrameId = 1025;
    static constexpr int kReferenceId = 1026;
    static constexpr int kCurrentTextId = 1029;
    static constexpr int kIconPlaceId = 1031;
    static constexpr int kMainFunctionId = 1046;
    static constexpr int kZoomOutId = 1054;
    static constexpr int kZoomInId = 1055;
    static constexpr int kMargin = 15;
    static constexpr double kUnitAspect = 0.46;
    static constexpr int kOverlayAlpha = 50;
    static constexpr QColor kHoverColour{255, 255, 255};
    static constexpr QColor kSelectedColour{0, 120, 215};
    static constexpr QColor kErrorColour{255, 61, 0};
    static constexpr QColor kChangedColour{242, 231, 0};

    struct UnitSelection {
        int32_t nPosition = 0;
        uint32_t dwUnitId = 0;
        bool bSelected = false;
    };

    explicit CTabPosi(CTmplDlg* parent);
    ~CTabPosi() override;

    void SetMainWindow(SubWindowShowIF* mainWindow) { m_pMainWindow = mainWindow; }
    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;

    // The window's events; a paint draws only the unit pictures the exposed region touches.
    void OnPaint(QPainter& painter, const QRegion& exposed);
    void OnMouseMove(const QPoint& point);
    void OnLButtonUp(const QPoint& point);
    void OnLButtonDblClk(const QPoint& point);

    // What the page holds, for its owner's tests.
    int UnitWidth() const { return m_nUnitWidth; }
    int UnitHeight() const { return m_nUnitHeight; }
    int ValveWidth() const { return m_nValveWidth; }
    int ValveHeight() const { return m_nValveHeight; }
    bool ValveMode() const { return m_bValveMode; }
    int StripWidth() const { return m_nStripWidth; }
    const std::vector<UnitPictureArea>& PictureAreas() const { return m_areas; }
    const UnitSelection& Selection() const { return m_selection; }
    int Hover() const { return m_nHover; }
    CUnitPosList* InfoList() const;
    QScrollBar* ScrollBar() const;
    QPushButton* Button(int controlId) const;
    QWidget* StripFocus() const;
    // The units in the picture's order as a screen reader is told them.
    std::vector<UnitStripItem> ReaderUnits();

protected:
    bool OnInitDialog() override;
    QWidget* MakeWindow(QWidget* parentWindow) override;
    void OnSize(int width, int height) override;

private:
    QRect Frame() const;
    QRect Reference() const;
    QRect PictureRect() const;
    // Where the unit's picture shows on the strip's focus widget; empty while out of sight.
    QRect PlaceInStrip(int position) const;
    void FindValveInterface();
    void LayoutPicture();
    void LayoutScrollBar(int width);
    // The visible units, from the slot on, each at the origin plus its place in the strip; the
    // pictures outside the exposed region are placed but not drawn.
    void DrawUnitStrip(QPainter& painter, int firstSlot, const QPoint& origin, const QRegion& exposed);
    const QImage& UnitPicture(const UnitPictureArea& area);
    void HighlightUnit(QPainter& painter, int position, const QColor& colour);
    void UpdateErrorMask(int count);
    void UpdateChangedMask(int count);
    void DrawSelectedIcon(QPainter& painter, const QRegion& exposed);
    void UpdateCurrentText();
    struct UnitPictureCache {
        qint64 pictureKey = 0;  // the provider's picture it was drawn from
        std::vector<QRgb> ledFills;
        QImage image;
    };
    struct PictureKey {
        std::vector<QRgb> view;                // scrolling, sizes and marks
        std::vector<std::vector<QRgb>> units;  // by slot: the position, the unit word, the LED fills
    };
    static constexpr size_t kKeyLedsFrom = 2;
    static constexpr size_t kKeptDrawings = 2;  // a blinking LED shows two drawings in turn
    static constexpr int kLedEdge = 2;
    void RefreshPicture();
    void RefreshChangedPicture();
    void MakePictureKey(PictureKey& key);
    // Everything the strip's layout and the current text read.
    std::vector<uint32_t> MakeLayoutKey();
    QRegion ChangedPart(const std::vector<QRgb>& before, const std::vector<QRgb>& now) const;
    void OnHScroll(int action);
    void OnSettings();
    void OnZoomOut();
    void OnZoomIn();
    void ResetSelection();
    void ChooseUnit(const QPoint& point, bool open);
    // Left and Right choose the unit beside, Enter opens the chosen one; false for other keys.
    bool OnStripKey(int key);
    void StepSelection(int step);
    void ScrollSlotIntoSight(int slot, uint32_t unitId);

    int m_nStripWidth = 0;
    int m_nStripImageWidth = 0;
    int m_nStripImageHeight = 0;
    SubWindowShowIF* m_pMainWindow = nullptr;
    CUnitStripFocus* m_pStripFocus = nullptr;
    UnitSelection m_selection;
    std::vector<UnitPictureArea> m_areas;
    int m_nUnitWidth = 0;
    int m_nUnitHeight = 0;
    int m_nValveWidth = 0;
    int m_nValveHeight = 0;
    bool m_bValveMode = false;
    double m_dValveWidthRatio = 0.0;
    double m_dValveHeightRatio = 0.0;
    bool m_bWholeView = false;
    uint32_t m_dwChangedMask = 0;
    uint32_t m_dwErrorMask = 0;
    int m_nHover = -1;
    // What the picture showed at the last refresh that redrew it.
    PictureKey m_lastPictureKey;
    PictureKey m_nextPictureKey;  // the key before last, refilled by the next refresh
    bool m_bPaintingRefresh = false;  // a refresh repaints what its key found changed
    std::vector<uint32_t> m_lastLayoutKey;
    std::map<int, std::deque<UnitPictureCache>> m_pictureCache;  // by unit position, newest first
};
