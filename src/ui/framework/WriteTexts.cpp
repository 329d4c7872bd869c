/*
 * Turns a list of failed writes into lines of text. The three public calls differ in the wording
 * function they hand to Lines, which groups the writes by kind and reason, asks for the wording of
 * each group's first write and has Line fill it in. A wording carries string ids, not texts, and 0
 * stands for no text. Nothing is kept between calls; the strings are loaded anew each time.
 */
#include "ui/framework/WriteTexts.h"

#include <algorithm>

#include "ui/texts/LoadStringById.h"

namespace {

// Ids for LoadStringById, which must match the string table. Those beginning kTextUnits are the
// forms for several units and go in Wording::units; the rest go in oneUnit, apart from the three
// unsent reasons and the unit separator.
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
constexpr unsigned kTextLinkEndedUnsent = 1200;
constexpr unsigned kTextUnitsSettingsRefused = 1220;
constexpr unsigned kTextUnitsForcedIoRefused = 1221;
constexpr unsigned kTextUnitsSettingsStationError = 1222;
constexpr unsigned kTextUnitsForcedIoStationError = 1223;
constexpr unsigned kTextUnitsSettingsNotWritten = 1224;
constexpr unsigned kTextUnitsForcedIoNotWritten = 1225;
constexpr unsigned kTextUnitsSettingsNotSent = 1226;
constexpr unsigned kTextUnitsForcedIoNotSent = 1227;
constexpr unsigned kTextUnitSeparator = 1228;
constexpr unsigned kTextSettingsReplyUnreadable = 1240;
constexpr unsigned kTextForcedIoReplyUnreadable = 1241;
constexpr unsigned kTextUnitsSettingsReplyUnreadable = 1242;
constexpr unsigned kTextUnitsForcedIoReplyUnreadable = 1243;
constexpr unsigned kTextIolinkNotWritten = 2019;
constexpr unsigned kTextUnitsIolinkNotWritten = 2020;
constexpr unsigned kTextIolinkNotSent = 2021;
constexpr unsigned kTextUnitsIolinkNotSent = 2022;
constexpr unsigned kTextClockReplyUnreadable = 1244;
constexpr unsigned kTextErrorLogReplyUnreadable = 1245;
constexpr unsigned kTextClockRefused = 1247;
constexpr unsigned kTextClockStationError = 1248;
constexpr unsigned kTextErrorLogRefused = 1249;
constexpr unsigned kTextErrorLogStationError = 1250;
constexpr unsigned kTextLatchRefused = 1251;
constexpr unsigned kTextLatchStationError = 1252;
constexpr unsigned kTextLatchReplyUnreadable = 1253;
constexpr unsigned kTextLatchNotMade = 1254;
constexpr unsigned kTextLatchNotSent = 1255;
constexpr unsigned kTextOnCountClearNotMade = 1256;
constexpr unsigned kTextUnitsOnCountClearNotMade = 1257;
constexpr unsigned kTextOnCountClearNotSent = 1258;
constexpr unsigned kTextUnitsOnCountClearNotSent = 1259;
constexpr unsigned kTextPortStorageNotCleared = 1260;
constexpr unsigned kTextUnitsPortStorageNotCleared = 1261;
constexpr unsigned kTextPortStorageClearNotSent = 1262;
constexpr unsigned kTextUnitsPortStorageClearNotSent = 1263;
constexpr unsigned kTextScanNotSent = 2006;
constexpr unsigned kTextScanNotMade = 2031;

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

// The unit is left out on purpose of the comparison: writes that differ in nothing but the unit
// share one line.
bool SameKind(const RefusedWrite& a, const RefusedWrite& b) { return a.what == b.what && a.why == b.why; }

unsigned UnsentReason(RefusedWrite::Why why) {
    switch (why) {
        case RefusedWrite::Why::NoLink:
            return kTextNoLink;
        case RefusedWrite::Why::LinkEnded:
            return kTextLinkEndedUnsent;
        // A reason other than the two above still gets words, as a write the queue did not take.
        default:
            return kTextNotQueued;
    }
}

}  // namespace

QString WriteTexts::JoinedUnitNumber(uint8_t unit) {
    // Invisible; no line breaks on either side of it. A box breaks its lines after the dot of "NO.".
    constexpr char16_t kWordJoiner = u'\u2060';
    // Padded to two digits: unit 5 gives 05, unit 12 gives 12.
    return QChar(kWordJoiner) + QString::asprintf("%02d", unit);
}

