/*
 * Paints one unit picture into an image of the design's size. Paint first draws the body, either a
 * valve manifold or a housing with the parts of its role, then the texts, and the LED windows
 * last. The drawing methods give positions in picture units, which At turns into pixels, so one
 * set of coordinates serves each image size. They share one painter and leave their pen and brush
 * set in it, so a method must set what it needs or rely knowingly on what the call before it left.
 */
#include "ui/units/widgets/UnitPicturePainter.h"

#include <QFont>
#include <QPainterPath>
#include <vector>

#include "ui/units/CUIDataCnv.h"
#include "ui/units/widgets/LedRect.h"
#include "ui/units/widgets/UnitPictures.h"

namespace {

using Role = UnitPictureDesign::Role;

const QColor kHousing(208, 213, 218);
const QColor kHousingEdge(92, 98, 106);
const QColor kMetal(168, 172, 178);
const QColor kSocket(38, 40, 44);
const QColor kTerminalBand(28, 84, 150);
const QColor kDigitalBand(30, 120, 80);
const QColor kAnalogBand(196, 110, 20);
const QColor kIolinkBand(104, 60, 150);
const QColor kValveBand(80, 88, 98);
const QColor kValveBody(150, 156, 164);
const QColor kSolenoid(44, 48, 54);

// The LED window is this many pixels wider than the LED on every side.
constexpr int kWindowMargin = 2;

// The default covers the five digital roles, which share one colour. A newly added role would also
// get it unless it has a case here.
QColor BandOf(Role role) {
    switch (role) {
        case Role::Terminal:
            return kTerminalBand;
        case Role::Analog:
            return kAnalogBand;
        case Role::IolinkMaster:
            return kIolinkBand;
        case Role::ValveInterface:
            return kValveBand;
        default:
            return kDigitalBand;
    }
}

}  // namespace

// The design and the displays are kept by reference, so both must outlive the painter.
UnitPicturePainter::UnitPicturePainter(const UnitPictureDesign& design, const CUIDataCnv& displays)
    : m_design(design), m_displays(displays), m_image(design.size, QImage::Format_RGB32) {}

double UnitPicturePainter::UnitX() const {
    // A picture 98 pixels wide gives 98 / 46 = 2.13 pixels a unit, or 98 / 45 = 2.18 for a valve
    // interface.
    const double units = m_design.role == Role::ValveInterface ? 45.0 : 46.0;
    return m_image.width() / units;
}

double UnitPicturePainter::UnitY() const {
    return m_image.height() / kPictureHeightUnits;
}

QPointF UnitPicturePainter::At(double x, double y) const {
    return QPointF(x * UnitX(), y * UnitY());
}

QImage UnitPicturePainter::Paint() {
    // A new QImage has undefined pixels, and the housing's rounded corners leave some of them
    // uncovered.
    m_image.fill(Qt::white);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing);
    if (m_design.role == Role::ValveInterface) {
        DrawValveManifold();
    } else {
        DrawHousing(BandOf(m_design.role));
        switch (m_design.role) {
            case Role::Terminal:
                DrawTerminal();
                break;
            case Role::DigitalM8:
                DrawDigitalM8();
                break;
            case Role::DigitalM12:
                DrawDigitalM12();
                break;
            case Role::DigitalInOut:
                DrawDigitalInOut();
                break;
            case Role::DigitalM12Sixteen:
                DrawSixteenPorts(kMetal);
                break;
            case Role::DigitalTerminalBlock:
                DrawTerminalBlock();
                break;
            case Role::Analog:
                DrawAnalog();
                break;
            case Role::IolinkMaster:
                DrawSixteenPorts(kIolinkBand.lighter(150));
                break;
            case Role::ValveInterface:
                break;
        }
    }
    // The texts go over the band the body has drawn, and the windows go last so that no connector
    // or text covers them.
    DrawTexts();
    DrawLedWindows();
    // Painting must be finished before the image is handed out.
    m_painter.end();
    return m_image;
}

void UnitPicturePainter::DrawHousing(const QColor& band) {
    // Half a pixel in from each edge, the one-pixel outline falls wholly inside the image instead
    // of being cut in half.
    const QRectF body(0.5, 0.5, m_image.width() - 1.0, m_image.height() - 1.0);
    const double radius = m_image.width() * 0.06;
    m_painter.setPen(QPen(kHousingEdge, 1));
    m_painter.setBrush(kHousing);
    m_painter.drawRoundedRect(body, radius, radius);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(band);
    m_painter.drawRect(QRectF(At(1.0, 2.0), At(45.0, 7.0)));
}

