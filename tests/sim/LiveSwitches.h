#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ksvsim {

class SerialStation;
class StationModel;
class WebStation;

// The fault switches a person or a test turns while the stations run, one command line at a
// time (the simulator program reads them from its standard input):
//   silent on|off     no reply at all (the web side holds every reply until switched off)
//   refuse on|off     every settings and forced I/O write and latch reset refused: RES:NG, HTTP
//                     500; on the web side the clock write and the log clear too
//   malformed on|off  every reply unreadable: a wrong checksum, JSON cut in the middle
//   hold on|off       every reply held back until switched off
//   fault RULE        one serial fault as --fault takes it, e.g. "resng:5122:1"
//   diag UNIT WORD    the unit's diagnosis word (hex); the station's diagnosis flag is raised
//                     while any unit reports one and drops to 00 when none does
//   delay MS          every reply of both sides goes out MS milliseconds late; "delay 0" ends it
//   fail CODE KIND    every reply to one command code (four hex digits, e.g. 6000 for the
//                     process data) spoiled, the others answered as usual. KIND is one of
//                       http500    the web side answers HTTP 500 (the serial side is not touched)
//                       http400    the web side answers HTTP 400 (the serial side is not touched)
//                       malformed  a wrong checksum on the serial side, JSON cut on the web side
//                       silent     no reply on the serial side; held until "fail CODE off" on
//                                  the web side
//                     A later fail for the same code takes the place of the earlier one.
//   fail CODE off     that code answered as usual again (replies held for it sent)
//   units drop INDEX  the unit at that place (hex) taken out of the station, the ones after it
//                     moving up
//   units add INDEX   a copy of the unit at that place (hex) added after the last unit
//   units swap A B    the units at two places (hex) change places
//   units overfill    copies of the last unit added until the station lists 19 units, one more
//                     than a station holds, as a station that reports a unit too many
//   ports swap U A B  the devices on two ports of the IO-Link master at place U (hex) change
//                     places, as when their cables are swapped; the master's settings keep the
//                     former devices' ids until a scan
//   refuse isdu INDEX...  every ISDU read and write (through an IO-Link master) for one of these
//                     indexes (decimal, as the station file writes them) refused: RES:NG, HTTP 400;
//                     every other mail answered as usual. A later list takes the place of the
//                     earlier one.
//   refuse isdu off   those ISDU requests answered again; "refuse off" and "clear" end it too
//   deaf on|off       the serial side reads nothing from the port (the program's writes stall
//                     once the pty's buffer is full) or reads again; "clear" ends it too
//   login USER PASSWORD  the web side asks for a Basic login with these (401 to every request
//                     without them), as a station whose password was just set
//   login off         no login asked again (a login is no fault: "clear" keeps it)
//   clear             every fault dropped and every held reply sent
// A switch turned off drops every fault of both sides, held replies sent.
class LiveSwitches {
public:
    // Either station may be null: its side is then left out.
    LiveSwitches(SerialStation* serial, WebStation* web) : m_serial(serial), m_web(web) {}

    // Applies one command; the answer is "ok" or "error: " and the reason.
    std::string Apply(const std::string& line);

private:
    std::string Switch(const std::string& name, bool on);
    std::string RefuseIsdu(const std::vector<std::string>& indexes);
    std::string SetDiagnosis(const std::string& unit, const std::string& word);
    std::string Delay(const std::string& milliseconds);
    std::string Deaf(const std::string& state);
    std::string Login(const std::vector<std::string>& words);
    std::string Fail(const std::string& code, const std::string& kind);
    std::string ChangeUnits(const std::string& change, const std::string& unit);
    std::string SwapUnits(const std::string& first, const std::string& second);
    std::string OverfillUnits();
    std::string SwapPorts(const std::string& unit, const std::string& first, const std::string& second);
    // Runs the change on each station's model once it holds a unit at the place (named "unit" in
    // the answer). The answer is "ok", else the first error either station gave.
    std::string ChangeUnitAt(const std::string& unit, size_t place,
                             const std::function<std::string(StationModel&, size_t)>& change);
    // Drops the faults of both sides that apply to every code (nullopt) or to this one only.
    void DropFaultsFor(std::optional<std::uint16_t> code, bool lateOnly);
    void ClearAll();

    SerialStation* m_serial;
    WebStation* m_web;
};

}  // namespace ksvsim