QStringList WriteTexts::Refused(const std::vector<RefusedWrite>& writes) { return Lines(writes, RefusedWording); }

QStringList WriteTexts::Unanswered(const std::vector<RefusedWrite>& writes) { return Lines(writes, UnansweredWording); }

QStringList WriteTexts::Unsent(const std::vector<RefusedWrite>& writes) { return Lines(writes, UnsentWording); }

// The first write can speak for its group because the wording functions look at what and why
// alone, which all writes of a group share.
QStringList WriteTexts::Lines(const std::vector<RefusedWrite>& writes, WordingOf wordingOf) {
    QStringList lines;
    for (const std::vector<RefusedWrite>& group : Grouped(writes)) {
        const Wording wording = wordingOf(group.front());
        // With no text for one unit the group yields no line at all; this is how RefusedWording
        // keeps the mail kinds out.
        if (wording.oneUnit != 0) lines.append(Line(group, wording));
    }
    return lines;
}

std::vector<std::vector<RefusedWrite>> WriteTexts::Grouped(const std::vector<RefusedWrite>& writes) {
    std::vector<std::vector<RefusedWrite>> groups;
    for (const RefusedWrite& write : writes) {
        // Searching from the front and adding new groups at the end keeps them in the order of
        // their first write, which the lines then follow.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const std::vector<RefusedWrite>& held) { return SameKind(held.front(), write); });
        if (group == groups.end()) {
            groups.push_back({write});
            continue;
        }
        // A write equal to one already held is dropped, or its unit would be named twice in the
        // line.
        if (std::find(group->begin(), group->end(), write) == group->end()) group->push_back(write);
    }
    // Sorted once the groups are complete: units 7, 2 and 7 of one kind end as 2, 7. Sorting may
    // change which write is at the front, but not its what or why.
    for (std::vector<RefusedWrite>& group : groups)
        std::sort(group.begin(), group.end(),
                  [](const RefusedWrite& a, const RefusedWrite& b) { return a.unit < b.unit; });
    return groups;
}

// Picks the template by the number of units, then fills in the unit or the list, and the reason
// last.
QString WriteTexts::Line(const std::vector<RefusedWrite>& group, const Wording& wording) {
    QString line;
    // Tested before the size, so several clock writes still take the one plain text. A kind whose
    // units id is 0 has to answer false to NamesUnit, or a group of two would ask for text 0.
    if (!group.front().NamesUnit())
        line = Text(wording.oneUnit);
    else if (group.size() == 1)
        line = Text(wording.oneUnit).arg(JoinedUnitNumber(group.front().unit));
    else
        line = Text(wording.units).arg(UnitList(group));
    // QString::arg fills the lowest place marker left. With the unit already in %1 the reason
    // lands in %2; filled in first, it would take the unit's place. An empty reason means the
    // template has no place for one.
    return wording.why.isEmpty() ? line : line.arg(wording.why);
}

// The line breaks after a separator, never inside a unit's name.
QString WriteTexts::UnitList(const std::vector<RefusedWrite>& group) {
    QStringList units;
    for (const RefusedWrite& write : group) units.append(QStringLiteral("NO.") + JoinedUnitNumber(write.unit));
    // The separator is a translated string too and stands between names, not after the last: units
    // 2 and 7 give NO.02, the separator, NO.07.
    return units.join(Text(kTextUnitSeparator));
}

