/*
 * Turns a table of USB serial ports into a sysfs tree on disk, lets EnumComPorts read it and
 * checks the texts and the preferred index that MakePortListEntries makes of the result. The table
 * kPorts feeds both the tree and the expected lists, so its order is the expected order. Further
 * tests cover a port handed over in an environment variable, taking the device path out of an
 * entry's text, hardware ids and the switch for debug runs.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "comm/serial/trace/DebugFile.h"
#include "platform/FakeSysfsTree.h"
#include "ui/dialogs/ComPortList.h"
#include "ui/kit/CEnvironmentScope.h"
#include "ui/units/UnitCatalogue.h"

namespace {

// The first five fields are written into the tree, the last three are the expected outcome.
// ttyACM1 and ttyACM2 differ only in bcdDevice, yet a normal run lists the first and not the
// second, so the revision counts as well as the product.
struct PortCase {
    const char* tty;
    const char* vendor;
    const char* product;
    const char* bcdDevice;
    const char* productText;
    uint32_t normalTerminal;  // 0: not listed
    bool debugLabelled;       // listed with " KS " and the title in a debug run
    // Read only where debugLabelled is true; the other rows leave it 0.
    uint32_t debugTerminal;
};

// tty1 has no device link and is never listed.
const PortCase kPorts[] = {
    {"ttyACM0", "3a7f", "0001", "0000", "KS-EC", 0x07000000, true, 0x07000000},
    {"ttyACM1", "3a7f", "2001", "0000", "KS-PN", 0x07060000, true, 0x07060000},
    {"ttyACM2", "3a7f", "2001", "0100", "KS-PN", 0, false, 0},
    {"ttyACM3", "3a7f", "2002", "", "", 0x07070000, false, 0},
    {"ttyUSB0", "0403", "6001", "0600", "FT232R USB UART", 0, false, 0},
};

class ComPortListTest : public testing::Test {
protected:
    void SetUp() override {
        // The tree object ends with SetUp, but what it wrote stays in m_dir, and a test can
        // enumerate it again.
        FakeSysfsTree tree(m_dir.path().toStdString());
        for (const PortCase& port : kPorts)
            tree.AddUsbTty(port.tty, port.vendor, port.product, port.bcdDevice, port.productText);
        tree.AddVirtualTty("tty1");
        ASSERT_TRUE(EnumComPorts({m_dir.path().toStdString(), "/dev"}, m_ports));
        // Equal sizes show that tty1 was left out, and they let the tests treat a row of kPorts as
        // the port at the same index.
        ASSERT_EQ(m_ports.size(), std::size(kPorts));
    }

    QTemporaryDir m_dir;
    std::vector<ComPortInfo> m_ports;
};

// Rebuilds the start of an entry's text, such as "KS-EC (/dev/ttyACM0)". A port without a product
// text falls back on its tty name: "ttyACM3 (/dev/ttyACM3)".
QString FriendlyName(const PortCase& port) {
    const QString path = QStringLiteral("/dev/") + QLatin1String(port.tty);
    const QString product = *port.productText != '\0' ? QString::fromUtf8(port.productText) : QLatin1String(port.tty);
    return product + QStringLiteral(" (") + path + QStringLiteral(")");
}

// Of the five ports ttyACM0, ttyACM1 and ttyACM3 remain, in that order.
TEST_F(ComPortListTest, ANormalRunListsStationTerminalsWithTheirTitles) {
    std::vector<QString> expected;
    for (const PortCase& port : kPorts)
        if (port.normalTerminal != 0) expected.push_back(FriendlyName(port) + " KS " + MakeUnitTitle(port.normalTerminal));
    // Starts at a valid index, so the -1 expected below can only come from the call: an empty
    // stored address matches no entry.
    int preferred = 0;
    const std::vector<PortListEntry> entries = MakePortListEntries(m_ports, false, QString(), preferred);
    std::vector<QString> texts;
    for (const PortListEntry& entry : entries) texts.push_back(entry.text);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(preferred, -1);
}

// Nothing is filtered out here. A port may be listed in a normal run and still carry no label in a
// debug run, as ttyACM3 does.
TEST_F(ComPortListTest, ADebugRunListsEveryPortAndLabelsOnlyTheFirstThreeTerminals) {
    std::vector<QString> expected;
    for (const PortCase& port : kPorts)
        expected.push_back(FriendlyName(port) + (port.debugLabelled ? " KS " + MakeUnitTitle(port.debugTerminal) : QString()));
    int preferred = 0;
    const std::vector<PortListEntry> entries = MakePortListEntries(m_ports, true, QStringLiteral("/dev/ttyUSB0"), preferred);
    std::vector<QString> texts;
    for (const PortListEntry& entry : entries) texts.push_back(entry.text);
    EXPECT_EQ(texts, expected);
    // ttyUSB0 is the fifth row of kPorts, hence index 4; in a normal run it would not be listed at
    // all.
    EXPECT_EQ(preferred, 4);
}

TEST_F(ComPortListTest, TheStoredAddressPicksThePreferredEntry) {
    int preferred = -1;
    MakePortListEntries(m_ports, false, QStringLiteral("/dev/ttyACM1"), preferred);
    // The entries are ttyACM0, ttyACM1 and ttyACM3, so the stored address is found at index 1.
    EXPECT_EQ(preferred, 1);
}

TEST_F(ComPortListTest, AHandedOverCharacterDeviceFollowsTheUsbPortsAsAStationTerminal) {
    // Set only after SetUp has filled m_ports, so the ports are enumerated again into a list of
    // their own. /dev/null serves because it is a character device found on every Linux system.
    CEnvironmentScope handedOver(kHandedOverPortVariable, "/dev/null");
    std::vector<ComPortInfo> ports;
    ASSERT_TRUE(EnumComPorts({m_dir.path().toStdString(), "/dev"}, ports));
    ASSERT_EQ(ports.size(), std::size(kPorts) + 1);
    EXPECT_EQ(ports.back().portName, QStringLiteral("/dev/null"));
    int preferred = -1;
    const std::vector<PortListEntry> entries =
        MakePortListEntries(ports, false, QStringLiteral("/dev/null"), preferred);
    // back() on an empty vector is undefined, so the test stops here if nothing was listed.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().text, "KSV_STATION_PORT (/dev/null) KS " + MakeUnitTitle(0x07000000));
    EXPECT_EQ(entries.back().portName, QStringLiteral("/dev/null"));
    // Three USB entries come first, so the handed-over port is the fourth entry, at index 3.
    EXPECT_EQ(preferred, static_cast<int>(entries.size()) - 1);
}

// Without a readable sysfs (a container, say) the handed-over port is still listed.
TEST(HandedOverPortTest, OnlyAnAbsolutePathOfACharacterDeviceIsListed) {
    QTemporaryDir dir;
    // A path that is absolute and exists but is a regular file, so only the check for a character
    // device can turn it down.
    const QString regularFile = dir.path() + QStringLiteral("/tty");
    QFile file(regularFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Kept in a named string because the table below stores a pointer into it.
    const std::string regular = regularFile.toStdString();
    const struct {
        const char* value;  // null: not set
        bool listed;
    } cases[] = {
        {nullptr, false},
        {"", false},
        {"/dev/null", true},
        {"dev/null", false},
        {"/dev/no-such-tty", false},
        {"/dev", false},
        {regular.c_str(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "(unset)" : c.value);
        CEnvironmentScope handedOver(kHandedOverPortVariable, c.value);
        std::vector<ComPortInfo> ports;
        // The result reports the missing sysfs, yet the list is still filled; the two have to be
        // looked at separately.
        EXPECT_FALSE(EnumComPorts({(dir.path() + QStringLiteral("/no-sysfs")).toStdString(), "/dev"}, ports));
        // Also guards front() below against an empty list.
        ASSERT_EQ(ports.size(), c.listed ? 1u : 0u);
        if (c.listed) {
            EXPECT_EQ(ports.front().portName, QString::fromUtf8(c.value));
        }
    }
}

TEST(ComPortNameTest, ThePortIsTheDevicePathInParentheses) {
    // Text after the path is allowed, and an earlier pair of parentheses must not be taken for the
    // port: "Adapter (rev 2) (/dev/ttyUSB0)" gives /dev/ttyUSB0. Without the closing parenthesis,
    // or without any, the result is empty.
    const struct {
        const char* text;
        const char* port;
    } cases[] = {
        {"KS-EC (/dev/ttyACM0)", "/dev/ttyACM0"},
        {"KS-EC (/dev/ttyACM0) KS Device unit  EtherCAT", "/dev/ttyACM0"},
        {"Adapter (rev 2) (/dev/ttyUSB0)", "/dev/ttyUSB0"},
        {"KS-EC (/dev/ttyACM0", ""},
        {"KS-EC", ""},
        {"COM3", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractComPortName(QString::fromUtf8(c.text)), QString::fromUtf8(c.port)) << c.text;
}

// An unknown id gives 0. Lower-case 3a7f fails although the same id in capitals is known, and
// product 2001 is matched neither without a revision nor with REV_0001.
TEST(ComPortNameTest, HardwareIdsAreComparedWholeAndExactly) {
    EXPECT_EQ(TerminalCodeOfHardwareId(QStringLiteral("USB\\VID_3A7F&PID_2003")), 0x07080000u);
    EXPECT_EQ(TerminalCodeOfHardwareId(QStringLiteral("USB\\VID_3A7F&PID_2000")), 0x07010000u);
    EXPECT_EQ(TerminalCodeOfHardwareId(QStringLiteral("USB\\VID_3a7f&PID_2003")), 0u);
    EXPECT_EQ(TerminalCodeOfHardwareId(QStringLiteral("USB\\VID_3A7F&PID_2001")), 0u);
    EXPECT_EQ(TerminalCodeOfHardwareId(QStringLiteral("USB\\VID_3A7F&PID_2001&REV_0001")), 0u);
}

TEST(ComPortNameTest, TheDebugRunIsOnWhileTheDebugFileIsOpen) {
    QTemporaryDir dir;
    EXPECT_FALSE(IsDebugFileOpen());
    ASSERT_TRUE(DebugFile::GetInstance().Create((dir.path() + "/DebugFile.txt").toStdString()));
    EXPECT_TRUE(IsDebugFileOpen());
    // DebugFile is a singleton, so leaving it open would turn later tests of this process into
    // debug runs.
    DebugFile::GetInstance().Close();
    EXPECT_FALSE(IsDebugFileOpen());
}

}  // namespace
