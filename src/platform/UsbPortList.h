#pragma once

#include <string>
#include <vector>

namespace platform {

// One serial port of a USB device, as the kernel lists it under class/tty.
struct UsbPortEntry {
    // The port's device file, such as "/dev/ttyACM0".
    std::string devicePath;
    // "<product> (<device path>)"; the tty's own name stands in for a missing product text.
    std::string friendlyName;
    // "USB\VID_3A7F&PID_2001&REV_0000" (when the device has a release number), then
    // "USB\VID_3A7F&PID_2001", with upper-case hexadecimal digits.
    std::vector<std::string> hardwareIds;
};

// The USB serial ports under sysfsRoot (normally "/sys"): every tty of class/tty with a device
// link whose device folder, or a folder above it, is a USB device (it has idVendor and
// idProduct). Device paths are deviceFolder + "/" + the tty's name. A tty without a device
// link, or not on a USB device, is no entry. Sorted by device path; false when class/tty
// cannot be read.
bool ListUsbPorts(const std::string& sysfsRoot, const std::string& deviceFolder, std::vector<UsbPortEntry>& out);

}  // namespace platform
