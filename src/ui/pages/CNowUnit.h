#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <vector>

#include "comm/serial/SendQueuePosition.h"
#include "data/UnitMailKind.h"
#include "ui/dialogs/CSelectCHDlg.h"
#include "ui/framework/ListColumnDef.h"
#include "ui/units/widgets/CBitMapTmpDlg.h"

class CClearRefusalWatch;
class COwnerDrw_List;
class CUnitPosList;
class QPainter;

// A unit's current status: its picture with LEDs and icon, its facts, a detail list by its kind
// (terminal switches and read-only items, points or channels with ON counts and errors, IO-Link
// ports with modes and sizes), its version, whether it has forced I/O, and one reset action by
// its kind (latched LEDs, ON counts, port data storage).
class CNowUnit : public CBitMapTmpDlg {
public:
    enum ControlId {
        kUnitInfoList = 1003,
        kDetailList = 1014,
        kResetOnCountsButton = 1019,
        kClearPortStorageButton = 1020,
        kLatchResetButton = 1024,
        kPictureFrame = 1027,
        kPictureAnchor = 1032,
        kIconPosition = 1033,
        kForcedLabel = 1034,
        kVersionLabel = 1078,
        kPictureSpot = 1090,
    };
    static constexpr int kTemplateId = 167;

    explicit CNowUnit(CTmplDlg* parent = nullptr);

    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void SetUnit(uint32_t unitIdWord, uint8_t unitNumber) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;

    CUnitPosList* UnitList() const;
    COwnerDrw_List* DetailList() const;
    CSelectCHDlg& SelectDialog() { return m_selectDlg; }
    // Who waits for the station's answer to the clears this page sends (not owned).
    void SetClearWatch(CClearRefusalWatch* watch) { m_pClearWatch = watch; }

    // Detail list.
    void SetupDetailColumns(bool build);
    void SetTerminalRowCount();
    int WriteReadOnlyRows();
    void WriteSwitchRows(int firstRow);
    void WriteTerminalIpRow();
    void WriteRowNumbers();
    void WriteIoColumn();
    void WriteOnCounts();
    void WriteErrorCodes();
    void WriteWholeUnitRow();
    void WritePortRows();

protected:
    bool OnInitDialog() override;
    void OnShowWindow(bool shown) override;

private:
    std::vector<ListColumnDef> DetailColumns() const;
    uint8_t Family() const;
    bool HasOnCounts() const;
    // Terminals and the kinds whose points show errors end their list with the whole unit's row.
    bool HasWholeUnitRow() const;
    void SetCell(int row, int column, const QString& text);
    void SetCellByHeading(int row, unsigned headingId, const QString& text);
    uint32_t ReadOnCount(int point);
    QString TerminalIpText();
    void RefreshDetailRows();
    void RefreshVersion();
    void RefreshPicture();
    // The picture's place and its lit LEDs in words, for a screen reader.
    void RefreshPictureReading();
    // Where the picture drawn with these fills differs from the one drawn last: the LEDs whose
    // fill changed, or the whole picture.
    QRegion ChangedPicturePart(const std::vector<QRgb>& fills) const;
    // Where the unit's picture is drawn in the page.
    QRect PictureRect() const;
    QTransform PictureToPage() const;
    // The unit's picture at the size it is drawn, scaled once for that size.
    const QImage& ScaledPicture(const QSize& size);
    void OnPaint(QPainter& painter, const QRegion& exposed);

    void OnResetButton();
    void OnLatchReset();
    void ResetOnCounts(uint32_t mask);
    void ClearPortStorage(uint32_t mask);
    // Has the clear just sent, by its mails' requests, watched for the station's refusal beside
    // the clears sent before it.
    void AwaitClear(UnitMailKind kind, std::vector<uint32_t> requests);
    void RequestOnCounts();
    // Builds the mail and, when the hub took it, sends it by E210: its request, or 0 when not sent.
    uint32_t SendUnitMail(UnitMailKind kind, uint32_t flag, uint32_t value, uint16_t resultOn,
                          SendQueuePosition position);

    CSelectCHDlg m_selectDlg;
    CClearRefusalWatch* m_pClearWatch = nullptr;
    // The picture's bitmap id and its LEDs' fills as last drawn.
    std::vector<QRgb> m_pictureFills;
    QImage m_scaledPicture;
    QSize m_pictureSize;
    int m_nScaledPictureId = -1;
};
