/*
 * Checks that texts of a chosen language replace the primary ones where they exist and that the
 * primary ones stay where they do not. The rule is tested in three places: TextCollection merging
 * two elements, IoddTextLanguage naming a language file and matching its xml:lang, and
 * IoddDocument answering with a device name. The document tests work on copies in a temporary
 * folder, since one of them deletes and rewrites a language file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "iodd/IoddDocument.h"
#include "iodd/XmlFixture.h"
#include "iodd/xml/IoddTextLanguage.h"
#include "iodd/xml/TextCollection.h"

namespace {

namespace fs = std::filesystem;

const std::string kExamples = std::string(KSV_SHARED_DIR) + "/iodd/community-examples/";
// This one has no extension, because suffixes such as -zh.xml are added to it; kInternal is a
// whole file name.
const std::string kExternal = "IO-Link-04-ExternalLangDevice-20211215-IODD1.1";
const std::string kInternal = "IO-Link-03-InternalLangDevice-20211215-IODD1.1.xml";

TEST(TextCollectionLanguageTest, TheChosenLanguageTakesThePlaceOfThePrimaryTextsItHas) {
    const XmlElement primary = ParseXml(
        "<PrimaryLanguage xml:lang=\"en\"><Text id=\"A\" value=\"Device\"/><Text id=\"B\" value=\"Only English\"/>"
        "</PrimaryLanguage>");
    const XmlElement chinese = ParseXml(
        "<Language xml:lang=\"zh\"><Text id=\"A\" value=\"设备\"/><Text id=\"C\" value=\"只有中文\"/></Language>");
    TextCollection texts;
    // A is in both elements and takes the Chinese text, B is only in the primary one and keeps it,
    // and C is only in the Chinese one and is still found.
    texts.ReadFromXml(primary, &chinese);
    std::string text;
    ASSERT_TRUE(texts.GetText("A", text));
    EXPECT_EQ(text, "设备");
    ASSERT_TRUE(texts.GetText("B", text));
    EXPECT_EQ(text, "Only English");
    ASSERT_TRUE(texts.GetText("C", text));
    EXPECT_EQ(text, "只有中文");
    // Reading without a second element starts again from the primary texts, so nothing Chinese may
    // remain for A.
    texts.ReadFromXml(primary);
    ASSERT_TRUE(texts.GetText("A", text));
    EXPECT_EQ(text, "Device");
}

TEST(IoddTextLanguageTest, TheLanguageFileIsNamedAfterTheIoddFile) {
    EXPECT_EQ(IoddTextLanguage::LanguageFilePath("/s/dev-IODD1.1.xml", "zh"), "/s/dev-IODD1.1-zh.xml");
    // The extension is matched with its case. For .XML there is no language file name, and the
    // answer is an empty string.
    EXPECT_EQ(IoddTextLanguage::LanguageFilePath("/s/dev-IODD1.1.XML", "zh"), "");
    // A chosen language also takes its regional forms, so zh matches zh-CN, but a chosen zh-CN
    // does not take plain zh. A common beginning is not enough, as zhx shows, and an empty choice
    // matches nothing here.
    const struct {
        const char* lang;
        const char* language;
        bool matches;
    } cases[] = {{"zh", "zh", true},   {"zh-CN", "zh", true}, {"zh", "zh-CN", false},
                 {"zhx", "zh", false}, {"ja", "zh", false},   {"zh", "", false}};
    for (const auto& test : cases) {
        const XmlElement element =
            ParseXml(std::string("<Language xml:lang=\"") + test.lang + "\"/>");
        EXPECT_EQ(IoddTextLanguage::IsOfLanguage(element, test.language), test.matches)
            << test.lang << " / " << test.language;
    }
}

// A device file with its external language files in a folder of its own, loaded in the languages
// of the program.
class DocumentLanguageTest : public testing::Test {
protected:
    // The process id and the test's name go into the folder's name, so that tests running at the
    // same time do not share files.
    DocumentLanguageTest()
        : m_folder(fs::temp_directory_path() /
                   ("ksv_language_" + std::to_string(::getpid()) + "_" +
                    testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(m_folder);
        // The language files have to lie beside the device file with the same stem, because their
        // path is derived from its path.
        for (const char* suffix : {".xml", "-de.xml", "-zh.xml"})
            fs::copy_file(kExamples + kExternal + suffix, m_folder / (kExternal + suffix));
        fs::copy_file(kExamples + kInternal, m_folder / kInternal);
    }
    ~DocumentLanguageTest() override {
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    std::string Path(const std::string& name) const { return (m_folder / name).string(); }
    // Resolves the name through the document's GetText at each call, so the answer follows the
    // language set at that moment. The marker tells a missing item apart from a wrong text.
    static std::string DeviceName(IoddDocument& document) {
        IoddInfoItem item;
        if (!document.GetInfoItem("DeviceName", item)) return "(no item)";
        return document.GetText(item.value.text);
    }

    fs::path m_folder;
};

TEST_F(DocumentLanguageTest, ADeviceShowsTheTextsOfTheChosenLanguageWhereItsFilesHaveThem) {
    // No ja file is copied, and an empty language means no choice, so both give the primary name.
    // The Chinese name is the same in both devices' files; it proves the language but not which
    // device was loaded.
    const struct {
        const char* file;
        const char* language;
        const char* deviceName;
    } cases[] = {
        {"external", "zh", "内部语言设备"},
        {"external", "de", "Gerät mit internen Sprachen"},
        {"external", "ja", "External Language Device"},
        {"external", "en", "External Language Device"},
        {"external", "", "External Language Device"},
        {"internal", "zh", "内部语言设备"},
        {"internal", "ja", "Internal Language Device"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.file) + " " + test.language);
        IoddDocument document;
        // Here the language is set before the load; the next test sets it on a document already
        // loaded.
        document.SetTextLanguage(test.language);
        ASSERT_TRUE(document.Load(Path(std::string(test.file) == "external" ? kExternal + ".xml" : kInternal)));
        EXPECT_EQ(DeviceName(document), test.deviceName);
    }
}

TEST_F(DocumentLanguageTest, ALoadedDocumentFollowsALanguageChosenLater) {
    IoddDocument document;
    ASSERT_TRUE(document.Load(Path(kExternal + ".xml")));
    EXPECT_EQ(DeviceName(document), "External Language Device");
    document.SetTextLanguage("zh");
    EXPECT_EQ(DeviceName(document), "内部语言设备");
    // Going back to en shows that the primary texts are still to be had after Chinese ones
    // replaced them.
    document.SetTextLanguage("en");
    EXPECT_EQ(DeviceName(document), "External Language Device");
}

// A language file that is missing, does not load, or holds another language leaves the primary
// texts.
TEST_F(DocumentLanguageTest, ALanguageFileThatCannotServeLeavesThePrimaryTexts) {
    const std::string chinese = Path(kExternal + "-zh.xml");
    // The last case has the file name for zh but declares ko inside. Its text x for the device
    // name would show up if the name alone decided.
    const struct {
        const char* what;
        const char* content;
    } cases[] = {
        {"missing", nullptr},
        {"cut short", "<ExternalTextDocument><Language xml:lang=\"zh\">"},
        {"another language", "<ExternalTextDocument><Language xml:lang=\"ko\"><Text id=\"T_DeviceName\" "
                             "value=\"x\"/></Language></ExternalTextDocument>"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The fixture has put a good Chinese file here, and the case before may have left its own,
        // so each case begins without one.
        fs::remove(chinese);
        // The temporary stream is closed at the end of the statement, so the content is in the
        // file before Load reads it. A null content leaves the file missing.
        if (test.content != nullptr) std::ofstream(chinese) << test.content;
        IoddDocument document;
        document.SetTextLanguage("zh");
        // The load itself must still succeed, whatever is wrong with the language file.
        ASSERT_TRUE(document.Load(Path(kExternal + ".xml")));
        EXPECT_EQ(DeviceName(document), "External Language Device");
    }
}

}  // namespace
