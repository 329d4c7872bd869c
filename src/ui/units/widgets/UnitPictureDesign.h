#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

// What a unit picture shows: the unit of its role, its size, the texts printed on it, and the
// unit codes whose LED layouts lie on it (a window is drawn under each of their LEDs).
struct UnitPictureDesign {
    enum class Role {
        Terminal,
        DigitalM8,
        DigitalM12,
        DigitalInOut,
        DigitalM12Sixteen,
        DigitalTerminalBlock,
        Analog,
        IolinkMaster,
        ValveInterface,
    };

    int pictureId = 0;
    Role role = Role::Terminal;
    QSize size;
    QString title;    // the fieldbus, series or kind printed on the housing
    QString variant;  // "S" or "K", "IN", "OUT" or "IN/OUT", empty for none
    int fieldbusPorts = 0;
    int valveStations = 0;
    std::vector<uint32_t> layoutCodes;
    int analogChannels = 0;
};

const std::vector<UnitPictureDesign>& UnitPictureDesigns();
