/*
 * Gives the words for an icon id, loading translated texts by number and returning fixed names
 * directly.
 */
#include "ui/units/widgets/UnitIconKind.h"

#include "ui/texts/LoadStringById.h"

namespace {

constexpr unsigned kValveInterfaceText = 1451;
constexpr unsigned kAnalogText = 1452;
constexpr unsigned kDigitalText = 1453;

// Nothing is cached here: each call loads the text again.
QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

}  // namespace

// The networks and IO-Link are names that read the same in every language.
QString UnitIconKind(int iconId) {
    switch (iconId) {
        case 171:
            return Text(kValveInterfaceText);
        case 172:
            return Text(kAnalogText);
        case 173:
            return Text(kDigitalText);
        case 177:
            return QStringLiteral("EtherNet/IP");
        case 178:
            return QStringLiteral("EtherCAT");
        case 179:
            return QStringLiteral("PROFINET");
        case 180:
            return QStringLiteral("IO-Link");
        case 231:
            return QStringLiteral("Web API");
        case 236:
            return QStringLiteral("OPC UA");
        default:
            // Ids 175 and 176, which UnitIconPainter can draw, also end here, so a caller must
            // cope with an icon that has no words.
            return {};
    }
}
