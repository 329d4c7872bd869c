/*
 * Checks ListUsbPorts against a sysfs tree built in a temporary folder, so no real port is needed.
 * A test adds ttys with FakeSysfsTree, lists them and compares paths, names and hardware ids; the
 * device folder passed in only becomes the front of the path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FakeSysfsTree.h"
#include "platform/UsbPortList.h"

namespace {

class UsbPortListTest : public testing::Test {
protected:
    void SetUp() override {
        // The process number and the test name keep test runs going on at the same time apart.
        m_folder = std::filesystem::temp_directory_path() /
                   ("ksv-sysfs-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run may have left this folder behind, and process numbers come round again.
        // FakeSysfsTree creates it anew.
        std::filesystem::remove_all(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::vector<platform::UsbPortEntry> List() {
        std::vector<platform::UsbPortEntry> ports;
        EXPECT_TRUE(platform::ListUsbPorts(m_folder.string(), "/dev", ports));
        return ports;
    }

    std::filesystem::path m_folder;
};

TEST_F(UsbPortListTest, EveryUsbTtyIsOneEntryWithPathFriendlyNameAndUpperCaseIds) {
    FakeSysfsTree tree(m_folder);
    tree.AddUsbTty("ttyACM0", "3a7f", "0001", "0000", "KS-EC");
    tree.AddUsbTty("ttyACM2", "3a7f", "2001", "01a0", "KS-PN");
    tree.AddUsbTty("ttyUSB0", "0403", "6001", "0600", "FT232R USB UART");
    // Neither of these two ttys leads to a USB device, so five ttys give three entries.
    tree.AddVirtualTty("tty1");
    tree.AddPlatformTty("ttyS0");

    const std::vector<platform::UsbPortEntry> ports = List();
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].devicePath, "/dev/ttyACM0");
    EXPECT_EQ(ports[0].friendlyName, "KS-EC (/dev/ttyACM0)");
    // The id with the revision comes before the one without it, and hex letters are raised: 3a7f
    // becomes 3A7F.
    EXPECT_EQ(ports[0].hardwareIds, (std::vector<std::string>{"USB\\VID_3A7F&PID_0001&REV_0000", "USB\\VID_3A7F&PID_0001"}));
    EXPECT_EQ(ports[1].hardwareIds, (std::vector<std::string>{"USB\\VID_3A7F&PID_2001&REV_01A0", "USB\\VID_3A7F&PID_2001"}));
    EXPECT_EQ(ports[2].friendlyName, "FT232R USB UART (/dev/ttyUSB0)");
    EXPECT_EQ(ports[2].hardwareIds[1], "USB\\VID_0403&PID_6001");
}

TEST_F(UsbPortListTest, MissingAttributesGiveTheTtyNameAndNoRevisionId) {
    FakeSysfsTree tree(m_folder);
    tree.AddUsbTty("ttyACM3", "3a7f", "2002", "");
    const std::vector<platform::UsbPortEntry> ports = List();
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].friendlyName, "ttyACM3 (/dev/ttyACM3)");
    EXPECT_EQ(ports[0].hardwareIds, (std::vector<std::string>{"USB\\VID_3A7F&PID_2002"}));
}

TEST_F(UsbPortListTest, UnreadableIdsAreNoPort) {
    FakeSysfsTree tree(m_folder);
    // The first vendor id is not hexadecimal; the second product id, 10000, has five digits and
    // lies above FFFF.
    tree.AddUsbTty("ttyACM0", "xyz", "0001", "0000");
    tree.AddUsbTty("ttyACM1", "3a7f", "10000", "0000");
    EXPECT_TRUE(List().empty());
}

TEST_F(UsbPortListTest, TheListFollowsTheTreeAndTheDeviceFolderIsAParameter) {
    FakeSysfsTree tree(m_folder);
    tree.AddUsbTty("ttyACM0", "3a7f", "0001", "0000");
    std::vector<platform::UsbPortEntry> ports;
    ASSERT_TRUE(platform::ListUsbPorts(m_folder.string(), "/tmp/pts", ports));
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].devicePath, "/tmp/pts/ttyACM0");
    tree.RemoveTty("ttyACM0");
    EXPECT_TRUE(List().empty());
}

TEST_F(UsbPortListTest, AMissingRootIsAFailureWithAnEmptyList) {
    // The list starts with one entry, so its being empty afterwards shows that the call clears it
    // even when it fails.
    std::vector<platform::UsbPortEntry> ports(1);
    EXPECT_FALSE(platform::ListUsbPorts((m_folder / "none").string(), "/dev", ports));
    EXPECT_TRUE(ports.empty());
}

}  // namespace
