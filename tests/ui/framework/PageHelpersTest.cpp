/*
 * Runs the page helpers against a fixture station held by a fake hub, and checks both what they
 * return and which hub calls they make. Small adapters turn output buffers and in-out lengths into
 * one line of text, so a single table can hold each result beside its call list. Those cases share
 * one hub and one page, so the edited byte is planted before the loop and the call record is
 * cleared before each case. The other tests cover the file chooser, the program folder and picture
 * drawing, including the bytes and pixels that must stay unchanged.
 */
#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <functional>

#include "data/DataBlock.h"
#include "ui/framework/BytesToHexString.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CSamplePage.h"
#include "ui/kit/GuiTest.h"

namespace {

// Units of the "basic" fixture.
constexpr uint8_t kTerminal = 0;
constexpr uint8_t kDigitalIn = 1;
constexpr uint8_t kDigitalOut = 2;
constexpr uint8_t kAnalogIn = 3;
constexpr uint8_t kIolinkMaster = 5;

// A length of 0 gives an empty string, which is why a result with no bytes reads "0 " with a
// trailing space in the table.
std::string Hex(const uint8_t* bytes, int length) { return BytesToHexString(bytes, length).toStdString(); }

// Helpers with different signatures fit one table because run reduces each result to text; a bool
// becomes "1" or "0".
struct HelperCase {
    const char* name;
    std::function<std::string(CSamplePage&)> run;
    std::string expected;
    // The hub calls in the order they must be made. An extra, missing or reordered read fails the
    // case even when the returned text is right.
    std::vector<std::string> calls;
};

class PageHelpersTest : public GuiTest {
protected:
    // The station is loaded before the page is bound to the hub, and a failed load ends the setup
    // there. The unit set here is the one GetPortModeAndSizes works on, as that helper takes a
    // port but no unit.
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(hub.LoadStation("basic"));
        page.SetDataIF(&hub);
        page.SetUnit(0xD3000208, kIolinkMaster);
    }

    // Declared before page, so it is destroyed after it: the page is given a pointer to this hub.
    CFakeHub hub;
    CSamplePage page{"helpers", nullptr};
};

// Prints all 16 bytes of both buffers whatever length comes back, so a write past the capacity
// shows. With capacity 7 the eighth byte must still be EE, and the mask bit 04 that sits there in
// the whole block is cut off. For the unit past the station the length becomes 0 and both buffers
// keep their fill.
std::string ForceBlock(CSamplePage& page, uint16_t capacity, uint8_t unit, bool inputs) {
    uint8_t values[16];
    uint8_t masks[16];
    std::memset(values, 0xEE, sizeof(values));
    std::memset(masks, 0xEE, sizeof(masks));
    // The length goes in as the capacity and comes back as the number of bytes delivered.
    uint16_t length = capacity;
    page.ReadUnitForceBlock(values, masks, length, unit, true, inputs);
    return std::to_string(length) + " " + Hex(values, sizeof(values)) + " " + Hex(masks, sizeof(masks));
}

// Shows bytes beyond the reported length too. With capacity 16 and 14 output bytes, the last two
// are expected as 00 and not EE, so the space up to the capacity is cleared; with capacity 10,
// bytes 10 to 15 must keep their EE.
std::string CollectForce(CSamplePage& page, uint16_t inputCapacity, uint16_t outputCapacity) {
    uint8_t inValues[16], inMasks[16], outValues[16], outMasks[16];
    for (uint8_t* buffer : {inValues, inMasks, outValues, outMasks}) std::memset(buffer, 0xEE, 16);
    uint16_t inLength = inputCapacity;
    uint16_t outLength = outputCapacity;
    page.CollectForceData(inValues, inMasks, inLength, outValues, outMasks, outLength);
    // Eight input bytes are printed for a reported length of 7, which makes the cleared byte after
    // the data visible.
    return std::to_string(inLength) + " " + Hex(inValues, 8) + " " + Hex(inMasks, 8) + " | " +
           std::to_string(outLength) + " " + Hex(outValues, 16) + " " + Hex(outMasks, 16);
}

// Prints just the bytes the returned length covers. A capacity of 3 gives the first three bytes of
// the image and a length of 3, not an error.
std::string ProcessImage(CSamplePage& page, uint16_t capacity, bool input) {
    uint8_t buffer[32] = {};
    uint16_t length = capacity;
    page.ReadProcessImage(buffer, length, input);
    return std::to_string(length) + " " + Hex(buffer, length);
}

// Each unit takes four bytes, lowest byte first: 0x2B080100 appears as 0001082B. Six units make 24
// bytes. The cap counts bytes and not units, so a capacity of 6 ends in the middle of the second
// word.
std::string UnitIds(CSamplePage& page, int capacity) {
    uint8_t buffer[128] = {};
    int length = capacity;
    page.ReadUnitIdList(buffer, length);
    return std::to_string(length) + " " + Hex(buffer, length);
}

