#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// A sysfs tree in a folder of the test's, laid out as the kernel lays out USB serial ports:
// devices/usb1/<port>/ holds the USB device's attributes, devices/usb1/<port>/<port>:1.0 its
// interface, and class/tty/<tty>/device links to that interface.
class FakeSysfsTree {
public:
    explicit FakeSysfsTree(std::filesystem::path root) : m_root(std::move(root)) {
        std::filesystem::create_directories(m_root / "class" / "tty");
    }

    const std::filesystem::path& Root() const { return m_root; }

    // A USB device on its own port with a tty on its first interface. An empty bcdDevice or
    // product leaves that attribute out.
    void AddUsbTty(const std::string& tty, const std::string& vendor, const std::string& product,
                   const std::string& bcdDevice, const std::string& productText = "") {
        const std::string port = "1-" + std::to_string(++m_nPorts);
        const std::filesystem::path device = m_root / "devices" / "usb1" / port;
        const std::filesystem::path interface = device / (port + ":1.0");
        std::filesystem::create_directories(interface);
        Write(device / "idVendor", vendor);
        Write(device / "idProduct", product);
        if (!bcdDevice.empty()) Write(device / "bcdDevice", bcdDevice);
        if (!productText.empty()) Write(device / "product", productText);
        LinkTty(tty, interface);
    }

    // A tty whose device is not on USB (a platform serial port).
    void AddPlatformTty(const std::string& tty) {
        const std::filesystem::path device = m_root / "devices" / "platform" / ("serial8250." + tty);
        std::filesystem::create_directories(device);
        LinkTty(tty, device);
    }

    // A tty without a device link (a virtual console).
    void AddVirtualTty(const std::string& tty) { std::filesystem::create_directories(m_root / "class" / "tty" / tty); }

    void RemoveTty(const std::string& tty) { std::filesystem::remove_all(m_root / "class" / "tty" / tty); }

private:
    void LinkTty(const std::string& tty, const std::filesystem::path& deviceFolder) {
        const std::filesystem::path ttyFolder = m_root / "class" / "tty" / tty;
        std::filesystem::create_directories(ttyFolder);
        std::filesystem::create_directory_symlink(std::filesystem::relative(deviceFolder, ttyFolder), ttyFolder / "device");
    }

    static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text << "\n"; }

    std::filesystem::path m_root;
    int m_nPorts = 0;
};
