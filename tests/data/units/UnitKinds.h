/*
 * Turns a Kind into a ready unit and a printable name, so that tests can run one body over several
 * unit classes. MakeKind picks the class together with a station word that fits it and goes
 * through MakeUnit, which sets the identity and allocates the buffers; KindName gives the class
 * name for failure traces. A new kind needs an enumerator, a name and a case.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "UnitFixtures.h"
#include "data/units/AnalogINUnit.h"
#include "data/units/AnalogIOUnit.h"
#include "data/units/AnalogOUTUnit.h"
#include "data/units/DigitalINUnit.h"
#include "data/units/DigitalIN_32Unit.h"
#include "data/units/DigitalIOUnit.h"
#include "data/units/DigitalOUTUnit.h"
#include "data/units/DigitalOUT_32Unit.h"
#include "data/units/IOLinkMasterUnit.h"
#include "data/units/TerminalUnit.h"
#include "data/units/TerminalUnit_EtherCAT.h"
#include "data/units/TerminalUnit_EthernetIP.h"
#include "data/units/TerminalUnit_OPCUA.h"
#include "data/units/TerminalUnit_PROFINET.h"
#include "data/units/TerminalUnit_WebAPI.h"
#include "data/units/ValveIFUnit.h"

// Every unit kind, with a station word of that kind.
enum class Kind {
    // The values run from 0 without gaps and index the name table in KindName, so the order here
    // and there must match: Terminal is 9 and finds the tenth name.
    DigitalIN,
    DigitalIO,
    DigitalOUT,
    DigitalIN32,
    DigitalOUT32,
    ValveIF,
    AnalogIN,
    AnalogOUT,
    AnalogIO,
    Terminal,
    EtherCAT,
    EthernetIP,
    WebAPI,
    OPCUA,
    PROFINET,
    IOLinkMaster,
};

inline const char* KindName(Kind kind) {
    static const char* const kNames[] = {
        "DigitalINUnit",       "DigitalIOUnit",      "DigitalOUTUnit",        "DigitalIN_32Unit",
        "DigitalOUT_32Unit",   "ValveIFUnit",        "AnalogINUnit",          "AnalogOUTUnit",
        "AnalogIOUnit",        "TerminalUnit",       "TerminalUnit_EtherCAT", "TerminalUnit_EthernetIP",
        "TerminalUnit_WebAPI", "TerminalUnit_OPCUA", "TerminalUnit_PROFINET", "IOLinkMasterUnit"};
    // The kind must be one of the enumerators: IOLinkMaster, 15, picks the last of the 16 names.
    return kNames[static_cast<int>(kind)];
}

inline std::unique_ptr<CUnitInfo> MakeKind(Kind kind) {
    switch (kind) {
        case Kind::DigitalIN:
            // The low two bytes are the input and output sizes: 0x2C080200 has 2 input bytes for
            // its 16 points and no output.
            return MakeUnit<DigitalINUnit>(0x2C080200);
        case Kind::DigitalIO:
            return MakeUnit<DigitalIOUnit>(0x2B180101);
        case Kind::DigitalOUT:
            return MakeUnit<DigitalOUTUnit>(0x2C100002);
        case Kind::DigitalIN32:
            return MakeUnit<DigitalIN_32Unit>(0x2D080400);
        case Kind::DigitalOUT32:
            return MakeUnit<DigitalOUT_32Unit>(0x2D740004);
        case Kind::ValveIF:
            return MakeUnit<ValveIFUnit>(0x6D000004);
        case Kind::AnalogIN:
            return MakeUnit<AnalogINUnit>(0x52080800);
        case Kind::AnalogOUT:
            return MakeUnit<AnalogOUTUnit>(0x52100008);
        case Kind::AnalogIO:
            return MakeUnit<AnalogIOUnit>(0x52180404);
        case Kind::Terminal:
            // A DeviceNet word serves as the plain terminal, since its kind mask keeps the top
            // byte alone.
            return MakeUnit<TerminalUnit>(0x07040000);
        case Kind::EtherCAT:
            return MakeUnit<TerminalUnit_EtherCAT>(0x07000100);
        case Kind::EthernetIP:
            return MakeUnit<TerminalUnit_EthernetIP>(0x07010000);
        case Kind::WebAPI:
            return MakeUnit<TerminalUnit_WebAPI>(0x07070200);
        case Kind::OPCUA:
            return MakeUnit<TerminalUnit_OPCUA>(0x07080000);
        case Kind::PROFINET:
            return MakeUnit<TerminalUnit_PROFINET>(0x07060200);
        case Kind::IOLinkMaster:
            return MakeUnit<IOLinkMasterUnit>(0xD3000000);
    }
    // Reached for a value that is no enumerator; with no default case above, a compiler can warn
    // about a kind left out.
    return nullptr;
}