// The device flag picks the copy that is read: true asks the hub for s2, false for s3.
std::string SettingBytes(CSamplePage& page, uint16_t capacity, uint8_t unit, MemMapItem item, bool device) {
    uint8_t buffer[16] = {};
    uint16_t length = capacity;
    page.ReadUnitSettingBytes(buffer, length, unit, item, device);
    return std::to_string(length) + " " + Hex(buffer, length);
}

// A setting the map lacks yields length 0, yet the unit's settings are still read after the
// lookup, as the expected calls show.
std::string MemMapBytes(CSamplePage& page, uint8_t unit, int settingNo, bool device) {
    uint8_t buffer[16] = {};
    uint16_t length = sizeof(buffer);
    page.ReadMemMapItem(buffer, length, unit, settingNo, device);
    return std::to_string(length) + " " + Hex(buffer, length);
}

// The fills tell an untouched output from a written one: 0xEEEE prints as 61166 and 0xEE as 238,
// which is the text expected for a unit past the station.
std::string StatusWords(CSamplePage& page, uint8_t unit) {
    uint16_t unitWord = 0xEEEE;
    const uint16_t* channels = nullptr;
    uint8_t byteLength = 0xEE;
    page.GetUnitStatusWords(unit, &unitWord, &channels, &byteLength);
    std::string text = std::to_string(unitWord) + " " + std::to_string(byteLength);
    // byteLength counts bytes and a channel word has two, so 6 gives three words. The null check
    // must come first: after a failed read byteLength still holds its fill of 238 and there is no
    // array to index.
    for (int i = 0; channels != nullptr && i < byteLength / 2; ++i) text += ' ' + std::to_string(channels[i]);
    return text;
}

// Both sizes start as 0xEEEE, so the "2 0 0" expected in mode 2 proves that the helper writes the
// zeros itself. In that mode settings 57 and 58 are not looked up, while mode 1 needs them for its
// sizes.
std::string PortMode(CSamplePage& page, uint8_t port) {
    uint16_t inputSize = 0xEEEE;
    uint16_t outputSize = 0xEEEE;
    const uint16_t mode = page.GetPortModeAndSizes(port, inputSize, outputSize);
    return std::to_string(mode) + " " + std::to_string(inputSize) + " " + std::to_string(outputSize);
}

// Builds the calls CollectForceData must make: one station read, then k0 and k1 for each unit in
// turn. Units without bytes in a direction are read as well, unlike in HasForcedIo, and a capped
// output buffer does not shorten the list.
std::vector<std::string> DeviceForceReads(int units) {
    std::vector<std::string> calls = {"GetStationData(k8)"};
    for (int unit = 0; unit < units; ++unit) {
        calls.push_back("GetUnitData(" + std::to_string(unit) + ",k0,s2)");
        calls.push_back("GetUnitData(" + std::to_string(unit) + ",k1,s2)");
    }
    return calls;
}

