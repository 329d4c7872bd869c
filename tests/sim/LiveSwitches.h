#pragma once

#include <string>

namespace ksvsim {

class SerialStation;
class WebStation;

// The fault switches a person or a test turns while the stations run, one command line at a
// time (the simulator program reads them from its standard input):
//   silent on|off     no reply at all (the web side holds every reply until switched off)
//   refuse on|off     every settings and forced I/O write refused: RES:NG, HTTP 500
//   malformed on|off  every reply unreadable: a wrong checksum, JSON cut in the middle
//   hold on|off       every reply held back until switched off
//   fault RULE        one serial fault as --fault takes it, e.g. "resng:5122:1"
//   diag UNIT WORD    the unit's diagnosis word (hex); the station's diagnosis flag is raised
//                     while any unit reports one and drops to 00 when none does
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
    std::string SetDiagnosis(const std::string& unit, const std::string& word);
    void ClearAll();

    SerialStation* m_serial;
    WebStation* m_web;
};

}  // namespace ksvsim
