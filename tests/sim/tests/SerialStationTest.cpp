/*
 * Runs a simulated station behind a pseudo-terminal and checks, byte for byte, what it answers to
 * command lines. The fixture loads a sample model, starts the station and opens its slave path
 * with a PtyClient, so a command goes client, pty, station and the reply comes back the same way.
 * Tests add fault rules before sending the command they should affect, then compare the bytes read
 * with the station's own record of traffic. Where silence is expected, a second command with a
 * known reply proves it without waiting for a timeout.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "PtyClient.h"
#include "sim/LineCodec.h"
#include "sim/SerialStation.h"

namespace ksvsim {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kGenerous{5000};  // a bound against hanging, never a speed goal

// The CR LF belongs to the constant because the client returns raw bytes, line endings included.
const std::string kSwitchReply = "CMD:0004,CNT:01,DATA:00000102,SUM:AD\r\n";
const std::string kOrderReply =
    "CMD:2000,CNT:02,DATA:0007000000;012B080100;022B180101;0351080400;04D3001010;,SUM:28\r\n";

std::string Line(const MemberList& members) { return LineCodec::Build(members); }

class SerialStationTest : public testing::Test {
protected:
    // A failed ASSERT here ends SetUp, and googletest then skips the test body, so tests can use
    // both pointers unchecked.
    void SetUp() override {
        std::string error;
        auto model = StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/sample.json", error);
        ASSERT_TRUE(model) << error;
        m_station = std::make_unique<SerialStation>(std::move(*model));
        ASSERT_TRUE(m_station->Start(error)) << error;
        m_client = std::make_unique<PtyClient>(m_station->SlavePath());
        ASSERT_TRUE(m_client->IsOpen()) << m_station->SlavePath();
    }

    // Sends one command and reads the given number of reply lines.
    std::string Ask(const std::string& line, size_t replyLines = 1) {
        // EXPECT rather than ASSERT, since ASSERT can only return from a void function. A reply
        // that never comes shows up as a short string in the caller's comparison.
        EXPECT_TRUE(m_client->Write(line));
        return m_client->ReadLines(replyLines);
    }

    // Members are destroyed in reverse order, so the client closes its end before the station goes
    // away.
    std::unique_ptr<SerialStation> m_station;
    std::unique_ptr<PtyClient> m_client;
};

TEST_F(SerialStationTest, AnswersWithTheExactReplyBytes) {
    EXPECT_EQ(m_station->SlavePath().rfind("/dev/pts/", 0), 0u) << m_station->SlavePath();
    EXPECT_EQ(Ask("CMD:0004,CNT:01,SUM:AA\r\n"), kSwitchReply);
    EXPECT_EQ(Ask("CMD:2000,CNT:02,SUM:A9\r\n"), kOrderReply);
    EXPECT_EQ(m_station->ReceivedLines(), (std::vector<std::string>{"CMD:0004,CNT:01,SUM:AA", "CMD:2000,CNT:02,SUM:A9"}));
}

// A station kept for hours counts its traffic without keeping it.
TEST_F(SerialStationTest, TrafficNotKeptIsStillCountedAndWaitedFor) {
    m_station->KeepTraffic(false);
    EXPECT_EQ(Ask("CMD:0004,CNT:01,SUM:AA\r\n"), kSwitchReply);
    // The reply can reach the client before the station has recorded the write, so wait before
    // looking at the records.
    EXPECT_TRUE(m_station->WaitForReceived(1, kGenerous));
    EXPECT_TRUE(m_station->WaitForWrites(1, kGenerous));
    EXPECT_EQ(m_station->ReceivedCount(), 1u);
    EXPECT_TRUE(m_station->ReceivedLines().empty());
    EXPECT_TRUE(m_station->Writes().empty());
}

TEST_F(SerialStationTest, CommandsWithoutReplyAreAnsweredBySilence) {
    // Each silent command is followed by one that is answered: the first bytes back are its reply.
    for (const std::string silent : {"CMD:0200,CNT:01,DATA:13", "CMD:E100,CNT:01,DATA:0", "CMD:E110,CNT:01"}) {
        // substr(4, 4) cuts the code out of the text, 0200 from the first entry; the whole text
        // serves as the failure label.
        ASSERT_TRUE(m_client->Write(Line({{"CMD", silent.substr(4, 4)}, {"CNT", "01"}})));
        EXPECT_EQ(Ask("CMD:0004,CNT:01,SUM:AA\r\n"), kSwitchReply) << silent;
    }
    // The non-last line of a multi-line write is not answered either; its last line is.
    ASSERT_TRUE(m_client->Write(Line({{"CMD", "5122"}, {"CNT", "03"}, {"UNIT", "02"}, {"RES", "OFF"},
                                      {"PART", "01"}, {"PALL", "02"}, {"DATA", "F0"}, {"DATA2", "F0"}})));
    EXPECT_EQ(Ask(Line({{"CMD", "5122"}, {"CNT", "03"}, {"UNIT", "02"}, {"PART", "00"}, {"PALL", "02"}})),
              Line({{"CMD", "5122"}, {"CNT", "03"}, {"UNIT", "02"}, {"RES", "OK"}}));
    // The answered line carried no DATA, so the forced output shows that the unanswered line
    // before it was applied too.
    EXPECT_TRUE(m_station->ModelSnapshot().Units()[2].outputForce.IsForced());
}

TEST_F(SerialStationTest, RefusesLinesWithAWrongChecksumWithoutReply) {
    // A9 is the sum that goes with CNT:02, so with CNT:01 it is wrong.
    ASSERT_TRUE(m_client->Write("CMD:2000,CNT:01,SUM:A9\r\n"));
    // The good command is split across two writes, and the station has to join "CMD:00" and "04"
    // into one line. The garbage line gets no reply and does not appear among the refused lines.
    ASSERT_TRUE(m_client->Write("garbage\r\nCMD:00"));
    EXPECT_EQ(Ask("04,CNT:01,SUM:AA\r\n"), kSwitchReply);
    EXPECT_EQ(m_station->RefusedLines(), std::vector<std::string>{"CMD:2000,CNT:01,SUM:A9"});
}

TEST_F(SerialStationTest, SilenceSkipsOnlyTheRepliesItCounts) {
    // The rule is limited to command 2000 and one reply, so the 0004 exchange in between must not
    // use it up.
    m_station->AddFault(FaultRule::Make(FaultKind::Silence, 0x2000, 1));
    ASSERT_TRUE(m_client->Write("CMD:2000,CNT:02,SUM:A9\r\n"));
    EXPECT_EQ(Ask("CMD:0004,CNT:01,SUM:AA\r\n"), kSwitchReply);
    EXPECT_EQ(Ask("CMD:2000,CNT:02,SUM:A9\r\n"), kOrderReply);
    EXPECT_TRUE(m_station->Faults().IsEmpty());
}

TEST_F(SerialStationTest, BadChecksumChangesOnlyTheSumDigits) {
    m_station->AddFault(FaultRule::Make(FaultKind::BadChecksum));
    const std::string reply = Ask("CMD:0004,CNT:01,SUM:AA\r\n");
    // The sum goes from AD to AE while the data stays the same.
    EXPECT_EQ(reply, "CMD:0004,CNT:01,DATA:00000102,SUM:AE\r\n");
    EXPECT_EQ(Ask("CMD:0004,CNT:01,SUM:AA\r\n"), kSwitchReply);
}

TEST_F(SerialStationTest, TornLineGoesOutInSeveralWritesWithGarbageFirst) {
    FaultRule torn = FaultRule::Make(FaultKind::Torn);
    torn.pieces = 3;
    m_station->AddFault(torn);
    FaultRule garbage = FaultRule::Make(FaultKind::Garbage);
    garbage.garbage = "\x01#?\r\n~";
    m_station->AddFault(garbage);
    const std::string expected = "\x01#?\r\n~" + kOrderReply;
    ASSERT_TRUE(m_client->Write("CMD:2000,CNT:02,SUM:A9\r\n"));
    // Reads by byte count because the garbage holds a CR LF of its own, which a line count would
    // take for the end of the reply.
    EXPECT_EQ(m_client->Read(expected.size()), expected);
    ASSERT_TRUE(m_station->WaitForWrites(3, kGenerous));
    const std::vector<std::string> writes = m_station->Writes();
    // The garbage adds no write of its own: it travels at the head of the first of the three
    // pieces.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0] + writes[1] + writes[2], expected);
    EXPECT_EQ(writes[0].rfind("\x01#?\r\n~", 0), 0u);
}

TEST_F(SerialStationTest, TwoLinesGoOutInOneWrite) {
    m_station->AddFault(FaultRule::Make(FaultKind::TwoLines, 0x2000));
    ASSERT_TRUE(m_client->Write("CMD:2000,CNT:02,SUM:A9\r\n"));
    ASSERT_TRUE(m_station->WaitForReceived(1, kGenerous));
    // The first reply is held back until a second one can share its write.
    EXPECT_TRUE(m_station->Writes().empty());
    EXPECT_EQ(Ask("CMD:0004,CNT:01,SUM:AA\r\n", 2), kOrderReply + kSwitchReply);
    // The station records a write after the bytes have left, so the client may read them first.
    ASSERT_TRUE(m_station->WaitForWrites(1, kGenerous));
    EXPECT_EQ(m_station->Writes(), std::vector<std::string>{kOrderReply + kSwitchReply});
}

TEST_F(SerialStationTest, LateReplyIsHeldUntilReleased) {
    FaultRule late = FaultRule::Make(FaultKind::Late, 0x2000);
    // Ten minutes is far beyond the client's 30 second bound, so only the release can bring this
    // reply in time.
    late.delayMs = 600000;
    m_station->AddFault(late);
    ASSERT_TRUE(m_client->Write("CMD:2000,CNT:02,SUM:A9\r\n"));
    EXPECT_EQ(Ask("CMD:0004,CNT:01,SUM:AA\r\n"), kSwitchReply);
    m_station->ReleaseHeldReplies();
    EXPECT_EQ(m_client->ReadLines(1), kOrderReply);
}

TEST_F(SerialStationTest, LateReplyComesAfterItsDelay) {
    FaultRule late = FaultRule::Make(FaultKind::Late);
    late.delayMs = 50;
    m_station->AddFault(late);
    EXPECT_EQ(Ask("CMD:0004,CNT:01,SUM:AA\r\n"), kSwitchReply);
}

TEST_F(SerialStationTest, ResNgSpoilsEveryResMember) {
    m_station->AddFault(FaultRule::Make(FaultKind::ResNg, 0x0010));
    // The expected line is built with its own sum, so the sum must match the text with NG in it.
    EXPECT_EQ(Ask(Line({{"CMD", "0010"}, {"CNT", "03"}, {"UNIT", "01"}})),
              Line({{"CMD", "0010"}, {"CNT", "03"}, {"RES", "NG"}, {"UNIT", "01"}, {"DATA", "010100000000"}}));
}

TEST_F(SerialStationTest, PartsOutOfOrderSendsTheSecondPartFirst) {
    // The small part size makes this reply three lines long, enough to see two swapped and the
    // third left in place.
    m_station->UpdateModel([](StationModel& model) { model.SetPartChars(200); });
    const std::string request = Line({{"CMD", "3010"}, {"CNT", "04"}, {"UNIT", "00"}});
    const std::string inOrder = Ask(request, 3);
    m_station->AddFault(FaultRule::Make(FaultKind::PartsOutOfOrder));
    const std::string swapped = Ask(request, 3);
    // Guards the offsets below: a missing CR LF would give npos, and adding 2 to that wraps round
    // to 1.
    ASSERT_EQ(PtyClient::CountLines(inOrder), 3u);
    const size_t firstEnd = inOrder.find("\r\n") + 2;
    const size_t secondEnd = inOrder.find("\r\n", firstEnd) + 2;
    const std::string first = inOrder.substr(0, firstEnd);
    const std::string second = inOrder.substr(firstEnd, secondEnd - firstEnd);
    // Parts are numbered downwards, so the first of three carries 02.
    EXPECT_NE(first.find("PART:02"), std::string::npos);
    EXPECT_EQ(swapped, second + first + inOrder.substr(secondEnd));
}

TEST_F(SerialStationTest, CloseMidReplyEndsTheStationSide) {
    m_station->AddFault(FaultRule::Make(FaultKind::CloseMidReply));
    const std::string received = Ask("CMD:2000,CNT:02,SUM:A9\r\n");
    // Half of the 85 bytes is 42, with no CR LF among them, so the read ends because the port
    // fails and not because a line is complete.
    EXPECT_EQ(received, kOrderReply.substr(0, kOrderReply.size() / 2));
    EXPECT_TRUE(m_client->Failed());
    EXPECT_TRUE(m_station->IsClosed());
    m_station->Stop();
    // A repeated Stop must be harmless, even after the station closed its side itself.
    m_station->Stop();
}

TEST_F(SerialStationTest, StopsCleanlyWithAReplyHeld) {
    FaultRule late = FaultRule::Make(FaultKind::Late);
    late.delayMs = 600000;
    m_station->AddFault(late);
    ASSERT_TRUE(m_client->Write("CMD:2000,CNT:02,SUM:A9\r\n"));
    // Makes sure the command has arrived before Stop is called.
    ASSERT_TRUE(m_station->WaitForReceived(1, kGenerous));
    m_station->Stop();
    std::string error;
    // A stopped station cannot be started again; Start returns false and fills in the error.
    EXPECT_FALSE(m_station->Start(error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SerialStationTest, TheProgramSideMayCloseAndReopenThePort) {
    EXPECT_EQ(Ask("CMD:0004,CNT:01,SUM:AA\r\n"), kSwitchReply);
    // The new client opens the path before the assignment destroys the old one, so both are open
    // for a moment.
    m_client = std::make_unique<PtyClient>(m_station->SlavePath());
    ASSERT_TRUE(m_client->IsOpen());
    EXPECT_EQ(Ask("CMD:2000,CNT:02,SUM:A9\r\n"), kOrderReply);
}

}  // namespace
}  // namespace ksvsim