TEST_F(PageHelpersTest, EveryHelperOverTheFixtureStation) {
    // The low two bytes of a unit word are its input and output byte counts: 0xD3000208 has 2 in
    // and 8 out. Over the six words of the id list that is 1+4+2 = 7 input and 2+4+8 = 14 output
    // bytes, the lengths CollectForceData reports. The last unit's outputs start at byte 6, so its
    // forced bit in mask byte 7 lands at 6+7 = 13.
    const HelperCase cases[] = {
        {"HasForcedIo input-only unit",
         [](CSamplePage& p) { return std::to_string(p.HasForcedIo(kDigitalIn, 0x2B080100)); }, "1",
         {"GetUnitData(1,k0,s2)"}},
        {"HasForcedIo output-only unit",
         [](CSamplePage& p) { return std::to_string(p.HasForcedIo(kDigitalOut, 0x2C100002)); }, "0",
         {"GetUnitData(2,k1,s2)"}},
        {"HasForcedIo 2 in 8 out, bit in the eighth output mask byte",
         [](CSamplePage& p) { return std::to_string(p.HasForcedIo(kIolinkMaster, 0xD3000208)); }, "1",
         {"GetUnitData(5,k0,s2)", "GetUnitData(5,k1,s2)"}},
        {"HasForcedIo unit without bytes",
         [](CSamplePage& p) { return std::to_string(p.HasForcedIo(kTerminal, 0x07000000)); }, "0", {}},
        {"ReadUnitForceBlock capacity below the block",
         [](CSamplePage& p) { return ForceBlock(p, 7, kIolinkMaster, false); },
         "7 00000000000000EEEEEEEEEEEEEEEEEE 00000000000000EEEEEEEEEEEEEEEEEE", {"GetUnitData(5,k1,s2)"}},
        {"ReadUnitForceBlock whole block",
         [](CSamplePage& p) { return ForceBlock(p, 16, kIolinkMaster, false); },
         "8 0000000000000000EEEEEEEEEEEEEEEE 0000000000000004EEEEEEEEEEEEEEEE", {"GetUnitData(5,k1,s2)"}},
        {"ReadUnitForceBlock unit past the station",
         [](CSamplePage& p) { return ForceBlock(p, 4, 9, true); }, "0 EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE", {"GetUnitData(9,k0,s2)"}},
        {"CollectForceData whole station",
         [](CSamplePage& p) { return CollectForce(p, 16, 16); },
         "7 0100000000000000 0100000000000000 | 14 00000000000000000000000000000000 "
         "00000000000000000000000000040000",
         DeviceForceReads(6)},
        {"CollectForceData output capped",
         [](CSamplePage& p) { return CollectForce(p, 16, 10); },
         "7 0100000000000000 0100000000000000 | 10 00000000000000000000EEEEEEEEEEEE "
         "00000000000000000000EEEEEEEEEEEE",
         DeviceForceReads(6)},
        {"ReadProcessImage input", [](CSamplePage& p) { return ProcessImage(p, 32, true); }, "7 8100640C8042AA",
         {"GetStationData(k4)"}},
        {"ReadProcessImage output capped", [](CSamplePage& p) { return ProcessImage(p, 3, false); }, "3 5AA504",
         {"GetStationData(k5)"}},
        {"ReadUnitIdList whole", [](CSamplePage& p) { return UnitIds(p, 128); },
         "24 000000070001082B0200102C000408510400006D080200D3", {"GetStationData(k8)"}},
        {"ReadUnitIdList capped", [](CSamplePage& p) { return UnitIds(p, 6); }, "6 000000070001",
         {"GetStationData(k8)"}},
        {"ReadUnitSettingBytes device copy",
         [](CSamplePage& p) { return SettingBytes(p, 16, kDigitalIn, MemMapItem(1, 4, 8, 2), true); }, "4 03040506",
         {"GetUnitData(1,k2,s2)"}},
        {"ReadUnitSettingBytes capped by the buffer",
         [](CSamplePage& p) { return SettingBytes(p, 2, kDigitalIn, MemMapItem(1, 4, 8, 2), true); }, "2 0304",
         {"GetUnitData(1,k2,s2)"}},
        {"ReadUnitSettingBytes edit copy",
         [](CSamplePage& p) { return SettingBytes(p, 16, kDigitalIn, MemMapItem(1, 4, 8, 2), false); }, "4 03AA0506",
         {"GetUnitData(1,k2,s3)"}},
        {"ReadUnitSettingBytes item at the memory's end",
         [](CSamplePage& p) { return SettingBytes(p, 16, kDigitalIn, MemMapItem(1, 8, 8, 252), true); }, "4 00000000",
         {"GetUnitData(1,k2,s2)"}},
        {"ReadMemMapItem device copy", [](CSamplePage& p) { return MemMapBytes(p, kIolinkMaster, 57, true); },
         "2 0004", {"RetrieveMemMap(5,#57)", "GetUnitData(5,k2,s2)"}},
        {"ReadMemMapItem setting the map lacks", [](CSamplePage& p) { return MemMapBytes(p, kIolinkMaster, 3, true); },
         "0 ", {"RetrieveMemMap(5,#3)", "GetUnitData(5,k2,s2)"}},
        {"GetUnitStatusWords", [](CSamplePage& p) { return StatusWords(p, kAnalogIn); }, "258 6 1 4 5",
         {"GetUnitData(3,k3,s0)", "GetUnitData(3,k3,s0)"}},
        {"GetUnitStatusWords unit past the station", [](CSamplePage& p) { return StatusWords(p, 9); }, "61166 238",
         {"GetUnitData(9,k3,s0)", "GetUnitData(9,k3,s0)"}},
        {"GetPortModeAndSizes mode 1", [](CSamplePage& p) { return PortMode(p, 0); }, "1 4 2",
         {"GetUnitData(5,k2,s2)", "RetrieveMemMap(5,e0,#59)", "RetrieveMemMap(5,e0,#57)", "RetrieveMemMap(5,e0,#58)"}},
        {"GetPortModeAndSizes mode 2 has no sizes", [](CSamplePage& p) { return PortMode(p, 1); }, "2 0 0",
         {"GetUnitData(5,k2,s2)", "RetrieveMemMap(5,e1,#59)"}},
    };
    // The edit copy of the digital input differs from the device copy in one byte.
    uint8_t changed = 0xAA;
    // The byte lands at offset 3 of the settings. The item read from offset 2 therefore shows it
    // second: 03AA0506 in the edit copy against 03040506 in the device copy.
    ASSERT_TRUE(hub.Model().SetUnitData(kDigitalIn, DataBlock(&changed, 1, kUnitSettings, 0, 3, 3)));
    for (const HelperCase& c : cases) {
        // Without this the calls of earlier cases would be counted against the current one.
        hub.ClearCalls();
        EXPECT_EQ(c.run(page), c.expected) << c.name;
        EXPECT_EQ(hub.Calls(), c.calls) << c.name;
    }
}

