#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/serial/CComToDataIF.h"
#include "comm/serial/MemValSet.h"
#include "comm/serial/ServedRequests.h"
#include "data/CDataMgr.h"
#include "data/RefusedWrite.h"
#include "data/WriteRefusals.h"

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

std::vector<MemValSet> Table(const Members& members) {
    std::vector<MemValSet> sets(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        EXPECT_TRUE(sets[i].SetMemVal(members[i].first, members[i].second));
    return sets;
}

struct RefusalCase {
    const char* name;
    Members members;
    std::optional<RefusedWrite> refused;
};

TEST(RefusedWrite, OnlyASettingsOrForcedIoWriteAnsweredNgIsARefusal) {
    const RefusalCase cases[] = {
        {"settings",
         {{"CMD", "3110"}, {"CNT", "01"}, {"UNIT", "03"}, {"RES", "NG"}},
         RefusedWrite{RefusedWrite::What::Settings, 3}},
        {"forced inputs",
         {{"CMD", "5121"}, {"UNIT", "0A"}, {"RES", "NG"}},
         RefusedWrite{RefusedWrite::What::ForcedIo, 10}},
        {"forced outputs",
         {{"CMD", "5122"}, {"UNIT", "01"}, {"RES", "NG"}},
         RefusedWrite{RefusedWrite::What::ForcedIo, 1}},
        {"settings refused over the web",
         {{"CMD", "3110"}, {"UNIT", "03"}, {"RES", "NG"}, {"HTTP", "400"}},
         RefusedWrite{RefusedWrite::What::Settings, 3, RefusedWrite::Why::Refused}},
        {"settings failing in the station",
         {{"CMD", "3110"}, {"UNIT", "03"}, {"RES", "NG"}, {"HTTP", "500"}},
         RefusedWrite{RefusedWrite::What::Settings, 3, RefusedWrite::Why::StationError}},
        {"forced outputs failing in the station",
         {{"CMD", "5122"}, {"UNIT", "01"}, {"RES", "NG"}, {"HTTP", "503"}},
         RefusedWrite{RefusedWrite::What::ForcedIo, 1, RefusedWrite::Why::StationError}},
        {"settings whose reply could not be read",
         {{"CMD", "3110"}, {"UNIT", "03"}, {"RES", CComToDataIF::kUnreadableResult}},
         RefusedWrite{RefusedWrite::What::Settings, 3, RefusedWrite::Why::Unreadable}},
        {"forced outputs whose reply could not be read",
         {{"CMD", "5122"}, {"UNIT", "01"}, {"RES", CComToDataIF::kUnreadableResult}},
         RefusedWrite{RefusedWrite::What::ForcedIo, 1, RefusedWrite::Why::Unreadable}},
        {"accepted", {{"CMD", "3110"}, {"UNIT", "03"}, {"RES", "OK"}}, std::nullopt},
        {"a read", {{"CMD", "3010"}, {"UNIT", "03"}, {"RES", "NG"}}, std::nullopt},
        {"no unit", {{"CMD", "5122"}, {"RES", "NG"}}, std::nullopt},
        {"unit not hexadecimal", {{"CMD", "5122"}, {"UNIT", "0G"}, {"RES", "NG"}}, std::nullopt},
        {"unit past 255", {{"CMD", "5122"}, {"UNIT", "100"}, {"RES", "NG"}}, std::nullopt},
        {"no result", {{"CMD", "3110"}, {"UNIT", "03"}}, std::nullopt},
        // The station's own writes name no unit. Only the web answers the clock and the error
        // log with a result: their replies over USB carry no RES.
        {"the clock refused over the web",
         {{"CMD", "0100"}, {"RES", "NG"}, {"HTTP", "400"}},
         RefusedWrite{RefusedWrite::What::Clock, 0, RefusedWrite::Why::Refused}},
        {"the error log failing in the station",
         {{"CMD", "4100"}, {"RES", "NG"}, {"HTTP", "500"}},
         RefusedWrite{RefusedWrite::What::ErrorLog, 0, RefusedWrite::Why::StationError}},
        {"the latch reset refused", {{"CMD", "1100"}, {"CNT", "04"}, {"RES", "NG"}}, RefusedWrite{RefusedWrite::What::LatchReset}},
        {"the latch reset taken", {{"CMD", "1100"}, {"CNT", "04"}, {"RES", "OK"}}, std::nullopt},
        // A mail's refusal is told by the window that sent it.
        {"a clear mail refused", {{"CMD", "E210"}, {"UNIT", "03"}, {"RES", "NG"}}, std::nullopt},
        {"the clock's reply unreadable",
         {{"CMD", "0100"}, {"RES", CComToDataIF::kUnreadableResult}},
         RefusedWrite{RefusedWrite::What::Clock, 0, RefusedWrite::Why::Unreadable}},
        {"the error log's reply unreadable",
         {{"CMD", "4100"}, {"RES", CComToDataIF::kUnreadableResult}},
         RefusedWrite{RefusedWrite::What::ErrorLog, 0, RefusedWrite::Why::Unreadable}},
        {"forced outputs of no unit whose reply could not be read",
         {{"CMD", "5122"}, {"RES", CComToDataIF::kUnreadableResult}},
         std::nullopt},
    };
    for (const RefusalCase& c : cases) {
        const std::vector<MemValSet> sets = Table(c.members);
        EXPECT_EQ(RefusedWrite::FromReply(sets.data(), static_cast<int>(sets.size())), c.refused) << c.name;
    }
}

// The hub keeps each refusal, in order, until the windows take them; nothing else is stored.
TEST(RefusedWrite, TheHubKeepsRefusalsUntilTakenOnce) {
    CDataMgr hub;
    for (const Members& members : {Members{{"CMD", "5122"}, {"UNIT", "01"}, {"RES", "NG"}},
                                   Members{{"CMD", "3110"}, {"UNIT", "02"}, {"RES", "NG"}}}) {
        const std::vector<MemValSet> sets = Table(members);
        EXPECT_TRUE(hub.ReceiveReply(sets.data(), static_cast<int>(sets.size())));
    }
    EXPECT_EQ(hub.TakeRefusedWrites(), (std::vector<RefusedWrite>{{RefusedWrite::What::ForcedIo, 1},
                                                                  {RefusedWrite::What::Settings, 2}}));
    EXPECT_TRUE(hub.TakeRefusedWrites().empty());
}

// A write of several lines may be refused line by line, and a write sent again after a time-out
// refused again: the windows hear of each write's refusal once, and again only after the next
// write of that unit's settings or forced I/O.
TEST(RefusedWrite, EachWriteIsToldRefusedOnceHoweverManyOfItsLinesAreRefused) {
    const RefusedWrite settings{RefusedWrite::What::Settings, 5};
    const RefusedWrite forcedIo{RefusedWrite::What::ForcedIo, 5};
    WriteRefusals refusals;
    refusals.WriteSent(settings);
    refusals.WriteSent(forcedIo);
    for (int line = 0; line < 3; ++line) refusals.Refused(settings);
    refusals.Refused(forcedIo);
    EXPECT_EQ(refusals.Take(), (std::vector<RefusedWrite>{settings, forcedIo}));
    refusals.Refused(settings);
    EXPECT_TRUE(refusals.Take().empty()) << "a late line of the same write";

    refusals.WriteSent(settings);
    refusals.Refused(settings);
    refusals.Refused(forcedIo);
    EXPECT_EQ(refusals.Take(), (std::vector<RefusedWrite>{settings})) << "only the write sent again";
}

// A write is sent as FromWrite names it, with no reason; the station's error on it must not
// outlive the next write of the same unit, or that write's failure goes untold.
TEST(RefusedWrite, EveryWriteTheStationFailsOnIsToldEachTime) {
    for (const uint16_t code : {uint16_t{0x3110}, uint16_t{0x5122}}) {
        RefusedWrite failed = *RefusedWrite::FromWrite(code, 1);
        failed.why = RefusedWrite::Why::StationError;
        WriteRefusals refusals;
        for (int write = 0; write < 2; ++write) {
            refusals.WriteSent(*RefusedWrite::FromWrite(code, 1));
            refusals.Refused(failed);
            EXPECT_EQ(refusals.Take(), (std::vector<RefusedWrite>{failed})) << std::hex << code << " write " << write;
        }
    }
}

TEST(RefusedWrite, TheHubTellsTheLinesOfOneRefusedWriteOnce) {
    CDataMgr hub;
    for (const char* part : {"02", "01", "00"}) {
        const std::vector<MemValSet> sets =
            Table({{"CMD", "5122"}, {"CNT", "07"}, {"UNIT", "05"}, {"PART", part}, {"RES", "NG"}});
        EXPECT_TRUE(hub.ReceiveReply(sets.data(), static_cast<int>(sets.size())));
    }
    EXPECT_EQ(hub.TakeRefusedWrites(), (std::vector<RefusedWrite>{{RefusedWrite::What::ForcedIo, 5}}));
}

bool DeliverFor(CDataMgr& hub, uint32_t request, const Members& members) {
    const std::vector<MemValSet> sets = Table(members);
    return hub.ReceiveRequestReply(ServedRequests(request), sets.data(), static_cast<int>(sets.size()));
}

// A refusal is one of its request. "All unit cancel" writes a unit's forced inputs and its forced
// outputs: the reply to the first cannot be read, the station refuses the second, and both are
// told. The second refused again with its own request (sent again after a time-out) is told once;
// a refusal whose reply names no request is the same write as any refused of its kind and unit.
TEST(RefusedWrite, TheHubTellsTheRefusalOfEachRequestOnce) {
    const char* const kUnreadable = CComToDataIF::kUnreadableResult;
    CDataMgr hub;
    EXPECT_TRUE(DeliverFor(hub, 11, {{"CMD", "5121"}, {"UNIT", "01"}, {"RES", kUnreadable}}));
    for (int answer = 0; answer < 2; ++answer)
        EXPECT_TRUE(DeliverFor(hub, 12, {{"CMD", "5122"}, {"UNIT", "01"}, {"RES", "NG"}, {"HTTP", "400"}}));
    const std::vector<MemValSet> unnamed = Table({{"CMD", "5122"}, {"UNIT", "01"}, {"RES", "NG"}});
    EXPECT_TRUE(hub.ReceiveReply(unnamed.data(), static_cast<int>(unnamed.size())));
    EXPECT_EQ(hub.TakeRefusedWrites(),
              (std::vector<RefusedWrite>{{RefusedWrite::What::ForcedIo, 1, RefusedWrite::Why::Unreadable},
                                         {RefusedWrite::What::ForcedIo, 1, RefusedWrite::Why::Refused}}));
    EXPECT_TRUE(hub.TakeRefusedWrites().empty());
}

// The clock write, the error log's clear and the latch reset name no unit: a refusal of them or
// a reply to them that cannot be read is told all the same, each request once.
TEST(RefusedWrite, TheHubTellsTheStationsOwnWritesRefusedOrUnreadable) {
    const char* const kUnreadable = CComToDataIF::kUnreadableResult;
    CDataMgr hub;
    EXPECT_TRUE(DeliverFor(hub, 21, {{"CMD", "0100"}, {"RES", kUnreadable}}));
    EXPECT_TRUE(DeliverFor(hub, 21, {{"CMD", "0100"}, {"RES", kUnreadable}}));
    EXPECT_TRUE(DeliverFor(hub, 22, {{"CMD", "4100"}, {"RES", kUnreadable}}));
    EXPECT_TRUE(DeliverFor(hub, 23, {{"CMD", "0100"}, {"RES", "NG"}, {"HTTP", "403"}}));
    EXPECT_TRUE(DeliverFor(hub, 24, {{"CMD", "1100"}, {"RES", "NG"}, {"HTTP", "503"}}));
    EXPECT_EQ(hub.TakeRefusedWrites(),
              (std::vector<RefusedWrite>{{RefusedWrite::What::Clock, 0, RefusedWrite::Why::Unreadable},
                                         {RefusedWrite::What::ErrorLog, 0, RefusedWrite::Why::Unreadable},
                                         {RefusedWrite::What::Clock, 0, RefusedWrite::Why::Refused},
                                         {RefusedWrite::What::LatchReset, 0, RefusedWrite::Why::StationError}}));
}

TEST(RefusedWrite, TheWritesAreTheSettingsTheForcedIoAndTheStationsOwn) {
    EXPECT_EQ(RefusedWrite::FromWrite(0x3110, 3), (RefusedWrite{RefusedWrite::What::Settings, 3}));
    EXPECT_EQ(RefusedWrite::FromWrite(0x5121, 4), (RefusedWrite{RefusedWrite::What::ForcedIo, 4}));
    EXPECT_EQ(RefusedWrite::FromWrite(0x5122, 17), (RefusedWrite{RefusedWrite::What::ForcedIo, 17}));
    EXPECT_EQ(RefusedWrite::FromWrite(0x3010, 3), std::nullopt);
    EXPECT_EQ(RefusedWrite::FromWrite(0x3110, 256), std::nullopt);
    // The clock and the error log are the station's own: no unit.
    EXPECT_EQ(RefusedWrite::FromWrite(0x0100, 0), (RefusedWrite{RefusedWrite::What::Clock, 0}));
    EXPECT_EQ(RefusedWrite::FromWrite(0x4100, 7), (RefusedWrite{RefusedWrite::What::ErrorLog, 0}));
    EXPECT_EQ(RefusedWrite::FromWrite(0x1100, 0), (RefusedWrite{RefusedWrite::What::LatchReset, 0}));
    EXPECT_EQ(RefusedWrite::FromWrite(0x4000, 0), std::nullopt);
    EXPECT_EQ(RefusedWrite::FromWrite(0xE210, 3), std::nullopt) << "a mail is named by its text";
}

// A mail is a write the user makes when it clears a unit's counts or data storage, writes an ISDU
// index or scans the ports; its text starts with its kind's two letters, an ISDU request's port
// byte carries the write flag.
TEST(RefusedWrite, TheMailsTheUserMakesAreTheClearsTheIsduWritesAndTheScan) {
    struct MailCase {
        const char* text;
        std::optional<RefusedWrite> write;
    };
    const MailCase cases[] = {
        {"4F4300000000", RefusedWrite{RefusedWrite::What::OnCountClear, 5}},
        {"444300000003", RefusedWrite{RefusedWrite::What::PortStorageClear, 5}},
        {"4953810050000102", RefusedWrite{RefusedWrite::What::IolinkParams, 5}},
        {"495301005000", std::nullopt},  // an ISDU read
        {"4F4E0100", std::nullopt},      // the ON counts read
        {"53570000", RefusedWrite{RefusedWrite::What::DeviceScan, 5}},
        {"", std::nullopt},
    };
    for (const MailCase& c : cases) EXPECT_EQ(RefusedWrite::FromMail(c.text, 5), c.write) << c.text;
    EXPECT_EQ(RefusedWrite::FromMail("4F4300000000", 256), std::nullopt) << "no unit past 255";
}

}  // namespace
