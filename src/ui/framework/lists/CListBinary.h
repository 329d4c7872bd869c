#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "ui/framework/lists/CListCtrlEx.h"

// A byte buffer shown 16 bytes a row in hexadecimal, decimal or as characters, under a label row
// (+0 ... +F) and beside a label column (+00, +10 ...), with a cursor cell, a range framed in
// blue and the cells past the valid bytes greyed. Unless read-only, hexadecimal digits typed
// into the cursor cell edit the bytes. The owner feeds the bytes and reads them back.
// The arrow keys, Home and End move the cursor, read-only or not; the list taking the focus puts
// it on the first byte. A screen reader hears each move, each byte whose text changed and each
// whose state (valid or not, marked or not) changed (CListBinaryAccessible).
class CListBinary : public CListCtrlEx {
    Q_OBJECT
public:
    static constexpr int kCapacity = 512;
    static constexpr int kBytesPerRow = 16;
    static constexpr QColor kCursorFocused{41, 153, 255};
    static constexpr QColor kCursorUnfocused{192, 192, 192};
    static constexpr QColor kBeyondValid{233, 232, 226};
    static constexpr QColor kRangeFrame{0, 120, 215};

    explicit CListBinary(QWidget* parent = nullptr);

    void InitLayout(int layout, const QString& title);
    void SetRowCount(int rows) { m_nRowCount = rows; }
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    void SetDisplayFormat(int format) { m_nDisplayFormat = format; }
    void SetCellBkColor(const QColor& colour) { m_titleBackground = colour; }
    void SetMarkedRange(int first, int last);
    void SetValidCount(uint16_t count);
    void FitColumnsToWidth();
    void SetColumnFraction(int column, double fraction);
    // The bytes held, copied to out (at least kCapacity bytes); answers their count.
    uint16_t GetData(uint8_t* out) const;
    int GetCurCell() const { return m_nCursor; }
    void SetCurCell(int index);

    virtual QString GetCellText(int row, int column);
    // The cursor cell; the bytes past the valid ones and the marked range in words.
    std::pair<int, int> ReaderCurrentCell() const override;
    QString StateWordOf(const QColor& colour, ColourUse use) const override;
    // Keeps and shows at most kCapacity bytes; the valid count, when 0, becomes the count kept.
    virtual void SetData(const uint8_t* bytes, int length);
    virtual bool OnHexKey(int key);
    virtual bool OnClearKey(int key);

protected:
    // The columns keep their shares of a list that follows its window.
    void resizeEvent(QResizeEvent* event) override;
    // The colour of a cell's text; standard is the colour the list would use.
    virtual QColor CellTextColour(int /*row*/, int /*column*/, const QColor& standard) { return standard; }

    void DrawItem(const ListDrawItem& item) override;
    void OnClick(int row, int column) override;
    bool OnKeyDown(int key) override;
    void focusInEvent(QFocusEvent* event) override;

    void StorePendingDigit();
    // The byte in the list's display format.
    QString FormatByte(uint8_t byte) const;
    static int HexDigitOf(int key);

    // Makes the change and, while a reader listens, tells it the cursor's new place and each byte
    // whose text or state the change altered.
    void ChangeTold(const std::function<void()>& change);

    std::array<uint8_t, kCapacity> m_data{};
    uint16_t m_wLength = 0;
    int m_nCursor = -1;
    QString m_pending;
    uint16_t m_wValidCount = 0;
    bool m_bReadOnly = false;

private:
    // What a reader is told of one byte: its text, and the states drawn over it.
    struct ByteReading {
        QString text;
        bool valid = true;
        bool marked = false;
        bool operator==(const ByteReading&) const = default;
    };
    using ByteReadings = std::array<ByteReading, kCapacity>;

    bool MoveCursor(int key);
    void TellChanges(int cursorBefore, const ByteReadings& before);
    ByteReadings ReadBytes();
    void DrawRangeBars(QPainter& painter, const QRect& cell, int index) const;

    QString m_title;
    int m_nMarkFirst = -1;
    int m_nMarkLast = -1;
    int m_nRowCount = 16;
    QColor m_titleBackground = Qt::white;
    int m_nDisplayFormat = 1;
};