// The chooser's answers are queued up front and used in order, one for each call: a path that
// fits, a cancel, and a path that is too long.
TEST_F(PageHelpersTest, ChooseOpenFileCopiesTheWholePathOrNothing) {
    CFakeFileChooser chooser;
    // The window has to exist before the first call, since the test checks that it was handed to
    // the chooser as owner.
    page.CreateWindow();
    // The four Japanese characters take three bytes each in UTF-8, so the path is 5+12+4 = 21
    // bytes plus the terminator. The long path has 85 bytes and cannot fit in 64.
    const QString fits = QStringLiteral("/tmp/デバイス.xml");
    const QString tooLong = QStringLiteral("/tmp/") + QString(80, QLatin1Char('a'));
    chooser.Choose(fits);
    chooser.Cancel();
    chooser.Choose(tooLong);
    char buffer[64];
    // Leaves no zero byte in the buffer, so reading it back as a string works only if the call
    // wrote the terminator.
    std::memset(buffer, 'k', sizeof(buffer));
    ASSERT_TRUE(page.ChooseOpenFile(buffer, sizeof(buffer), QStringLiteral("IODD (*.xml)"), QStringLiteral("xml")));
    EXPECT_EQ(QString::fromUtf8(buffer), fits);
    EXPECT_EQ(chooser.LastFilter(), QStringLiteral("IODD (*.xml)"));
    EXPECT_EQ(chooser.LastExtension(), QStringLiteral("xml"));
    EXPECT_EQ(chooser.LastOwner(), page.Window());

    // All 64 bytes are compared from here on, so a partial write or a cleared first byte is
    // noticed, not just a changed path.
    char before[64];
    std::memcpy(before, buffer, sizeof(buffer));
    EXPECT_FALSE(page.ChooseOpenFile(buffer, sizeof(buffer), QString(), QString()));
    EXPECT_EQ(std::memcmp(before, buffer, sizeof(buffer)), 0);
    EXPECT_FALSE(page.ChooseOpenFile(buffer, sizeof(buffer), QString(), QString()));
    EXPECT_EQ(std::memcmp(before, buffer, sizeof(buffer)), 0) << "a path longer than the buffer was cut in";
    // Three calls show that the long path was really offered and then refused, not turned down
    // before the chooser opened.
    EXPECT_EQ(chooser.Calls(), 3);
}

// Callers can append a file name directly, without adding a separator.
TEST_F(PageHelpersTest, ProgramFolderEndsWithASlash) {
    const QString folder = CDlgTmpTab::GetProgramFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
}

TEST_F(PageHelpersTest, DrawBitmapStretchedKeepsTheAspectWhateverTheRectanglesWidth) {
    constexpr int kPicture = 90001;
    CPictureProvider::Instance().Register(kPicture, [] {
        QImage picture(10, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        return picture;
    });
    // The picture is 10 by 20 and the rectangle 40 high, so the drawn width is 40*10/20 = 20 for
    // each of these widths. A rectangle 3 wide is overrun and one 300 wide is not filled.
    for (int rectWidth : {3, 20, 300}) {
        QImage grab(200, 100, QImage::Format_RGB32);
        grab.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&grab);
            CDlgTmpTab::DrawBitmapStretched(painter, QRect(5, 5, rectWidth, 40), kPicture);
        }
        // The drawn area runs from x 5 to 24 and y 5 to 44. These two checks hit its first and
        // last pixel, and the next two lie just right of it and just below it.
        EXPECT_EQ(QColor(grab.pixel(5, 5)), QColor(Qt::red)) << rectWidth;
        EXPECT_EQ(QColor(grab.pixel(24, 44)), QColor(Qt::red)) << rectWidth;
        EXPECT_EQ(QColor(grab.pixel(26, 20)), QColor(Qt::white)) << rectWidth;
        EXPECT_EQ(QColor(grab.pixel(10, 46)), QColor(Qt::white)) << rectWidth;
    }
    QImage untouched(20, 20, QImage::Format_RGB32);
    untouched.fill(Qt::white);
    QPainter painter(&untouched);
    // No picture is registered under this number, so the call must return without painting.
    CDlgTmpTab::DrawBitmapStretched(painter, QRect(0, 0, 20, 20), kPicture + 1);
    painter.end();
    EXPECT_EQ(QColor(untouched.pixel(5, 5)), QColor(Qt::white)) << "an unknown picture drew something";
}

}  // namespace
