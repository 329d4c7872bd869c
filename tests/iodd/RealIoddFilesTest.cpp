/*
 * Runs the XML reader and the text collection over the shared IODD files and holds the results
 * against the element tree itself. One test guards the file set, so that the others cannot pass on
 * a folder that is nearly empty. The next loads each file and looks its texts up by id, and the
 * last pins down what the element search returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "XmlFixture.h"
#include "iodd/xml/CXMLRW.h"
#include "iodd/xml/TextCollection.h"

namespace {

std::vector<std::string> AllIoddFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SharedIoddDir())) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RealIoddFilesTest, TheSharedFilesCoverBothVersionsTheExamplesAndTheStandardDefinitions) {
    SKIP_WITHOUT_SHARED_IODD();
    std::set<std::string> folders;
    int version101 = 0;
    for (const std::string& file : AllIoddFiles()) {
        // Only the direct parent's name is kept, so a file in the root folder or in a new
        // subfolder breaks the comparison below.
        folders.insert(std::filesystem::path(file).parent_path().filename().string());
        // The standard definitions do not count here: "IODD-StandardDefinitions1.0.1" does not
        // contain "IODD1.0.1".
        if (file.find("IODD1.0.1") != std::string::npos) ++version101;
    }
    EXPECT_EQ(folders, (std::set<std::string>{"community-examples", "devices", "standard-definitions"}));
    EXPECT_GE(version101, 2);
    EXPECT_GE(AllIoddFiles().size(), 27u);
}

TEST(RealIoddFilesTest, EveryFileLoadsAndItsPrimaryLanguageTextsResolveById) {
    SKIP_WITHOUT_SHARED_IODD();
    for (const std::string& file : AllIoddFiles()) {
        SCOPED_TRACE(file);
        CXMLRW reader;
        ASSERT_TRUE(reader.LoadFile(file));
        EXPECT_NE(reader.FindElement("DocumentInfo"), nullptr);
        // External text documents hold one "Language" instead of a primary language.
        const XmlElement* language = reader.FindElement("PrimaryLanguage");
        if (language == nullptr) language = reader.FindElement("Language");
        ASSERT_NE(language, nullptr);
        EXPECT_TRUE(language->HasAttribute("xml:lang"));

        TextCollection texts;
        ASSERT_TRUE(texts.ReadFromXml(*language));
        std::map<std::string, std::string> expected;
        for (const XmlElement& text : language->children) {
            // Assignment overwrites, so for a repeated id the last text is the expected one.
            if (text.name == "Text") expected[text.GetAttribute("id").second] = text.GetAttribute("value").second;
        }
        // Without this, a file with no texts would pass the loop below unchecked.
        ASSERT_FALSE(expected.empty());
        for (const auto& [id, value] : expected) {
            std::string found;
            ASSERT_TRUE(texts.GetText(id, found)) << id;
            EXPECT_EQ(found, value) << id;
        }
    }
}

TEST(RealIoddFilesTest, DocumentInfoIsTheTopLevelSection) {
    SKIP_WITHOUT_SHARED_IODD();
    CXMLRW reader;
    ASSERT_TRUE(reader.LoadFile(SharedIoddDir() + "/community-examples/IO-Link-01-BasicDevice-20211215-IODD1.1.xml"));
    const XmlElement* info = reader.FindElement("DocumentInfo");
    ASSERT_NE(info, nullptr);
    const auto& top = reader.GetRoot().children;
    // Comparing addresses proves that the search returns the node inside the tree and that it is a
    // direct child of the root.
    EXPECT_TRUE(std::any_of(top.begin(), top.end(), [info](const XmlElement& e) { return &e == info; }));
    // The search covers the root element too, not just its descendants.
    EXPECT_EQ(reader.FindElement(reader.GetRoot().name), &reader.GetRoot());
}

}  // namespace
