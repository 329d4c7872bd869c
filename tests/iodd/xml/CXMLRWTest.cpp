/*
 * Loads documents from files into CXMLRW and checks the resulting XmlElement tree, the choice
 * FindElement makes among several matches, and what a failed load reports and leaves behind. Texts
 * reach the reader through XmlFixtureFile, or through ParseXml where only the root element
 * matters. Several tests load more than once with one reader, because its two pieces of state
 * follow different rules: a failed load keeps the former tree but replaces the parse error.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <iterator>
#include <string>

#include "iodd/XmlFixture.h"
#include "iodd/xml/CXMLRW.h"

namespace {

std::vector<std::string> ChildNames(const XmlElement& element) {
    std::vector<std::string> names;
    for (const XmlElement& child : element.children) names.push_back(child.name);
    return names;
}

TEST(CXMLRWTest, TreeKeepsAttributesInOrderChildElementsAndTheLastText) {
    XmlFixtureFile file("<?xml version=\"1.0\"?>\n<A x=\"1\" y=\"2\"><B/>t1<!-- note --><C/>t2</A>");
    CXMLRW reader;
    ASSERT_TRUE(reader.LoadFile(file.Path()));
    const XmlElement& root = reader.GetRoot();
    EXPECT_EQ(root.name, "A");
    EXPECT_EQ(root.attributes, (std::vector<XmlAttributePair>{{"x", "1"}, {"y", "2"}}));
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"B", "C"}));
    // Texts are not joined: t1 ends at C, and t2 after it takes its place.
    EXPECT_EQ(root.text, "t2");
    EXPECT_TRUE(root.children[0].text.empty());
}

TEST(CXMLRWTest, NamesKeepPrefixesAndNamespaceDeclarationsAreAttributes) {
    const XmlElement root = ParseXml(
        "<io:IODevice xmlns:io=\"urn:io\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" v=\"1\">"
        "<io:Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/></io:IODevice>");
    EXPECT_EQ(root.name, "io:IODevice");
    // Comparing vectors checks the order too, so the namespace declarations must keep their places
    // before v.
    EXPECT_EQ(root.attributes,
              (std::vector<XmlAttributePair>{
                  {"xmlns:io", "urn:io"}, {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"}, {"v", "1"}}));
    ASSERT_EQ(root.children.size(), 1u);
    const XmlElement& datatype = root.children[0];
    EXPECT_EQ(datatype.name, "io:Datatype");
    // The lookup takes the name as written, prefix included, so xsi:type is found and a bare type
    // is not.
    ASSERT_TRUE(datatype.HasAttribute("xsi:type"));
    EXPECT_FALSE(datatype.HasAttribute("type"));
    EXPECT_EQ(datatype.GetAttribute("xsi:type").second, "UIntegerT");
    EXPECT_EQ(datatype.GetAttribute("bitLength"), (XmlAttributePair{"bitLength", "8"}));
}

// An element's text is the last run of plain characters directly inside it. CDATA, processing
// instructions and runs of mere white space do not count and do not displace an earlier run, and a
// child's text stays with the child. So first<B>inner</B>second<?pi data?> gives second, while a
// last child with nothing after it leaves the run before it standing.
TEST(CXMLRWTest, TextRule) {
    struct Case {
        const char* xml;
        const char* text;
    };
    // Entities do not split a run: the fourth case comes out as the one text "a & b <c> A", with
    // &#x41; read as the letter A. Blanks around and inside a run are kept.
    const Case cases[] = {
        {"<A><![CDATA[cdata only]]></A>", ""},
        {"<A>  \n\t </A>", ""},
        {"<A> keep  blanks </A>", " keep  blanks "},
        {"<A>a &amp; b &lt;c&gt; &#x41;</A>", "a & b <c> A"},
        {"<A>first<B>inner</B>second<?pi data?></A>", "second"},
        {"<A>only first<B/></A>", "only first"},
        {"<A>before<![CDATA[cdata]]></A>", "before"},
        {"<A><B/>after</A>", "after"},
        {"<A>\xE6\x97\xA5\xE6\x9C\xAC</A>", "\xE6\x97\xA5\xE6\x9C\xAC"},
    };
    for (const Case& c : cases) {
        const XmlElement root = ParseXml(c.xml);
        EXPECT_EQ(root.name, "A") << c.xml;
        EXPECT_EQ(root.text, c.text) << c.xml;
    }
}

// Of the root's children P, Q and S, the last one that holds an X is Q; S has none and is passed
// over. Within Q the first match in document order wins, which gives q-first rather than q-second
// or p-deep.
TEST(CXMLRWTest, FindElementAnswersTheFirstMatchInTheLastTopLevelChildThatHasOne) {
    XmlFixtureFile file(
        "<R><P><P1><X id=\"p-deep\"/></P1></P><Q><X id=\"q-first\"/><X id=\"q-second\"/></Q><S/></R>");
    CXMLRW reader;
    ASSERT_TRUE(reader.LoadFile(file.Path()));
    const XmlElement* found = reader.FindElement("X");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetAttribute("id").second, "q-first");

    const XmlElement* p = reader.FindElement("P");
    ASSERT_NE(p, nullptr);
    // A search from a given element stays within it, so the X that the whole search passes over in
    // P is found here.
    const XmlElement* inP = CXMLRW::FindElementIn("X", p);
    ASSERT_NE(inP, nullptr);
    EXPECT_EQ(inP->GetAttribute("id").second, "p-deep");
    // The starting element is itself a candidate, and the answer is a pointer to it and not to a
    // copy.
    EXPECT_EQ(CXMLRW::FindElementIn("P", p), p);

    EXPECT_EQ(reader.FindElement("R"), &reader.GetRoot());
    // Names are compared with their case: x does not find X.
    EXPECT_EQ(reader.FindElement("x"), nullptr);
    EXPECT_EQ(reader.FindElement("Nowhere"), nullptr);
    EXPECT_EQ(CXMLRW::FindElementIn("X", nullptr), nullptr);
}

TEST(CXMLRWTest, SecondLoadReplacesTheTreeAndAFailedLoadKeepsIt) {
    XmlFixtureFile first("<First><OnlyInFirst/></First>");
    XmlFixtureFile second("<Second><OnlyInSecond/></Second>");
    XmlFixtureFile broken("<Broken><Unclosed></Broken>");
    CXMLRW reader;
    ASSERT_TRUE(reader.LoadFile(first.Path()));
    ASSERT_TRUE(reader.LoadFile(second.Path()));
    EXPECT_EQ(reader.FindElement("OnlyInFirst"), nullptr);
    EXPECT_NE(reader.FindElement("OnlyInSecond"), nullptr);

    // Three kinds of failure follow one another: no such file, a document that is not well formed,
    // and an empty path. The tree of the second load has to outlast them together.
    EXPECT_FALSE(reader.LoadFile(first.Path() + ".missing"));
    EXPECT_FALSE(reader.LoadFile(broken.Path()));
    EXPECT_FALSE(reader.LoadFile(""));
    EXPECT_EQ(reader.GetRoot().name, "Second");
    EXPECT_NE(reader.FindElement("OnlyInSecond"), nullptr);
}

// A file that is not XML names the parser's fault and its line; one that is empty or ends before
// its document does, and one refused for what it holds, name none. Each load follows one that
// failed on another fault, which no later load keeps.
TEST(CXMLRWTest, AFailedLoadKeepsTheParsersFaultAndLineUnlessTheFileIsEmptyOrCutShort) {
    const struct {
        const char* name;
        std::string xml;
        const char* description;
        int line;
    } cases[] = {
        {"mismatched end tag",
         "<?xml version=\"1.0\"?>\n<IODevice>\n  <DocumentInfo></Document>\n</IODevice>\n",
         "Start-end tags mismatch", 3},
        {"CR LF line ends", "<A>\r\n<B>\r\n</C>\r\n</A>\r\n", "Start-end tags mismatch", 3},
        {"unquoted attribute", "<IODevice>\n<DocumentInfo version=V1/>\n</IODevice>",
         "Error parsing element attribute", 2},
        {"stray end tag on the last line", "<A>\n<B/>\n</A>\n</C>", "Start-end tags mismatch", 4},
        {"empty", "", "", 0},
        {"white space only", " \n\t\n", "", 0},
        {"declaration only", "<?xml version=\"1.0\"?>\n", "", 0},
        {"cut in a start tag", "<IODevice>\n<DocumentInfo", "", 0},
        {"cut in an attribute value", "<IODevice>\n<DocumentInfo version=\"V1", "", 0},
        {"cut in an end tag", "<IODevice>\n<DocumentInfo/>\n</IODev", "", 0},
        {"cut after a line", "<IODevice>\n<DocumentInfo/>\n", "", 0},
        {"cut after the root's start tag", "<IODevice>", "", 0},
        {"document type declaration", "<!DOCTYPE A><A/>", "", 0},
    };
    XmlFixtureFile otherFault("<A>\n<B x=1/></A>");
    CXMLRW reader;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        XmlFixtureFile file(test.xml);
        ASSERT_FALSE(reader.LoadFile(otherFault.Path()));
        ASSERT_EQ(reader.LastParseError().line, 2);
        EXPECT_FALSE(reader.LoadFile(file.Path()));
        EXPECT_EQ(reader.LastParseError().description, test.description);
        EXPECT_EQ(reader.LastParseError().line, test.line);
    }
    XmlFixtureFile good("<A/>");
    // A load that succeeds has to clear the error as well, so a fault is set once more before it.
    ASSERT_FALSE(reader.LoadFile(otherFault.Path()));
    ASSERT_TRUE(reader.LoadFile(good.Path()));
    EXPECT_EQ(reader.LastParseError().description, "");
    EXPECT_EQ(reader.LastParseError().line, 0);
}

// Wherever a real IODD file is cut, in a tag's name, an attribute value, a text or an end tag, the
// parser's fault is not named: it says no more than that the file ends early.
TEST(CXMLRWTest, ARealIoddFileCutAnywhereNamesNoFault) {
    SKIP_WITHOUT_SHARED_IODD();
    std::ifstream whole(SharedIoddDir() + "/community-examples/IO-Link-01-BasicDevice-20211215-IODD1.1.xml",
                        std::ios::binary);
    // The extra parentheses around the first argument keep the line from being read as the
    // declaration of a function. The stream is binary, so lengths count the bytes of the file.
    const std::string content((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // An unreadable file would give an empty string, and the loop below would then check nothing.
    ASSERT_GT(content.size(), 1000u);
    CXMLRW reader;
    testing::internal::CaptureStderr();
    // Every fifth length, so that each kind of place is met many times.
    for (size_t length = 0; length < content.size(); length += 5) {
        XmlFixtureFile cut(content.substr(0, length));
        EXPECT_FALSE(reader.LoadFile(cut.Path())) << length;
        EXPECT_EQ(reader.LastParseError().description, "")
            << "cut after " << length << " bytes: ..." << content.substr(length < 40 ? 0 : length - 40, 40);
    }
    testing::internal::GetCapturedStderr();
}

TEST(CXMLRWTest, DocumentTypeDeclarationsAreRefusedWithoutReadingOutside) {
    XmlFixtureFile secret("TOP-SECRET");
    // In the second case a holds ten characters and each of the entities b to i repeats the one
    // before it ten times, so expanding &i; would give 10^9 characters. The declaration has to be
    // refused before such work starts.
    const std::string cases[] = {
        // external entity
        "<?xml version=\"1.0\"?><!DOCTYPE A [<!ENTITY xxe SYSTEM \"file://" + secret.Path() +
            "\">]><A>&xxe;</A>",
        // entity-expansion bomb
        "<?xml version=\"1.0\"?><!DOCTYPE A [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">"
        "<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]><A>&i;</A>",
        // external DTD
        "<?xml version=\"1.0\"?><!DOCTYPE A SYSTEM \"file://" + secret.Path() + "\"><A/>",
    };
    XmlFixtureFile good("<Good/>");
    for (const std::string& xml : cases) {
        XmlFixtureFile file(xml);
        CXMLRW reader;
        // The good tree is there first, so finding Good after the refusal shows that nothing of
        // the refused document replaced it.
        ASSERT_TRUE(reader.LoadFile(good.Path()));
        EXPECT_FALSE(reader.LoadFile(file.Path())) << xml;
        EXPECT_EQ(reader.GetRoot().name, "Good");
    }
}

TEST(CXMLRWTest, UndeclaredEntityIsNeverExpanded) {
    const XmlElement root = ParseXml("<A>&xxe;</A>");
    EXPECT_EQ(root.text.find("SECRET"), std::string::npos);
}

// Gives depth elements, each the only child of the one before: Nested(2) is <E><E></E></E>. The
// root counts as the first level.
std::string Nested(int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<E>";
    for (int i = 0; i < depth; ++i) xml += "</E>";
    return xml;
}

TEST(CXMLRWTest, NestingUpToTheLimitLoadsAndDeeperNestingIsRefused) {
    XmlFixtureFile atLimit(Nested(CXMLRW::kMaxDepth));
    XmlFixtureFile overLimit(Nested(CXMLRW::kMaxDepth + 1));
    // So many levels could exhaust the stack of a reader that recursed to the bottom, so the
    // refusal must come at the limit.
    XmlFixtureFile veryDeep(Nested(200000));
    CXMLRW reader;
    ASSERT_TRUE(reader.LoadFile(atLimit.Path()));
    // Starts at 1 for the root and adds one for each step down to a first child, so it counts
    // levels the way kMaxDepth does.
    int depth = 1;
    for (const XmlElement* e = &reader.GetRoot(); !e->children.empty(); e = &e->children[0]) ++depth;
    EXPECT_EQ(depth, CXMLRW::kMaxDepth);
    EXPECT_FALSE(reader.LoadFile(overLimit.Path()));
    EXPECT_FALSE(reader.LoadFile(veryDeep.Path()));
    EXPECT_EQ(reader.GetRoot().name, "E");
}

TEST(CXMLRWTest, LoadingLeavesTheProcessLocaleAlone) {
    // A null argument only asks for the current locale. The answer is copied into a string because
    // a later setlocale call may overwrite the buffer it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    CXMLRW reader;
    XmlFixtureFile file("<A/>");
    ASSERT_TRUE(reader.LoadFile(file.Path()));
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

}  // namespace
