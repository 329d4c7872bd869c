/*
 * Turns the USB serial ports found under sysfs, plus one path from the environment, into the
 * entries of a port list. EnumComPorts gathers the ports; MakePortListEntries then filters and
 * labels them by looking their hardware ids up in one table of terminal codes. The port name cut
 * out of the friendly name is what gets compared with the stored address.
 */
#include "ui/dialogs/ComPortList.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>

#include "comm/serial/trace/DebugFile.h"
#include "comm/serial/trace/DebugTrace.h"
#include "platform/UsbPortList.h"
#include "ui/units/UnitCatalogue.h"

namespace {

struct TerminalHardwareId {
    const char* hardwareId;
    uint32_t terminalCode;
};

// The USB hardware ids of the station's terminal units. The first three are the ones a debug
// run still labels.
constexpr std::array<TerminalHardwareId, 5> kTerminalUsbHardwareIds{{
    {"USB\\VID_3A7F&PID_0001", 0x07000000},
    {"USB\\VID_3A7F&PID_2000", 0x07010000},
    {"USB\\VID_3A7F&PID_2001&REV_0000", 0x07060000},
    {"USB\\VID_3A7F&PID_2002", 0x07070000},
    {"USB\\VID_3A7F&PID_2003", 0x07080000},
}};
// A debug run searches only this many rows from the top, so the order of the table matters: a row
// inserted among the first three changes which ports get a label.
constexpr size_t kDebugLabelledIds = 3;

// 0 means not found, so no row may carry the code 0. Ids must match whole: PID_2001 without its
// "&REV_0000" gives 0.
uint32_t TerminalCodeAmong(const QString& hardwareId, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (hardwareId == QLatin1String(kTerminalUsbHardwareIds[i].hardwareId))
            return kTerminalUsbHardwareIds[i].terminalCode;
    return 0;
}

QString StationLabel(uint32_t terminalCode) { return QStringLiteral(" KS ") + MakeUnitTitle(terminalCode); }

// A debug run's label: the title of the last of the port's ids that is one of the first three.
QString DebugLabel(const ComPortInfo& port) {
    QString label;
    // The loop runs on after a match, so a later matching id replaces the label of an earlier one.
    for (const QString& id : port.hardwareIds)
        if (const uint32_t code = TerminalCodeAmong(id, kDebugLabelledIds)) label = StationLabel(code);
    return label;
}

// The port handed over in the environment, listed as a station's EtherCAT terminal: a device
// path such as a simulated station's pseudo-terminal, which no USB listing can show.
void AppendHandedOverPort(std::vector<ComPortInfo>& ports) {
    const char* path = std::getenv(kHandedOverPortVariable);
    if (path == nullptr || *path == '\0') return;
    struct stat status {};
    if (*path != '/' || ::stat(path, &status) != 0 || !S_ISCHR(status.st_mode)) {
        DebugTrace("%s=%s: not listed, no absolute path of a character device\r\n", kHandedOverPortVariable,
                   path);
        return;
    }
    ComPortInfo port;
    port.portName = QString::fromLocal8Bit(path);
    port.friendlyName = QLatin1String(kHandedOverPortVariable) + QStringLiteral(" (") + port.portName + u')';
    // Borrowing the first row's id carries the port through both kinds of run: a normal run drops
    // ports without a known id, and a debug run labels only the first rows.
    port.hardwareIds.push_back(QLatin1String(kTerminalUsbHardwareIds.front().hardwareId));
    ports.push_back(port);
}

}  // namespace

bool EnumComPorts(const PortListSource& source, std::vector<ComPortInfo>& ports) {
    ports.clear();
    std::vector<platform::UsbPortEntry> entries;
    const bool listed = platform::ListUsbPorts(source.sysfsRoot, source.deviceFolder, entries);
    for (const platform::UsbPortEntry& entry : entries) {
        ComPortInfo port;
        port.friendlyName = QString::fromStdString(entry.friendlyName);
        port.portName = ExtractComPortName(port.friendlyName);
        for (const std::string& id : entry.hardwareIds) port.hardwareIds.push_back(QString::fromStdString(id));
        if (!port.portName.isEmpty()) ports.push_back(port);
    }
    // Appended even when the USB listing failed, so a false result can still come with a usable
    // port.
    AppendHandedOverPort(ports);
    return listed;
}

QString ExtractComPortName(const QString& text) {
    // In "KS-EC (/dev/ttyACM0)" open is 6 and close is 19, so 12 characters from position 7 are
    // taken: "/dev/ttyACM0". A parenthesis without a slash after it is passed over.
    const qsizetype open = text.indexOf(QLatin1String("(/"));
    if (open < 0) return {};
    const qsizetype close = text.indexOf(QLatin1Char(')'), open);
    if (close < 0) return {};
    return text.mid(open + 1, close - open - 1);
}

uint32_t TerminalCodeOfHardwareId(const QString& hardwareId) {
    return TerminalCodeAmong(hardwareId, kTerminalUsbHardwareIds.size());
}

std::vector<PortListEntry> MakePortListEntries(const std::vector<ComPortInfo>& ports, bool debugRun,
                                               const QString& storedAddress, int& preferred) {
    preferred = -1;
    std::vector<PortListEntry> entries;
    auto append = [&](const ComPortInfo& port, const QString& label) {
        // Read before the push, the size is the index the new entry is about to get. When the
        // stored port is listed more than once, the last entry wins.
        if (port.portName == storedAddress) preferred = static_cast<int>(entries.size());
        entries.push_back({port.friendlyName + label, port.portName});
    };
    for (const ComPortInfo& port : ports) {
        if (debugRun) {
            append(port, DebugLabel(port));
            continue;
        }
        // A port with two known ids gives two entries, and one with none is left out.
        for (const QString& id : port.hardwareIds)
            if (const uint32_t code = TerminalCodeOfHardwareId(id)) append(port, StationLabel(code));
    }
    return entries;
}

bool IsDebugFileOpen() { return DebugFile::GetInstance().GetHandle() != DebugFile::kNoFile; }
