/*
 * Checks which text a TextCollection answers for an id: its own first, then that of the one
 * collection linked to it. Reading replaces the own texts and leaves the link.
 */
#include <gtest/gtest.h>

#include "iodd/XmlFixture.h"
#include "iodd/xml/TextCollection.h"

namespace {

XmlElement Language(const std::string& texts) { return ParseXml("<PrimaryLanguage xml:lang=\"en\">" + texts + "</PrimaryLanguage>"); }

// GetText leaves its argument alone when it finds nothing, so the marker means not found and stays
// distinct from a text that is empty.
std::string Text(const TextCollection& texts, const std::string& id) {
    std::string text = "(unchanged)";
    texts.GetText(id, text);
    return text;
}

TEST(TextCollectionTest, LaterTextOfTheSameIdWinsAndOtherChildrenAreIgnored) {
    TextCollection texts;
    EXPECT_TRUE(texts.ReadFromXml(Language(
        "<Text id=\"T1\" value=\"A\"/><Text id=\"T1\" value=\"B\"/><Other id=\"T2\" value=\"C\"/><Text id=\"E\" value=\"\"/>")));
    EXPECT_EQ(Text(texts, "T1"), "B");
    EXPECT_EQ(Text(texts, "T2"), "(unchanged)");
    EXPECT_EQ(Text(texts, "E"), "");
    EXPECT_EQ(Text(texts, "t1"), "(unchanged)");
}

TEST(TextCollectionTest, LinkedCollectionAnswersWhatTheOwnTextsLackButItsOwnLinkIsNotFollowed) {
    TextCollection third;
    third.ReadFromXml(Language("<Text id=\"T3\" value=\"third\"/>"));
    TextCollection standard;
    standard.ReadFromXml(Language("<Text id=\"T2\" value=\"standard\"/><Text id=\"Both\" value=\"standard\"/>"));
    // The chain runs from device to standard to third. T3 is found from standard, one step away,
    // but not from device, two steps away.
    standard.SetLinked(&third);
    TextCollection device;
    device.ReadFromXml(Language("<Text id=\"Both\" value=\"device\"/>"));

    EXPECT_EQ(Text(device, "T2"), "(unchanged)");
    EXPECT_TRUE(device.SetLinked(&standard));
    EXPECT_EQ(Text(device, "T2"), "standard");
    EXPECT_EQ(Text(device, "Both"), "device");
    EXPECT_EQ(Text(device, "T3"), "(unchanged)");
    EXPECT_EQ(Text(standard, "T3"), "third");
}

TEST(TextCollectionTest, ReadingAgainReplacesTheOwnTextsAndKeepsTheLink) {
    TextCollection standard;
    standard.ReadFromXml(Language("<Text id=\"S\" value=\"std\"/>"));
    TextCollection device;
    // The link is set before either read, so S is found at the end only if both reads leave it in
    // place.
    device.SetLinked(&standard);
    device.ReadFromXml(Language("<Text id=\"Old\" value=\"old\"/>"));
    device.ReadFromXml(Language("<Text id=\"New\" value=\"new\"/>"));
    EXPECT_EQ(Text(device, "Old"), "(unchanged)");
    EXPECT_EQ(Text(device, "New"), "new");
    EXPECT_EQ(Text(device, "S"), "std");
}

}  // namespace
