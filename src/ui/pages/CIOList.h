#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/UnitErrorEntry.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/pages/AnalogChannelInfo.h"
#include "ui/pages/IoListRow.h"
#include "ui/units/CUIDataCnv.h"

// The process data of a station's units, one or more rows per unit: number, icon, description,
// IN/OUT and the values as bit cells, hexadecimal or decimal text, analog channels with their
// engineering values and limits, or IO-Link master port status and port data. Forced values and
// units in error are marked. The owner hands over the rows, the error list and the analog
// channels; the list never reads the hub. Rows hold copies of their bytes, and before each paint
// the owner may say the rows no longer match the station (its units were dropped): they are
// then not drawn until the owner builds them again.
class CIOList : public COwnerDrw_List {
public:
    static constexpr int kMaxRows = 432;
    static constexpr int kModeBin = 0;
    static constexpr int kModeHex = 1;
    static constexpr int kModeDec = 2;
    static constexpr int kAnalogChannelPitch = 150;
    static constexpr int kValuesColumn = 4;
    // The gaps between a channel's label, value cell and limits, and before the next channel.
    static constexpr int kAnalogChannelGaps = 8;

    explicit CIOList(QWidget* parent = nullptr);

    // Empties the rows from the index up to the list's count.
    void ClearRowsFrom(int index);
    // Copies the row to the index; an index of kMaxRows or more is ignored. A row that differs
    // from the one held is redrawn, and so is the next when the row's unit is another.
    uint16_t SetRow(const IoListRow& row, uint16_t index);
    const IoListRow& Row(int index) const { return m_rows[static_cast<size_t>(index)]; }
    // The setters below redraw the whole list when what they are given differs from what it shows.
    void SetErrorList(const std::vector<UnitErrorEntry>& errors);
    void SetAnalogChannels(std::vector<AnalogChannelInfo> channels, uint8_t bigEndian);
    void SetDisplayMode(int mode);
    int DisplayMode() const { return m_nDisplayMode; }
    void SetRowsValidCheck(std::function<bool()> check) { m_rowsValid = std::move(check); }
    // Values the station has not refreshed for a while are drawn washed out, plainly not current.
    void SetValuesOld(bool old);
    bool AreValuesOld() const { return m_bValuesOld; }
    static constexpr QColor kOldValuesWash{255, 255, 255, 170};

    // The painters the forced-I/O list shares, each for one row and one cell.
    void DrawIoLabels(const ListDrawItem& item, const IoListRow& row, const QRect& cell);
    void DrawPartValues(const ListDrawItem& item, const IoListRow& row, const QRect& cell);
    void DrawDigitalValue(const ListDrawItem& item, const IoListRow& row, const QRect& cell);
    void DrawAnalogValues(const ListDrawItem& item, const IoListRow& row, const QRect& cell, uint8_t bigEndian);
    static int AnalogChannelWidth(const QFontMetrics& metrics,
                                  std::vector<AnalogChannelInfo>::const_iterator first, int records);
    // The column the unit's values are drawn in.
    virtual int ValuesColumn() const { return kValuesColumn; }
    static QString GetPortStatusName(int32_t kind);

    // The analog channels' value cells.
    std::vector<QRect> ValueCells() const override { return m_channelCells; }
    // An analog channel's value cell is read after its number, drawn to its left.
    QRect ReaderPartLabel(const QRect& part) const override;
    // The wash of values not refreshed for a while, besides the palette.
    QString StateWordOf(const QColor& colour, ColourUse use) const override;
    // In a values cell of two lines, the line's part: its port status name, else IN or OUT.
    QString ReaderGroupAt(int row, const QPointF& place) const override;

protected:
    void DrawItem(const ListDrawItem& item) override;
    void DrawBitCell(const ListDrawItem& item, const QRect& rect, int bitIndex, const ListCellArea& source,
                     uint32_t word) override;
    virtual void DrawChannelCell(const ListDrawItem& item, const QRect& rect, bool forced, uint8_t channel,
                                 bool enabled, uint8_t unitNumber);
    void paintEvent(QPaintEvent* event) override;

    bool HasError(uint8_t unitNumber, int channel) const;
    // The row the list draws at the index.
    virtual const IoListRow& DrawnRow(int index) const { return Row(index); }
    // Whether the owner said, as this paint began, that the rows no longer match the station.
    bool AreRowsStale() const { return m_bRowsStale; }
    // The part's bytes bit-mirrored (or as they are), each merged with its force value where
    // its mask is set.
    static std::vector<uint8_t> ShownBytes(const IoListPart& part, bool mirrored);

private:
    bool IsFirstRowOfUnit(int index) const;
    void DrawNumberColumn(const ListDrawItem& item, const IoListRow& row, const QRect& cell, bool first);
    void DrawUnitIconCell(const ListDrawItem& item, const IoListRow& row, const QRect& cell);
    void DrawUnitFeatureCell(const ListDrawItem& item, const IoListRow& row, const QRect& cell);
    void DrawValueColumn(const ListDrawItem& item, const IoListRow& row, const QRect& cell);
    void DrawPortValues(const ListDrawItem& item, const IoListRow& row, const QRect& cell);
    void DrawPortBits(const ListDrawItem& item, const IoListPart& part, const QRect& area);
    void DrawPortValueText(const ListDrawItem& item, const IoListPart& part, const QRect& area, bool named);
    void DrawBits(const ListDrawItem& item, const IoListPart& part, const QRect& cell);
    void DrawPartBit(const ListDrawItem& item, const QRect& rect, int bit, const IoListPart& part);

    std::vector<IoListRow> m_rows;
    CUIDataCnv m_displays;
    std::vector<UnitErrorEntry> m_errors;
    uint8_t m_byBigEndian = 0;
    int m_nDisplayMode = kModeBin;
    std::vector<AnalogChannelInfo> m_channels;
    std::vector<QRect> m_channelCells;
    int m_nAnalogValuesWidth = 0;
    std::function<bool()> m_rowsValid;
    bool m_bRowsStale = false;
    bool m_bValuesOld = false;
    // The part and unit whose bits the base's number cell is drawing.
    const IoListPart* m_pBitPart = nullptr;
    uint8_t m_byBitUnit = 0;
};
