/*
 * Holds CXMLRW::ReadElement against a whole load followed by FindElement, so the whole load serves
 * as the reference and no expected elements are written out by hand. ExpectAsLoaded compares the
 * two for one path and one name. One test feeds it the XML files found below the shared folder,
 * the other small documents written to fixture files. A refused load counts as no element, so both
 * ways must also agree on what they refuse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "iodd/XmlFixture.h"
#include "iodd/xml/CXMLRW.h"

namespace {

// The element ReadElement gives back is the one a whole load finds, without its children.
void ExpectAsLoaded(const std::string& path, const std::string& name) {
    CXMLRW whole;
    const bool loaded = whole.LoadFile(path);
    const XmlElement* expected = loaded ? whole.FindElement(name) : nullptr;
    XmlElement element;
    // A failed load and an absent name both leave expected null, and ReadElement has to return
    // false for either. A fatal failure here leaves only this helper, so the caller's loop goes
    // on.
    ASSERT_EQ(CXMLRW::ReadElement(path, name, element), expected != nullptr) << path << " " << name;
    if (expected == nullptr) return;
    EXPECT_EQ(element.name, expected->name);
    EXPECT_EQ(element.attributes, expected->attributes);
    EXPECT_EQ(element.text, expected->text);
    EXPECT_TRUE(element.children.empty());
}

TEST(CXMLRWReadElementTest, EverySharedFileGivesTheElementsOfAWholeLoad) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SharedIoddDir())) {
        if (entry.path().extension() != ".xml") continue;
        ++files;
        for (const char* name : {"DocumentInfo", "DeviceIdentity", "IODevice", "ProfileRevision", "Missing"})
            ExpectAsLoaded(entry.path().string(), name);
    }
    // Without this count an empty folder would pass, as the loop would compare nothing.
    EXPECT_GT(files, 10u);
}

TEST(CXMLRWReadElementTest, TakesTheLastTopLevelMatchAndRefusesWhatALoadRefuses) {
    // The B elements alone nest kMaxDepth levels and A around them adds one, so the document is
    // one level over the limit.
    std::string deep = "<A>";
    for (int i = 0; i < CXMLRW::kMaxDepth; ++i) deep += "<B>";
    for (int i = 0; i < CXMLRW::kMaxDepth; ++i) deep += "</B>";
    deep += "<DocumentInfo version=\"1\"/></A>";
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"root itself", "<DocumentInfo version=\"r\"><DocumentInfo version=\"inner\"/></DocumentInfo>"},
        {"last top-level child that has one",
         "<R><X><DocumentInfo version=\"1\"/><DocumentInfo version=\"2\"/></X><Y/><Z><DocumentInfo "
         "version=\"3\">text<Q/>more</DocumentInfo></Z></R>"},
        {"text before a child only", "<R><DocumentInfo version=\"1\">text<Q/></DocumentInfo></R>"},
        {"none", "<R><X/></R>"},
        {"broken", "<R><DocumentInfo version=\"1\"></R>"},
        {"document type", "<!DOCTYPE R><R><DocumentInfo version=\"1\"/></R>"},
        {"too deep", deep},
        {"empty", ""},
    };
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlFixtureFile file(c.content);
        ExpectAsLoaded(file.Path(), "DocumentInfo");
    }
    testing::internal::GetCapturedStderr();
}

}  // namespace
