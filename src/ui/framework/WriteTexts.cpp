#include "ui/framework/WriteTexts.h"

#include "ui/texts/LoadStringById.h"

namespace {

constexpr unsigned kTextSettingsRefused = 1000;
constexpr unsigned kTextForcedIoRefused = 1001;
constexpr unsigned kTextSettingsStationError = 1061;
constexpr unsigned kTextForcedIoStationError = 1062;
constexpr unsigned kTextSettingsNotWritten = 1190;
constexpr unsigned kTextForcedIoNotWritten = 1191;
constexpr unsigned kTextClockNotWritten = 1192;
constexpr unsigned kTextErrorLogNotCleared = 1193;
constexpr unsigned kTextSettingsNotSent = 1194;
constexpr unsigned kTextForcedIoNotSent = 1195;
constexpr unsigned kTextClockNotSent = 1196;
constexpr unsigned kTextErrorLogClearNotSent = 1197;
constexpr unsigned kTextNoLink = 1198;
constexpr unsigned kTextNotQueued = 1199;

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

}  // namespace

QString WriteTexts::UnitNumber(const RefusedWrite& write) { return QString::asprintf("%02d", write.unit); }

QString WriteTexts::Refused(const RefusedWrite& write) {
    const bool settings = write.what == RefusedWrite::What::Settings;
    const unsigned id = write.why == RefusedWrite::Why::StationError
                            ? (settings ? kTextSettingsStationError : kTextForcedIoStationError)
                            : (settings ? kTextSettingsRefused : kTextForcedIoRefused);
    return Text(id).arg(UnitNumber(write));
}

QString WriteTexts::Unanswered(const RefusedWrite& write) {
    switch (write.what) {
        case RefusedWrite::What::Settings:
            return Text(kTextSettingsNotWritten).arg(UnitNumber(write));
        case RefusedWrite::What::ForcedIo:
            return Text(kTextForcedIoNotWritten).arg(UnitNumber(write));
        case RefusedWrite::What::Clock:
            return Text(kTextClockNotWritten);
        case RefusedWrite::What::ErrorLog:
            return Text(kTextErrorLogNotCleared);
    }
    return {};
}

QString WriteTexts::Unsent(const RefusedWrite& write) {
    const QString why = Text(write.why == RefusedWrite::Why::NoLink ? kTextNoLink : kTextNotQueued);
    switch (write.what) {
        case RefusedWrite::What::Settings:
            return Text(kTextSettingsNotSent).arg(UnitNumber(write), why);
        case RefusedWrite::What::ForcedIo:
            return Text(kTextForcedIoNotSent).arg(UnitNumber(write), why);
        case RefusedWrite::What::Clock:
            return Text(kTextClockNotSent).arg(why);
        case RefusedWrite::What::ErrorLog:
            return Text(kTextErrorLogClearNotSent).arg(why);
    }
    return {};
}