void UnitPicturePainter::DrawTexts() {
    QFont font(QStringLiteral("Noto Sans"));
    // The size follows the height but stays at least 7 pixels: at 212 high, 2.02 * 3.2 gives 6 and
    // is raised to 7; at 639 high it is 19.
    font.setPixelSize(std::max(7, static_cast<int>(UnitY() * 3.2)));
    font.setBold(true);
    m_painter.setFont(font);
    const bool valve = m_design.role == Role::ValveInterface;
    // On a valve interface the texts keep to the interface block, which ends at 16, clear of the
    // valve stations.
    const double right = valve ? 16.0 : 45.0;
    m_painter.setPen(Qt::white);
    m_painter.drawText(QRectF(At(1.0, 2.0), At(right, 7.0)), Qt::AlignCenter, m_design.title);
    m_painter.setPen(kHousingEdge.darker(150));
    m_painter.drawText(QRectF(At(1.0, 97.0), At(right, 103.0)), Qt::AlignCenter, m_design.variant);
}

void UnitPicturePainter::DrawConnector(double x, double y, double radius, const QColor& ring) {
    const QPointF centre = At(x, y);
    // The radius is scaled by the width alone in both directions. A unit is not equally long
    // across and down (4.29 and 6.09 pixels at 193 x 639), so scaling each by its own would give
    // an ellipse.
    const double rx = radius * UnitX();
    m_painter.setPen(QPen(kHousingEdge, 1));
    m_painter.setBrush(ring);
    m_painter.drawEllipse(centre, rx, rx);
    m_painter.setBrush(kSocket);
    m_painter.drawEllipse(centre, rx * 0.55, rx * 0.55);
    m_painter.setBrush(kMetal.lighter(120));
    for (const QPointF pin : {QPointF(-0.2, -0.2), QPointF(0.2, -0.2), QPointF(-0.2, 0.2), QPointF(0.2, 0.2)})
        m_painter.drawEllipse(centre + pin * rx, rx * 0.08, rx * 0.08);
}

void UnitPicturePainter::DrawConnectorRow(double y, double radius, const QColor& ring) {
    for (const double x : {8.0, 18.3, 28.6, 38.0}) DrawConnector(x, y, radius, ring);
}

void UnitPicturePainter::DrawTerminal() {
    // Fieldbus ports: RJ45 sockets with their latch notch.
    for (int port = 0; port < m_design.fieldbusPorts; ++port) {
        // Ports start at 34 and 54, and the second ends at 69. A third would reach from 74 to 89,
        // over the switches and the power connector.
        const double top = 34.0 + port * 20.0;
        m_painter.setPen(QPen(kHousingEdge, 1));
        m_painter.setBrush(kMetal);
        m_painter.drawRect(QRectF(At(9.0, top), At(37.0, top + 15.0)));
        m_painter.setBrush(kSocket);
        m_painter.drawRect(QRectF(At(12.0, top + 2.5), At(34.0, top + 12.5)));
        m_painter.drawRect(QRectF(At(19.0, top + 12.5), At(27.0, top + 14.0)));
    }
    // Address switches and the power connector.
    m_painter.setBrush(Qt::white);
    // The outline and the slot use the pen set in the port loop, since DrawHousing leaves none.
    // This relies on at least one port, which every terminal in the table has.
    for (const double x : {14.0, 32.0}) {
        m_painter.drawEllipse(At(x, 79.0), 4.0 * UnitX(), 4.0 * UnitX());
        m_painter.drawLine(At(x, 76.5), At(x, 81.5));
    }
    DrawConnector(23.0, 90.0, 6.0, kMetal);
}

void UnitPicturePainter::DrawDigitalM8() {
    for (const double y : {12.0, 33.3, 54.6, 75.9}) {
        DrawConnector(17.0, y + 9.0, 3.6, kMetal);
        DrawConnector(37.5, y + 9.0, 3.6, kMetal);
    }
}

void UnitPicturePainter::DrawDigitalM12() {
    for (const double y : {60.0, 82.0}) {
        DrawConnector(13.0, y, 8.0, kMetal);
        DrawConnector(33.0, y, 8.0, kMetal);
    }
}

void UnitPicturePainter::DrawDigitalInOut() {
    // The input connectors above, the output connectors below in the band's colour.
    for (const double x : {13.0, 33.0}) {
        DrawConnector(x, 60.0, 8.0, kMetal);
        DrawConnector(x, 82.0, 8.0, kDigitalBand.lighter(170));
    }
}

