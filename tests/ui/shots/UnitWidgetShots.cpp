/*
 * Captures the unit pictures with their LEDs, the unit icons and the dialog for forcing a value.
 * For a unit picture, a unit word is derived from the catalogue code, a station with mixed states
 * is delivered to a fake hub, and the page draws the LEDs onto the picture in two blink phases,
 * which end up side by side on one enlarged sheet. The icons share one sheet as well, and both
 * kinds of sheet are captured through a label. The dialog is captured twice while it runs modally.
 * The samples are registered by a constructor, since their number depends on the list of designs.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "data/DataBlock.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/CShotRegistry.h"
#include "ui/kit/WaitUntil.h"
#include "ui/units/UnitIoSizeTable.h"
#include "ui/units/widgets/AForceTransDlg.h"
#include "ui/units/widgets/CBitMapTmpDlg.h"
#include "ui/units/widgets/UnitPictureDesign.h"
#include "ui/units/widgets/UnitPictures.h"
#include "ui/units/widgets/WidgetsTestSupport.h"

namespace {

constexpr int kScale = 3;

// Shows the sheet at its size and hands it to capture.
void CaptureSheet(const QPixmap& sheet, const ShotSample::Capture& capture) {
    QLabel label;
    label.setPixmap(sheet);
    label.resize(sheet.size());
    label.show();
    capture(label);
    label.hide();
}

// The unit word of a catalogue code with its byte counts.
uint32_t UnitWordOf(uint32_t code) {
    const UnitIoSizeEntry size = UnitIoSizeTable(code);
    uint32_t inputs = 0;
    uint32_t outputs = 0;
    // The family is the top three bits of the code: 0x52080800 >> 29 is 2.
    switch (code >> 29) {
        case UnitIdWord::kFamilyDigital:
        case UnitIdWord::kFamilyValveIF:
            // Rounds the points up to whole bytes: 4 points give (4 + 7) / 8 = 1 and 9 points give
            // 2.
            inputs = (size.inputPoints + 7u) / 8u;
            outputs = (size.outputPoints + 7u) / 8u;
            break;
        case UnitIdWord::kFamilyAnalog:
            // Each analog point takes two bytes, so 4 inputs give 8.
            inputs = size.inputPoints * 2u;
            outputs = size.outputPoints * 2u;
            break;
        case UnitIdWord::kFamilyIolinkMaster:
            inputs = 6;
            outputs = 2;
            break;
        default:
            break;
    }
    // The input count goes to bits 8 to 15 and the output count to bits 0 to 7: 8 input bytes
    // without outputs add 0x0800. Each count has to stay below 256 to keep within its field.
    return code | inputs << 8 | outputs;
}

// A station of a terminal and the unit, with LEDs lit, blinking and dark: mixed process bits, a
// forced point, status bits on some points, analog channels on and off, IO-Link ports in every
// mode.
void LoadMixedStation(CFakeHub& hub, uint32_t word) {
    // The terminal takes position 0 and the unit position 1, which the later lines address.
    hub.Deliver(UnitOrderLine({0x07000000, word}));
    hub.Deliver("CMD=1000,DATA=00");
    uint16_t inputs = 0;
    uint16_t outputs = 0;
    GetUnitIoSize(UnitIdWord(word), inputs, outputs);
    // Both patterns have four of their eight bits set, so every byte shows lit and dark points.
    hub.Deliver("CMD=6000,DATA=" + HexBytes(std::vector<uint8_t>(outputs, 0x5A)) +
                ",DATA2=" + HexBytes(std::vector<uint8_t>(inputs, 0xC3)));
    // Without input bytes the index inputs - 1 would lie outside the block. The block has two
    // halves of that length: with 2 input bytes it has 4 bytes, byte 1 becomes 0x02 and ends DATA,
    // and byte 3 becomes 0x03 and ends DATA2.
    if (inputs > 0) {
        std::vector<uint8_t> block(2u * inputs, 0);
        block[inputs - 1] = 0x02;
        block[2u * inputs - 1] = 0x03;
        hub.Deliver("CMD=5021,UNIT=01,DATA=" + HexBytes({block.begin(), block.begin() + inputs}) +
                    ",DATA2=" + HexBytes({block.begin() + inputs, block.end()}));
    }
    SettingsBytes settings;
    settings.fill(1);
    for (int port = 0; port < 8; ++port) {
        // The ports lie 31 bytes apart: port 0 uses bytes 32 and 33, port 7 bytes 249 and 250. The
        // second byte of each gets the port number, so the eight ports all differ.
        settings[32 + 31 * port] = 0;
        settings[32 + 31 * port + 1] = static_cast<uint8_t>(port);
    }
    settings[178] = 0;
    hub.Deliver(SettingsLine(1, settings));
    const int channels = GetChannelCount(UnitIdWord(word));
    std::string words;
    // Joins one word for each channel with semicolons, for at most 64 channels: four channels give
    // "0000;0000;2000;8000".
    for (int channel = 0; channel < channels && channel < 64; ++channel) {
        const char* status = channel == 2 ? "2000" : channel == 3 ? "8000" : channel == 5 ? "4000" : "0000";
        words.append(channel == 0 ? "" : ";").append(status);
    }
    if (!words.empty()) hub.Deliver("CMD=1020,UNIT=01,CH=00,DATA=" + words);
}

// Advances the page's blinking until it reaches the wanted phase, which therefore has to be one
// that the page's cycle contains; nothing else ends the loop.
QImage PictureWithLeds(CTestBitmapPage& page, int pictureId, uint32_t code, uint8_t phase) {
    // Drawing on this copy leaves the provider's picture without LEDs, so the next phase starts
    // from a clean one.
    QImage picture = CPictureProvider::Instance().Picture(pictureId);
    while (page.BlinkPhase() != phase) page.AdvanceBlinkPhase();
    QPainter painter(&picture);
    painter.setBrush(Qt::white);
    page.DrawUnitLeds(painter, picture.rect(), code, 1);
    return picture;
}

void ShowPicture(const UnitPictureDesign& design, const ShotSample::Capture& capture) {
    // The first layout code stands for the whole design, so the list must not be empty.
    const uint32_t code = design.layoutCodes.front();
    CFakeHub hub;
    LoadMixedStation(hub, UnitWordOf(code));
    CTestBitmapPage page(&hub);
    const QImage dark = PictureWithLeds(page, design.pictureId, code, 0);
    const QImage lit = PictureWithLeds(page, design.pictureId, code, 5);
    // Two pictures with three gaps of 10 across and two gaps down, all enlarged. A picture of 40 x
    // 100 gives (80 + 30) * 3 = 330 by (100 + 20) * 3 = 360, and the second one starts at (40 +
    // 20) * 3 = 180.
    QPixmap sheet(kScale * (dark.width() * 2 + 30), kScale * (dark.height() + 20));
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(kScale * 10, kScale * 10, kScale * dark.width(), kScale * dark.height()), dark);
    painter.drawImage(
        QRect(kScale * (dark.width() + 20), kScale * 10, kScale * lit.width(), kScale * lit.height()), lit);
    painter.end();
    CaptureSheet(sheet, capture);
}

void ShowIconSheet(const ShotSample::Capture& capture) {
    const std::vector<int> ids = UnitIconIds();
    // Each icon takes 32 pixels and a gap of 16, with one more gap at the end: three icons give a
    // width of 160.
    QPixmap sheet(static_cast<int>(ids.size()) * 48 + 16, 64);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t at = 0; at < ids.size(); ++at) {
        const QRect square(16 + static_cast<int>(at) * 48, 8, 32, 32);
        CDlgTmpTab::DrawBitmapStretched(painter, square, ids[at]);
        // The text box reaches 8 pixels past the icon on both sides, which centres the number
        // below it.
        painter.drawText(QRect(square.left() - 8, 44, 48, 16), Qt::AlignCenter, QString::number(ids[at]));
    }
    painter.end();
    CaptureSheet(sheet, capture);
}

void ShowForceDialog(const ShotSample::Capture& capture) {
    CFakeHub hub;
    hub.Deliver(UnitOrderLine({0x07000000, 0x52080800}));
    // Every channel in format 0 on DC 4-20 mA.
    SettingsBytes settings{};
    // Fills bytes 40 to 43, one for each of the four channels; the end position is not included.
    // All other bytes stay 0.
    std::fill(settings.begin() + 40, settings.begin() + 44, 11);
    hub.Deliver(SettingsLine(1, settings));
    DataBlock device(nullptr, 3000, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
    // The dialog works on the settings as the hub returns them, so the settings line has to be
    // delivered before this.
    hub.GetUnitData(1, &device);
    CPlainDialog owner;
    owner.CreateWindow();
    owner.Window()->resize(400, 200);
    owner.Window()->show();
    AForceTransDlg dialog(&owner);
    dialog.SetUnitSettings(device.pData, device.wLength, &hub, 1, 0, 4);
    // Queued before RunModal, which returns only after the dialog has closed. The close at the end
    // of the lambda brings that about, and the locals captured by reference are still alive until
    // then.
    QTimer::singleShot(0, [&] {
        if (!WaitUntilExposed(dialog.Window())) std::fprintf(stderr, "force dialog not exposed\n");
        dialog.ValueEdit()->setText(QStringLiteral("12.5"));
        capture(*dialog.Window());
        dialog.ModeCombo()->setCurrentIndex(1);
        capture(*dialog.Window());
        dialog.Window()->close();
    });
    owner.RunModal(dialog);
    owner.Window()->hide();
}

struct UnitWidgetShots {
    UnitWidgetShots() {
        RegisterUnitPictures();
        // Each sample keeps a reference to its design, so the list has to exist until the samples
        // have run.
        for (const UnitPictureDesign& design : UnitPictureDesigns()) {
            CShotRegistry::Instance().Add(
                {"unit_picture_" + std::to_string(design.pictureId),
                 [&design](CFakeHub&, const ShotSample::Capture& capture) { ShowPicture(design, capture); }});
        }
        CShotRegistry::Instance().Add(
            {"unit_icons", [](CFakeHub&, const ShotSample::Capture& capture) { ShowIconSheet(capture); }});
        CShotRegistry::Instance().Add(
            {"force_value_dialog",
             [](CFakeHub&, const ShotSample::Capture& capture) { ShowForceDialog(capture); }});
    }
};

const UnitWidgetShots kUnitWidgetShots;

}  // namespace
