/*
 * Walks class/tty under a sysfs root and turns each tty that sits on a USB device into an entry
 * with its device path, display name and hardware ids. The tty's device link is resolved to a real
 * folder, the climb from there finds the USB device, and the attributes are read from that device.
 * A tty that fails one of these steps is left out and the listing goes on. The functions share no
 * state; the results travel through return values and the caller's vector.
 */
#include "platform/UsbPortList.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The first line of a sysfs attribute, without its line end; nothing when it cannot be read.
std::optional<std::string> ReadAttribute(const fs::path& file) {
    std::ifstream stream(file);
    std::string line;
    if (!stream || !std::getline(stream, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// A 16-bit number written in hexadecimal, as sysfs writes idVendor, idProduct and bcdDevice.
std::optional<unsigned> ReadHexAttribute(const fs::path& file) {
    const std::optional<std::string> text = ReadAttribute(file);
    if (!text || text->empty()) return std::nullopt;
    unsigned value = 0;
    const char* end = text->data() + text->size();
    // The whole text must be hexadecimal digits without a "0x" prefix: "3a7f" gives 0x3A7F, while
    // "3a7g" stops at the 'g' before the end and gives nothing.
    const auto [stop, error] = std::from_chars(text->data(), end, value, 16);
    if (error != std::errc() || stop != end || value > 0xFFFF) return std::nullopt;
    return value;
}

// Compares whole path components, so "/system/x" is not inside "/sys". The root itself does not
// count as inside, which is what ends the climb in FindUsbDevice.
bool IsInside(const fs::path& folder, const fs::path& root) {
    const auto [rootEnd, folderAt] = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
    return rootEnd == root.end() && folderAt != folder.end();
}

// The USB device that the tty's device folder belongs to: the folder itself or the nearest
// folder above it, inside the sysfs root, that has idVendor and idProduct.
std::optional<fs::path> FindUsbDevice(const fs::path& deviceLink, const fs::path& root) {
    std::error_code error;
    // The link has to be resolved first, as the parents of the link's own path lead back through
    // class/tty and not to the device. A tty without the link ends here with an error.
    fs::path folder = fs::canonical(deviceLink, error);
    if (error) return std::nullopt;
    for (; IsInside(folder, root); folder = folder.parent_path())
        if (fs::exists(folder / "idVendor", error) && fs::exists(folder / "idProduct", error)) return folder;
    return std::nullopt;
}

std::string HardwareId(unsigned vendor, unsigned product) {
    // The text takes 21 characters and its end mark, because ReadHexAttribute lets no value above
    // 0xFFFF through.
    char text[32];
    std::snprintf(text, sizeof text, "USB\\VID_%04X&PID_%04X", vendor, product);
    return text;
}

std::string RevisionSuffix(unsigned revision) {
    char text[16];
    std::snprintf(text, sizeof text, "&REV_%04X", revision);
    return text;
}

std::optional<UsbPortEntry> MakeEntry(const fs::path& ttyFolder, const fs::path& root, const std::string& deviceFolder) {
    const std::optional<fs::path> usbDevice = FindUsbDevice(ttyFolder / "device", root);
    if (!usbDevice) return std::nullopt;
    const std::optional<unsigned> vendor = ReadHexAttribute(*usbDevice / "idVendor");
    const std::optional<unsigned> product = ReadHexAttribute(*usbDevice / "idProduct");
    if (!vendor || !product) return std::nullopt;

    const std::string ttyName = ttyFolder.filename().string();
    UsbPortEntry entry;
    entry.devicePath = deviceFolder + "/" + ttyName;
    const std::optional<std::string> productText = ReadAttribute(*usbDevice / "product");
    const std::string label = productText && !productText->empty() ? *productText : ttyName;
    entry.friendlyName = label + " (" + entry.devicePath + ")";
    const std::string plainId = HardwareId(*vendor, *product);
    // An unreadable release number costs only the longer id, whereas a missing vendor or product
    // drops the entry.
    if (const std::optional<unsigned> revision = ReadHexAttribute(*usbDevice / "bcdDevice"))
        entry.hardwareIds.push_back(plainId + RevisionSuffix(*revision));
    entry.hardwareIds.push_back(plainId);
    return entry;
}

}  // namespace

bool ListUsbPorts(const std::string& sysfsRoot, const std::string& deviceFolder, std::vector<UsbPortEntry>& out) {
    out.clear();
    std::error_code error;
    // FindUsbDevice compares resolved paths with this root, so the root must be resolved too.
    const fs::path root = fs::canonical(sysfsRoot, error);
    if (error) return false;
    fs::directory_iterator ttys(root / "class" / "tty", error);
    if (error) return false;
    for (const fs::directory_entry& tty : ttys)
        if (std::optional<UsbPortEntry> entry = MakeEntry(tty.path(), root, deviceFolder)) out.push_back(*entry);
    // The directory gives no order of its own. Paths compare as text, so "ttyACM10" comes before
    // "ttyACM2".
    std::sort(out.begin(), out.end(),
              [](const UsbPortEntry& a, const UsbPortEntry& b) { return a.devicePath < b.devicePath; });
    return true;
}

}  // namespace platform
