#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// One serial port of a USB device.
struct ComPortInfo {
    QString friendlyName;  // "KS-EC (/dev/ttyACM0)"
    QString portName;      // "/dev/ttyACM0"
    std::vector<QString> hardwareIds;
};

// Where the port list is read: the sysfs root and the folder of the device files.
struct PortListSource {
    std::string sysfsRoot = "/sys";
    std::string deviceFolder = "/dev";
};

// One entry of the connection dialog's port list.
struct PortListEntry {
    QString text;      // friendly name, then " KS " and the terminal's title when it has one
    QString portName;
};

// Names a device path that the port list shows after the USB ports, as a station's EtherCAT
// terminal ("KSV_STATION_PORT (/dev/pts/3)"): how a station that is no USB device, such as the
// simulated one on a pseudo-terminal, is offered for connecting.
inline constexpr const char* kHandedOverPortVariable = "KSV_STATION_PORT";

// The present USB serial ports, then the port handed over in KSV_STATION_PORT when it names a
// character device; false when the USB list cannot be read.
bool EnumComPorts(const PortListSource& source, std::vector<ComPortInfo>& ports);

// The device path in the parentheses of a friendly name or port-list entry: from the first
// "(/" to the next ")"; empty when there is none.
QString ExtractComPortName(const QString& text);

// The terminal unit code of a station's USB hardware id (compared whole and exactly); 0 for an
// id of no station.
uint32_t TerminalCodeOfHardwareId(const QString& hardwareId);

// The entries the port list shows. A normal run lists a port once per hardware id that names a
// station's terminal unit, as its friendly name, " KS " and the terminal's title; a debug run
// lists every port, labelled with the title only for the EtherCAT, EtherNet/IP and PROFINET ids.
// preferred becomes the position of the entry whose port is storedAddress, -1 for none.
std::vector<PortListEntry> MakePortListEntries(const std::vector<ComPortInfo>& ports, bool debugRun,
                                               const QString& storedAddress, int& preferred);

// Whether the process-wide debug file of the debug run modes is open.
bool IsDebugFileOpen();