// Gathers the three possible answers for the kind of write first, then picks one by the reason.
WriteTexts::Wording WriteTexts::RefusedWording(const RefusedWrite& write) {
    // The station's answer: its refusal, its own error, or a reply that could not be read.
    struct Answers {
        Wording refused;
        Wording stationError;
        Wording unreadable;
    };
    // All ids start at 0, so a kind that no case names leaves the answers empty and gets no line.
    Answers answers;
    switch (write.what) {
        case RefusedWrite::What::Settings:
            answers = {{kTextSettingsRefused, kTextUnitsSettingsRefused, {}},
                       {kTextSettingsStationError, kTextUnitsSettingsStationError, {}},
                       {kTextSettingsReplyUnreadable, kTextUnitsSettingsReplyUnreadable, {}}};
            break;
        case RefusedWrite::What::ForcedIo:
            answers = {{kTextForcedIoRefused, kTextUnitsForcedIoRefused, {}},
                       {kTextForcedIoStationError, kTextUnitsForcedIoStationError, {}},
                       {kTextForcedIoReplyUnreadable, kTextUnitsForcedIoReplyUnreadable, {}}};
            break;
        case RefusedWrite::What::Clock:
            // The 0 in second place is the missing form for several units: these writes name none.
            answers = {{kTextClockRefused, 0, {}}, {kTextClockStationError, 0, {}}, {kTextClockReplyUnreadable, 0, {}}};
            break;
        case RefusedWrite::What::ErrorLog:
            answers = {{kTextErrorLogRefused, 0, {}},
                       {kTextErrorLogStationError, 0, {}},
                       {kTextErrorLogReplyUnreadable, 0, {}}};
            break;
        case RefusedWrite::What::LatchReset:
            answers = {{kTextLatchRefused, 0, {}}, {kTextLatchStationError, 0, {}}, {kTextLatchReplyUnreadable, 0, {}}};
            break;
        // A mail's answer is told by the window that sent it, which names what it wrote.
        case RefusedWrite::What::IolinkParams:
        case RefusedWrite::What::OnCountClear:
        case RefusedWrite::What::PortStorageClear:
        case RefusedWrite::What::DeviceScan:
            return {};
    }
    if (write.why == RefusedWrite::Why::StationError) return answers.stationError;
    if (write.why == RefusedWrite::Why::Unreadable) return answers.unreadable;
    // Any reason but the two above reads as a refusal.
    return answers.refused;
}

// The reason is not read here and stays empty in each wording, so Line fills in the unit or the
// list and nothing more.
WriteTexts::Wording WriteTexts::UnansweredWording(const RefusedWrite& write) {
    switch (write.what) {
        case RefusedWrite::What::Settings:
            return {kTextSettingsNotWritten, kTextUnitsSettingsNotWritten, {}};
        case RefusedWrite::What::ForcedIo:
            return {kTextForcedIoNotWritten, kTextUnitsForcedIoNotWritten, {}};
        case RefusedWrite::What::Clock:
            return {kTextClockNotWritten, 0, {}};
        case RefusedWrite::What::ErrorLog:
            return {kTextErrorLogNotCleared, 0, {}};
        case RefusedWrite::What::IolinkParams:
            return {kTextIolinkNotWritten, kTextUnitsIolinkNotWritten, {}};
        case RefusedWrite::What::LatchReset:
            return {kTextLatchNotMade, 0, {}};
        case RefusedWrite::What::OnCountClear:
            return {kTextOnCountClearNotMade, kTextUnitsOnCountClearNotMade, {}};
        case RefusedWrite::What::PortStorageClear:
            return {kTextPortStorageNotCleared, kTextUnitsPortStorageNotCleared, {}};
        case RefusedWrite::What::DeviceScan:
            return {kTextScanNotMade, 0, {}};
    }
    // Reached by a value no case names; its empty wording makes Lines pass over the group.
    return {};
}

// Mail kinds have texts here, unlike in RefusedWording: a mail that was not sent has no answer for
// its window to tell.
WriteTexts::Wording WriteTexts::UnsentWording(const RefusedWrite& write) {
    // Loaded up front because each case passes it on. It must not be empty: Line takes an empty
    // reason for none and would leave the place marker in the text.
    const QString why = Text(UnsentReason(write.why));
    switch (write.what) {
        case RefusedWrite::What::Settings:
            return {kTextSettingsNotSent, kTextUnitsSettingsNotSent, why};
        case RefusedWrite::What::ForcedIo:
            return {kTextForcedIoNotSent, kTextUnitsForcedIoNotSent, why};
        case RefusedWrite::What::Clock:
            return {kTextClockNotSent, 0, why};
        case RefusedWrite::What::ErrorLog:
            return {kTextErrorLogClearNotSent, 0, why};
        case RefusedWrite::What::IolinkParams:
            return {kTextIolinkNotSent, kTextUnitsIolinkNotSent, why};
        case RefusedWrite::What::LatchReset:
            return {kTextLatchNotSent, 0, why};
        case RefusedWrite::What::OnCountClear:
            return {kTextOnCountClearNotSent, kTextUnitsOnCountClearNotSent, why};
        case RefusedWrite::What::PortStorageClear:
            return {kTextPortStorageClearNotSent, kTextUnitsPortStorageClearNotSent, why};
        case RefusedWrite::What::DeviceScan:
            return {kTextScanNotSent, 0, why};
    }
    return {};
}
