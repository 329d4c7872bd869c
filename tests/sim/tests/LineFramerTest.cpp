/*
 * Feeds a LineFramer bytes in pieces, as a serial line may deliver them, and checks that it cuts
 * out whole lines from CMD up to CR LF, in order.
 */
#include <gtest/gtest.h>

#include "sim/LineFramer.h"

namespace ksvsim {
namespace {

// Takes lines until Next finds no further whole one; a started line stays in the framer for later
// feeds.
std::vector<std::string> Lines(LineFramer& framer) {
    std::vector<std::string> lines;
    std::string line;
    while (framer.Next(line)) lines.push_back(line);
    return lines;
}

TEST(LineFramerTest, DropsBytesBeforeCmdAndWaitsForCrLf) {
    LineFramer framer;
    framer.Feed("12\r\nCMD:2000,CN");
    EXPECT_TRUE(Lines(framer).empty());
    framer.Feed("T:01,SUM:A8");
    EXPECT_TRUE(Lines(framer).empty());
    framer.Feed("\r\n");
    EXPECT_EQ(Lines(framer), std::vector<std::string>{"CMD:2000,CNT:01,SUM:A8"});
}

TEST(LineFramerTest, CutsTwoLinesOfOneFeedInOrder) {
    LineFramer framer;
    framer.Feed("CMD:2000,CNT:01,SUM:A8\r\nCMD:0004,CNT:02,SUM:AB\r\n");
    EXPECT_EQ(Lines(framer), (std::vector<std::string>{"CMD:2000,CNT:01,SUM:A8", "CMD:0004,CNT:02,SUM:AB"}));
}

TEST(LineFramerTest, FindsCmdSplitAcrossFeeds) {
    LineFramer framer;
    // The trailing CM must be kept when the bytes before it are dropped.
    framer.Feed("xxxxxxCM");
    framer.Feed("D:2000,CNT:01,SUM:A8\r\n");
    EXPECT_EQ(Lines(framer), std::vector<std::string>{"CMD:2000,CNT:01,SUM:A8"});
}

TEST(LineFramerTest, ALineCutOffBeforeItsCrLfGivesWayToTheNextLine) {
    LineFramer framer;
    // A CMD inside an unfinished line starts a new one.
    framer.Feed("CMD:2000,CNTCMD:0004,CNT:02,SUM:AB\r\n");
    EXPECT_EQ(Lines(framer), std::vector<std::string>{"CMD:0004,CNT:02,SUM:AB"});
}

}  // namespace
}  // namespace ksvsim