// Draws eight connectors, two rows of four, with a dividing line between the rows; the ring colour
// tells the IO-Link master from the digital units.
void UnitPicturePainter::DrawSixteenPorts(const QColor& ring) {
    DrawConnectorRow(40.0, 4.2, ring);
    DrawConnectorRow(91.5, 4.2, ring);
    m_painter.setPen(QPen(kHousingEdge, 1));
    m_painter.drawLine(At(3.0, 52.0), At(43.0, 52.0));
}

void UnitPicturePainter::DrawTerminalBlock() {
    m_painter.setPen(QPen(kHousingEdge, 1));
    for (const double left : {7.0, 24.0}) {
        m_painter.setBrush(kSocket.lighter(260));
        m_painter.drawRect(QRectF(At(left, 17.0), At(left + 15.0, 91.0)));
        m_painter.setBrush(kMetal);
        // y runs from 19 to 87 in steps of 4, which makes 18 rows of two contacts in each block.
        for (double y = 19.0; y < 90.0; y += 4.0) {
            m_painter.drawEllipse(At(left + 4.0, y), 1.3 * UnitX(), 1.3 * UnitX());
            m_painter.drawEllipse(At(left + 11.0, y), 1.3 * UnitX(), 1.3 * UnitX());
        }
    }
}

void UnitPicturePainter::DrawAnalog() {
    // One connector per channel, in rows of two below the channel LEDs, then the terminal cover.
    const bool fourChannels = m_design.analogChannels == 4;
    // Any channel count other than 4 gets the single row of two larger connectors. With two rows
    // the radius drops to 7, which keeps them apart and clear of the cover at 80.
    const double radius = fourChannels ? 7.0 : 8.0;
    const std::vector<double> rows =
        fourChannels ? std::vector<double>{47.0, 68.0} : std::vector<double>{40.0};
    for (const double y : rows) {
        DrawConnector(13.0, y, radius, kMetal);
        DrawConnector(33.0, y, radius, kMetal);
    }
    m_painter.setPen(QPen(kHousingEdge, 1));
    m_painter.setBrush(kHousing.darker(110));
    m_painter.drawRect(fourChannels ? QRectF(At(6.0, 80.0), At(40.0, 93.0))
                                    : QRectF(At(6.0, 58.0), At(40.0, 90.0)));
}

void UnitPicturePainter::DrawValveManifold() {
    // The interface block on the left, the valve stations to its right.
    m_painter.setPen(QPen(kHousingEdge, 1));
    m_painter.setBrush(kHousing);
    m_painter.drawRect(QRectF(At(0.3, 1.0), At(16.0, 104.0)));
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(kValveBand);
    m_painter.drawRect(QRectF(At(0.8, 2.0), At(15.5, 7.0)));
    DrawConnector(8.0, 40.0, 5.5, kMetal);
    DrawConnector(8.0, 60.0, 5.5, kMetal);
    const double left = 16.5;
    // The stations share the span from 16.5 to 44.7: six are 4.7 units wide each, eight 3.525.
    // Each body fills 0.9 of its share, leaving a gap before the next.
    const double width = (44.7 - left) / m_design.valveStations;
    for (int station = 0; station < m_design.valveStations; ++station) {
        const double x = left + station * width;
        m_painter.setPen(QPen(kHousingEdge, 1));
        m_painter.setBrush(kValveBody);
        m_painter.drawRect(QRectF(At(x, 8.0), At(x + width * 0.9, 100.0)));
        m_painter.setBrush(kSolenoid);
        m_painter.drawRect(QRectF(At(x + width * 0.1, 10.0), At(x + width * 0.8, 24.0)));
        m_painter.setBrush(kMetal.lighter(115));
        // 0.45 is the middle of a body 0.9 wide. As in DrawConnector, both radii use the width
        // scale to keep the circle round.
        m_painter.drawEllipse(At(x + width * 0.45, 60.0), width * 0.25 * UnitX(), width * 0.25 * UnitX());
    }
    m_painter.setBrush(kMetal);
    m_painter.drawRect(QRectF(At(16.0, 100.0), At(44.8, 104.0)));
}

void UnitPicturePainter::DrawLedWindows() {
    // Without smoothing the windows get hard edges in one flat colour. Nothing is drawn after
    // them, so it is not switched back on.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(kLedWindowColour);
    std::vector<LedSpot> spots;
    for (const uint32_t code : m_design.layoutCodes) {
        m_displays.GetLedLayout(code, spots);
        // The LED's place is worked out for this image's size, then widened on all sides: an LED
        // of 6 x 6 pixels gets a window of 10 x 10.
        for (const LedSpot& spot : spots)
            m_painter.drawRect(LedRect(m_image.size(), code, spot)
                                   .adjusted(-kWindowMargin, -kWindowMargin, kWindowMargin, kWindowMargin));
    }
}
