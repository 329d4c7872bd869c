/*
 * Exercises IoddImport on real folders: it takes IODD files, with the pictures and language files
 * that belong to them, from a chosen folder tree into one flat store folder. The fixture gives a
 * test its own chosen and store folders, both empty; the test fills them with community examples
 * or hand-written content, calls Run, and compares what is then in the store with what the import
 * object reports. Several tests compare the refused files by position, so the order of the
 * refusals is part of what they check.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "iodd/store/IoddImport.h"

namespace {

namespace fs = std::filesystem;

const std::string kExamples = std::string(KSV_SHARED_DIR) + "/iodd/community-examples/";
const std::string kBasic = "IO-Link-01-BasicDevice-20211215-IODD1.1.xml";
const std::string kLanguageFile = "IO-Link-04-ExternalLangDevice-20211215-IODD1.1-de.xml";
// The pictures the basic device names: its vendor logo, device symbol and icon.
const std::vector<std::string> kBasicPictures{"IO-Link-Device-icon.png", "IO-Link-Device-pic.png",
                                              "IO-Link-logo.png"};

// Owns one temporary root with the chosen folder and the store side by side, so a walk through the
// chosen tree never meets the store's files.
class IoddImportTest : public testing::Test {
protected:
    // The process id and the test name together keep test programs that run side by side out of
    // each other's folders. The name is known here because googletest builds the fixture while its
    // test is current.
    IoddImportTest()
        : m_root(fs::temp_directory_path() /
                 ("ksv_import_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(Source());
        fs::create_directories(Store());
    }
    // The error_code overload keeps a failed clean-up from throwing out of a destructor, which
    // would end the whole test program.
    ~IoddImportTest() override {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    std::string Source() const { return (m_root / "chosen").string(); }
    std::string Store() const { return (m_root / "store").string(); }
    void CopyExample(const std::string& name, const std::string& folder) const {
        fs::copy_file(kExamples + name, folder + "/" + name);
    }
    // A directory iterator gives its entries in no fixed order, so the names are sorted. An
    // expected list has to be in byte order too: digits, then capitals, then small letters.
    std::vector<std::string> StoreFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Store())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Names(const std::vector<RefusedIoddFile>& refused) {
        std::vector<std::string> names;
        for (const RefusedIoddFile& file : refused) names.push_back(file.name);
        return names;
    }

    fs::path m_root;
};

// Seven files go in: the basic device and its three pictures arrive, and the other three are
// refused, each for a different reason.
TEST_F(IoddImportTest, TheIoddFileTravelsWithItsPicturesAndEveryOtherFileIsRefusedWithItsReason) {
    CopyExample(kBasic, Source());
    for (const std::string& picture : kBasicPictures) CopyExample(picture, Source());
    // A picture of the same kind that the file does not name, and a language file of another device.
    CopyExample("IO-Link-DeviceC-pic.png", Source());
    CopyExample(kLanguageFile, Source());
    std::ofstream(Source() + "/notes.xml") << "plain words, no markup";

    IoddImport import;
    ASSERT_TRUE(import.Run(Source(), Store()));

    EXPECT_EQ(import.IoddFileCount(), 1u);
    std::vector<std::string> expected{kBasic};
    expected.insert(expected.end(), kBasicPictures.begin(), kBasicPictures.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StoreFiles(), expected);
    ASSERT_EQ(import.Refused().size(), 3u);
    // Listed in the order in which the refusals come, by name: "IO-Link-04" before "IO-Link-De",
    // and the capital "I" before the small "n".
    const struct {
        const char* name;
        IoddFileCheck reason;
    } refused[] = {
        {"IO-Link-04-ExternalLangDevice-20211215-IODD1.1-de.xml", IoddFileCheck::NoDeviceIdentity},
        {"IO-Link-DeviceC-pic.png", IoddFileCheck::NotIoddFileName},
        {"notes.xml", IoddFileCheck::NotReadableXml},
    };
    for (size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_EQ(import.Refused()[i].name, refused[i].name);
        EXPECT_EQ(import.Refused()[i].reason, refused[i].reason) << refused[i].name;
    }
}

// A file that is not XML is refused with the parser's fault and its line; an empty one and one
// cut short have none to name.
TEST_F(IoddImportTest, AFileThatIsNotXmlIsRefusedWithTheParsersFaultAndItsLine) {
    std::ifstream whole(kExamples + kBasic, std::ios::binary);
    const std::string basic((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    const struct {
        const char* name;
        std::string content;
        const char* description;
        int line;
    } files[] = {
        {"cut.xml", basic.substr(0, basic.size() / 2), "", 0},
        {"empty.xml", "", "", 0},
        {"tags.xml", "<?xml version=\"1.0\"?>\n<IODevice>\n  <DocumentInfo></Document>\n</IODevice>\n",
         "Start-end tags mismatch", 3},
    };
    for (const auto& file : files)
        std::ofstream(Source() + "/" + file.name, std::ios::binary) << file.content;

    IoddImport import;
    ASSERT_TRUE(import.Run(Source(), Store()));

    ASSERT_EQ(import.Refused().size(), std::size(files));
    for (size_t i = 0; i < std::size(files); ++i) {
        const RefusedIoddFile& refused = import.Refused()[i];
        SCOPED_TRACE(refused.name);
        EXPECT_EQ(refused.name, files[i].name);
        EXPECT_EQ(refused.reason, IoddFileCheck::NotReadableXml);
        EXPECT_EQ(refused.parseError.description, files[i].description);
        EXPECT_EQ(refused.parseError.line, files[i].line);
    }
}

// The store's file of a name stands for the folder's: the folder's is neither copied nor judged,
// and the pictures the store's file names are still taken.
TEST_F(IoddImportTest, ANameTheStoreHoldsIsSkippedAndThePicturesOfTheStoresFileAreTaken) {
    CopyExample(kBasic, Store());
    // Broken on purpose: had the folder's file been judged, it would be among the refusals, and
    // had it been copied, the store's file would have shrunk to these four bytes.
    std::ofstream(Source() + "/" + kBasic) << "<cut";
    CopyExample("IO-Link-logo.png", Source());
    CopyExample("IO-Link-DeviceC-pic.png", Source());

    IoddImport import;
    ASSERT_TRUE(import.Run(Source(), Store()));

    EXPECT_EQ(import.IoddFileCount(), 1u);
    EXPECT_EQ(Names(import.Refused()), std::vector<std::string>{"IO-Link-DeviceC-pic.png"});
    EXPECT_EQ(StoreFiles(), (std::vector<std::string>{kBasic, "IO-Link-logo.png"}));
    EXPECT_GT(fs::file_size(Store() + "/" + kBasic), 100u);
}

// The files of every sub-folder go into the one store folder under their own names; refused files
// are named by their path below the chosen folder.
TEST_F(IoddImportTest, TheFilesOfEverySubFolderAreTakenIntoTheStoreFolder) {
    fs::create_directories(Source() + "/examples/basic");
    fs::create_directories(Source() + "/devices");
    CopyExample(kBasic, Source() + "/examples/basic");
    // The pictures lie one level above the file that names them, so they are only taken if names
    // are matched across the tree and not within a single folder.
    for (const std::string& picture : kBasicPictures) CopyExample(picture, Source() + "/examples");
    fs::copy_file(std::string(KSV_SHARED_DIR) + "/iodd/devices/ifm-000317-20170707-IODD1.0.1.xml",
                  Source() + "/devices/ifm-000317-20170707-IODD1.0.1.xml");
    std::ofstream(Source() + "/README.md") << "# test data";
    CopyExample("IO-Link-DeviceC-pic.png", Source() + "/devices");

    IoddImport import;
    ASSERT_TRUE(import.Run(Source(), Store()));

    EXPECT_EQ(import.IoddFileCount(), 2u);
    EXPECT_FALSE(import.FoundNoXmlFile());
    std::vector<std::string> expected{kBasic, "ifm-000317-20170707-IODD1.0.1.xml"};
    expected.insert(expected.end(), kBasicPictures.begin(), kBasicPictures.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StoreFiles(), expected);
    EXPECT_EQ(Names(import.Refused()), (std::vector<std::string>{"README.md", "devices/IO-Link-DeviceC-pic.png"}));
}

// A device's language files travel with it, also when the store holds the device's file already;
// a language file whose device is neither in the folder nor in the store is refused.
TEST_F(IoddImportTest, LanguageFilesTravelWithTheirIoddFile) {
    const std::string device = "IO-Link-04-ExternalLangDevice-20211215-IODD1.1.xml";
    const std::string german = "IO-Link-04-ExternalLangDevice-20211215-IODD1.1-de.xml";
    const std::string chinese = "IO-Link-04-ExternalLangDevice-20211215-IODD1.1-zh.xml";
    fs::create_directories(Source() + "/lang");
    CopyExample(device, Source());
    CopyExample(german, Source());
    CopyExample(chinese, Source() + "/lang");

    IoddImport import;
    ASSERT_TRUE(import.Run(Source(), Store()));
    EXPECT_TRUE(import.Refused().empty());
    // A hyphen sorts before a full stop, so both language files come before the device file whose
    // name they extend.
    EXPECT_EQ(StoreFiles(), (std::vector<std::string>{german, chinese, device}));

    // Leaves only the device file in the store, so the next run has to find the language file's
    // device there and not in the folder it is given.
    fs::remove(Store() + "/" + chinese);
    fs::remove(Store() + "/" + german);
    const std::string elsewhere = (m_root / "language-only").string();
    fs::create_directories(elsewhere);
    CopyExample(chinese, elsewhere);
    ASSERT_TRUE(import.Run(elsewhere, Store()));
    EXPECT_TRUE(import.Refused().empty());
    EXPECT_TRUE(fs::exists(Store() + "/" + chinese));

    // Now the device is in neither place, and the language file that was taken a moment ago is
    // refused. It is still in its folder, since a run copies files and does not move them.
    fs::remove(Store() + "/" + device);
    fs::remove(Store() + "/" + chinese);
    ASSERT_TRUE(import.Run(elsewhere, Store()));
    ASSERT_EQ(import.Refused().size(), 1u);
    EXPECT_EQ(import.Refused()[0].reason, IoddFileCheck::NoDeviceIdentity);
    EXPECT_FALSE(fs::exists(Store() + "/" + chinese));
}

// The store holds one file of a name: the first in path order is taken, every later one is named.
TEST_F(IoddImportTest, OfFilesOfOneNameInSeveralSubFoldersTheFirstIsTakenAndTheOthersNamed) {
    // Both folders hold the same two names, so a run meets four files and can keep two. Those
    // under "a" win because that path sorts first.
    for (const char* folder : {"/a", "/b"}) {
        fs::create_directories(Source() + folder);
        CopyExample(kBasic, Source() + folder);
        CopyExample("IO-Link-logo.png", Source() + folder);
    }
    IoddImport import;
    ASSERT_TRUE(import.Run(Source(), Store()));
    EXPECT_EQ(StoreFiles(), (std::vector<std::string>{kBasic, "IO-Link-logo.png"}));
    ASSERT_EQ(import.Refused().size(), 2u);
    EXPECT_EQ(import.Refused()[0].name, "b/" + kBasic);
    EXPECT_EQ(import.Refused()[1].name, "b/IO-Link-logo.png");
    for (const RefusedIoddFile& file : import.Refused()) EXPECT_EQ(file.reason, IoddFileCheck::NameTaken);
}

// Finding no XML file is not a failure: Run still returns true, and FoundNoXmlFile tells this case
// apart from a folder that cannot be read. The logo stays out because there is no IODD file to
// name it.
TEST_F(IoddImportTest, AFolderTreeWithoutXmlFilesFoundNone) {
    fs::create_directories(Source() + "/pictures");
    std::ofstream(Source() + "/README.md") << "# test data";
    CopyExample("IO-Link-logo.png", Source() + "/pictures");
    IoddImport import;
    ASSERT_TRUE(import.Run(Source(), Store()));
    EXPECT_TRUE(import.FoundNoXmlFile());
    EXPECT_EQ(import.IoddFileCount(), 0u);
    EXPECT_TRUE(StoreFiles().empty());
}

TEST_F(IoddImportTest, AFailedCopyLeavesNothingOfItInTheStore) {
    CopyExample(kBasic, Source());
    // A picture the file names that cannot be read: a link to nothing.
    fs::create_symlink(Source() + "/gone.png", Source() + "/IO-Link-logo.png");
    IoddImport import;
    EXPECT_FALSE(import.Run(Source(), Store()));
    // symlink_status looks at the entry itself; a plain exists follows links and would call a
    // dangling link left in the store absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Store() + "/IO-Link-logo.png")));
}

TEST_F(IoddImportTest, AFolderThatCannotBeListedCopiesNothing) {
    IoddImport import;
    EXPECT_FALSE(import.Run(Source() + "/removed", Store()));
    EXPECT_TRUE(StoreFiles().empty());
}

// One variant of the example file: what was changed, the edits that change it, and the variable
// names the import must then report. The edits have to be in the order in which their texts occur
// in the file, because the search for one starts behind the replacement before it.
struct UnknownDatatypeCase {
    const char* construct;
    // Text edits of community example 10, each of the first occurrence.
    std::vector<std::pair<std::string, std::string>> edits;
    std::vector<std::string> variables;
};

// A maker's own xsi:type ("Ulen", as a real file has it) does not stop a file from going into the
// store; the variables the program cannot show for it are named by their names, in file order.
TEST_F(IoddImportTest, AFileWithADatatypeOutsideTheStandardIsTakenAndItsVariablesOfItNamed) {
    const std::string example = "IO-Link-10-AllComplexDatatypesDevice-20211215-IODD1.1.xml";
    const std::string stringType = "<Datatype xsi:type=\"StringT\" fixedLength=\"32\" encoding=\"UTF-8\"/>";
    // The file as published needs no edit and names no variable. In the DatatypeRef case the
    // second edit replaces a text with itself: this changes nothing but moves the search past the
    // first match, so the third edit hits the second occurrence, the Location Tag's, and not the
    // Function Tag's.
    const std::vector<UnknownDatatypeCase> cases{
        {"the file as published", {}, {}},
        {"a variable's own datatype (V_CP_FunctionTag)",
         {{stringType, "<Datatype xsi:type=\"Ulen\" bitLength=\"32\"/>"}},
         {"Function Tag"}},
        {"a DatatypeRef to a datatype of the file's collection (V_CP_LocationTag)",
         {{"<VariableCollection>",
           "<DatatypeCollection><Datatype id=\"DT_Len\" xsi:type=\"Ulen\"/></DatatypeCollection><VariableCollection>"},
          {stringType, stringType},
          {stringType, "<DatatypeRef datatypeId=\"DT_Len\"/>"}},
         {"Location Tag"}},
        {"an array's element type (V_X_ParamArrayI16)",
         {{"<SimpleDatatype xsi:type=\"IntegerT\" bitLength=\"16\">", "<SimpleDatatype xsi:type=\"Ulen\" bitLength=\"16\">"}},
         {"Array Param (Integer)"}},
        {"a record's item type, with a variable's own datatype before it (V_X_ParamRecordMixed, V_CP_FunctionTag)",
         {{stringType, "<Datatype xsi:type=\"Ulen\"/>"},
          {"<SimpleDatatype xsi:type=\"Float32T\">", "<SimpleDatatype xsi:type=\"Ulen\">"}},
         {"Function Tag", "Record Param (Mixed Datatypes)"}},
    };
    for (const UnknownDatatypeCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + example + ")");
        std::error_code ignored;
        // The cases share one file name, and a name the store holds is skipped, so without
        // clearing the store the second case would look at the first case's file.
        fs::remove_all(Source(), ignored);
        fs::remove_all(Store(), ignored);
        fs::create_directories(Source());
        fs::create_directories(Store());
        std::ifstream in(kExamples + example, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t from = 0;
        for (const auto& [replaced, replacement] : test.edits) {
            const size_t at = content.find(replaced, from);
            // An edit that finds nothing would leave the file as it was and test something else,
            // so it ends the test and prints the text it looked for.
            ASSERT_NE(at, std::string::npos) << replaced;
            content.replace(at, replaced.size(), replacement);
            from = at + replacement.size();
        }
        std::ofstream(Source() + "/" + example, std::ios::binary) << content;

        IoddImport import;
        ASSERT_TRUE(import.Run(Source(), Store()));
        EXPECT_EQ(StoreFiles(), std::vector<std::string>{example});
        std::vector<std::string> named;
        for (const UnknownDatatypeFile& file : import.UnknownDatatypes()) {
            EXPECT_EQ(file.name, example);
            named.insert(named.end(), file.variables.begin(), file.variables.end());
        }
        EXPECT_EQ(named, test.variables);
    }
}

}  // namespace
