#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

// The channel-selection dialog's list: one heading and one row of numbered cells, one per
// channel, eight per bit byte, in the layout of the owner-drawn lists' bit rows (one line of 8
// or 16 cells, or two lines of 16). A cell is drawn as a state box: filled green when its
// channel is selected, light blue while the pointer is over it. The cells' hit areas are
// recorded while the row is painted. A click on a cell, or Space on the cell the keyboard cursor
// is on (the arrow keys, Home and End move it; a focus frame shows it), reports that channel to
// onToggle.
class CSelectCHList : public QWidget {
public:
    static constexpr int kMaxBitBytes = 4;
    static constexpr int kRowHeight = 90;
    static constexpr uint8_t kNoChannel = 255;

    struct HitArea {
        QRect rect;
        int channel;
    };

    explicit CSelectCHList(QWidget* parent);

    // The bit bytes become ceil(count / 8), at most four.
    void SetChannelCount(int count);
    // Stores the mask in the bit bytes, most significant byte first, and repaints.
    void SetMask(uint32_t mask);
    void SetHoverChannel(uint8_t channel);
    uint8_t GetHoverChannel() const { return m_byHoverChannel; }
    void SetHeading(const QString& heading);

    const std::vector<HitArea>& HitAreas() const { return m_hitAreas; }
    int BitByteCount() const { return m_nBitBytes; }
    const std::array<uint8_t, kMaxBitBytes>& BitBytes() const { return m_bitBytes; }
    // The rectangle of the row under the heading.
    QRect RowRect() const;
    int CellCount() const { return m_nBitBytes * 8; }
    int CursorChannel() const { return m_nCursorChannel; }
    bool IsChannelSet(int channel) const;
    const QString& Heading() const { return m_strHeading; }

    // Ticks or unticks a channel as a click on its cell does.
    void Toggle(int channel);

    std::function<void(int channel)> onToggle;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int HeadingHeight() const;
    void DrawHeading(QPainter& painter);
    void DrawItem(QPainter& painter, const QRect& label);
    void DrawBitCell(QPainter& painter, const QRect& cell, int channel);
    int ChannelAt(const QPoint& point) const;
    void MoveCursor(int channel);

    int m_nBitBytes = kMaxBitBytes;
    std::vector<HitArea> m_hitAreas;
    std::array<uint8_t, kMaxBitBytes> m_bitBytes{};
    uint8_t m_byHoverChannel = kNoChannel;
    int m_nCursorChannel = 0;
    QString m_strHeading;
};
