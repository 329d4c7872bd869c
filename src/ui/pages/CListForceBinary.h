#pragma once

#include <QColor>
#include <array>
#include <cstdint>

#include "ui/framework/lists/CListBinary.h"

// The bytes of one IO-Link port in a side's force block: typed bytes are forced (their own mask
// 0xFF), Backspace or "." releases one. The list shows the port's bytes from its offset in the
// side's block; with the device copy as reference it also shows, in grey, what the station has
// forced where the edit copy has not. References are copies, so nothing points into the hub
// after the refresh that handed them over.
class CListForceBinary : public CListBinary {
public:
    static constexpr int kMaxSideBytes = 256;
    static constexpr QColor kDeviceForcedText{192, 192, 192};

    explicit CListForceBinary(QWidget* parent = nullptr) : CListBinary(parent) {}

    QString GetCellText(int row, int column) override;
    // Takes the port's bytes from a whole half of the side's block of length bytes.
    void SetData(const uint8_t* bytes, int length) override;
    bool OnHexKey(int key) override;
    bool OnClearKey(int key) override;

    // Copies the port's bytes out and gives the port offset; answers their count.
    uint16_t GetData(uint8_t* out, uint16_t* portOffset) const;
    // Copies the port's own masks out; answers their count.
    uint16_t GetMasks(uint8_t* out) const;
    void SetPortRange(uint16_t length, uint16_t offset);
    // The device copy's halves of the side (masks may be null), each of heldLength bytes.
    void SetReference(const uint8_t* values, const uint8_t* masks, uint16_t heldLength);
    void SetShowMasks(bool show) { m_bShowMasks = show; }
    // Frames the byte and names the frame for a reader: what the byte framed is.
    void FrameByte(int index, const QString& words);
    // The port's own masks from a whole mask half of heldLength bytes; shows them.
    void LoadMasks(const uint8_t* masks, uint16_t heldLength);

    uint16_t PortLength() const { return m_wPortLength; }
    uint16_t PortOffset() const { return m_wPortOffset; }
    uint8_t OwnMask(int index) const { return m_ownMasks[static_cast<size_t>(index)]; }

protected:
    QColor CellTextColour(int row, int column, const QColor& standard) override;
    // The grey of a byte the station has forced, and the frame's words.
    QString StateWordOf(const QColor& colour, ColourUse use) const override;

private:
    // The byte index of a data cell; -1 for a label cell or one past the port's bytes.
    int ByteIndex(int row, int column) const;
    bool ShowsDeviceForcing(int index) const;

    std::array<uint8_t, kMaxSideBytes> m_ownMasks{};
    std::array<uint8_t, kMaxSideBytes> m_referenceValues{};
    std::array<uint8_t, kMaxSideBytes> m_referenceMasks{};
    bool m_bHasReferenceMasks = false;
    bool m_bShowMasks = false;
    QString m_frameWords;
    uint16_t m_wPortOffset = 0;
    uint16_t m_wPortLength = 0;
    uint16_t m_wHeldLength = 0;
};
