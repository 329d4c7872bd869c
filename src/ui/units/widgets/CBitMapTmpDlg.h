#pragma once

#include <QColor>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/DataBlock.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/units/LedSpot.h"
#include "ui/units/LedState.h"

class QPainter;

// The base of the pages that show units as pictures. It draws a unit's icon and the LEDs on its
// picture: positions from the unit's display object, each LED's state from the object's rule or,
// where it has none, from the page rules here, which read the unit's process data, force block
// and settings through the hub. Blinking states follow the blink phase, which the pages advance
// on every refresh.
class CBitMapTmpDlg : public CDlgTmpTab {
public:
    static constexpr int kIconSize = 32;

    CBitMapTmpDlg(int templateId, CTmplDlg* parent);

    uint8_t BlinkPhase() const { return m_byBlinkPhase; }
    // The next phase, 7 wrapping to 0; the pages call it once per refresh.
    void AdvanceBlinkPhase() { m_byBlinkPhase = static_cast<uint8_t>((m_byBlinkPhase + 1) % 8); }

    // The unit's icon as a 32 x 32 square at the rectangle's top-left; a null painter draws
    // nothing.
    void DrawUnitIcon(QPainter* painter, const QRect& rect, uint32_t unitCode);
    // Every LED of the unit's layout onto its picture, which fills the picture rectangle's size
    // from the painter's origin. Dark LEDs keep the painter's brush; the pages hand over a white
    // one. Given the part of the device being painted, the LEDs wholly outside it are left out.
    void DrawUnitLeds(QPainter& painter, const QRect& picture, uint32_t unitCode, uint8_t unitNumber,
                      const std::optional<QRegion>& exposed = std::nullopt);
    // What DrawUnitLeds would paint now, LED by LED: each fill's colour, 0 for a dark LED. Pages
    // compare it between refreshes to leave out redraws that would change nothing.
    void AppendLedFills(std::vector<QRgb>& fills, uint32_t unitCode, uint8_t unitNumber);

    // The unit's lit point LEDs in words, as the lists tell points: the points of each colour after
    // its word ("On: 0 1; Error: 3"); empty while none is lit.
    QString LitLedWords(uint32_t unitCode, uint8_t unitNumber);

    LedState GetSpotLedState(int index, int ledId, uint32_t unitCode, uint8_t unitNumber);
    bool IsDigitalPointOn(int index, uint32_t unitCode, uint8_t unitNumber);

private:
    // What the LEDs of one unit read from the hub, read once for all of them. The process data
    // and status words point into the station model: a set lives no longer than the drawing it
    // was read for.
    struct UnitLedReads {
        uint16_t statusWord = 0;
        const uint16_t* channelWords = nullptr;
        uint8_t channelBytes = 0;
        std::optional<uint8_t> stationDiagnosis;  // a terminal's only
        int inputPoints = 0;                      // a digital or analog unit's, its channels
        DataBlock inputs;
        DataBlock outputs;
        DataBlock inputForce;
        DataBlock outputForce;
    };

    UnitLedReads ReadUnitLeds(uint32_t unitCode, uint8_t unitNumber);
    std::optional<QColor> SpotFill(const LedSpot& spot, uint32_t unitCode, uint8_t unitNumber,
                                   const UnitLedReads& reads);
    LedState GetSpotLedState(int index, int ledId, uint32_t unitCode, uint8_t unitNumber, const UnitLedReads& reads);
    // The rule of the unit's display object, asked with the unit's status words.
    LedState GetDisplayLedState(int index, int ledId, uint32_t unitCode, const UnitLedReads& reads);
    LedState GetTerminalLedState(int ledId, uint32_t unitCode, const UnitLedReads& reads);
    static bool IsDigitalPointOn(int index, uint32_t unitCode, const UnitLedReads& reads);
    LedState GetAnalogChannelLedState(int index, uint8_t unitNumber, const UnitLedReads& reads);
    LedState GetIolinkPortLedState(int index, int ledId, uint8_t unitNumber, const UnitLedReads& reads);
    bool IsAnyUnitForced();
    // The channel's byte of an analog setting: the item's last byte minus the channel; 0 when
    // the item has no such byte.
    uint8_t ReadChannelSettingByte(uint8_t unitNumber, int settingNo, int channel);
    uint16_t ReadPortMode(uint8_t unitNumber, int port);

    uint8_t m_byBlinkPhase = 0;
    // The layout and force blocks of the unit being read, kept for their capacity.
    std::vector<LedSpot> m_spots;
    std::vector<uint8_t> m_inputForce;
    std::vector<uint8_t> m_outputForce;
};
