/*
 * Drives the "Load IODD file" button with a scripted folder picker and scripted message boxes,
 * then checks what reached the store folder. A test fills a temporary source folder, presses the
 * button and compares the box shown, the file names in the store and, in some tests, the index
 * file iodd_map.txt. Lookups by vendor and device id go through a separate ReadWriteIoddMapFile,
 * which is synchronised before it is asked. The source files must be in place before the button is
 * pressed, since the import runs within that click.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "RegistrationPageTest.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/CMsgBoxAnswerer.h"

namespace {

namespace fs = std::filesystem;

// Adds an opened page and the import steps to the shared fixture; each test gets its own source
// folder, which is deleted along with the fixture.
class RegistrationImportTest : public RegistrationPageTest {
protected:
    // The base class goes first because it creates the store folder and the device windows that
    // MakePage hands to the page.
    void SetUp() override {
        RegistrationPageTest::SetUp();
        MakePage();
    }
    // Presses "Load IODD file" with the folder chosen; the message boxes are answered OK.
    std::vector<SeenMsgBox> Import(const QString& folder) {
        CFakeFileChooser chooser;
        // A null QString means the user cancels the picker; then no box answer is prepared either,
        // as none is expected.
        if (folder.isNull())
            chooser.Cancel();
        else
            chooser.Choose(folder);
        CMsgBoxAnswerer answerer;
        if (!folder.isNull()) answerer.Answer(1);
        QTest::mouseClick(page->GetDlgItem(IolinkDeviceSubDlg::kLoadButton), Qt::LeftButton);
        // The picker must open exactly once, so a test in which it must stay closed cannot use
        // this helper.
        EXPECT_EQ(chooser.Calls(), 1);
        lastStartFolder = chooser.LastStartFolder();
        return answerer.Seen();
    }
    // Directory order is unspecified, hence the sort. It goes by byte value, so digits come before
    // capitals and capitals before small letters: "IO-Link-09..." precedes
    // "IO-Link-Device-pic.png", and "iodd_map.txt" comes after both.
    std::vector<std::string> StoreFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(StoreFolder()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A missing index file gives an empty string rather than an error.
    std::string Index() {
        std::ifstream file(StoreFolder() + "/iodd_map.txt");
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Strips the sub-folder from a shared path, since the store keeps files under their bare
    // names. Returning the path as a string relies on the implicit conversion that exists where
    // paths are made of char, as on POSIX.
    static std::string Name(const char* relative) { return fs::path(relative).filename(); }

    QTemporaryDir source;
    QString lastStartFolder;
};

TEST_F(RegistrationImportTest, AFolderIsCopiedWholeAndTheStoreFindsTheExample) {
    CopyShared({kExample09, kDevicePicture, "community-examples/IO-Link-logo.png"},
               source.path().toStdString());
    const std::vector<SeenMsgBox> seen = Import(source.path());
    // Has to be an ASSERT: with no box shown, seen[0] would read past the end of the vector.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "IODD file registered.");
    EXPECT_EQ(StoreFiles(), (std::vector<std::string>{Name(kExample09), "IO-Link-Device-pic.png",
                                                      "IO-Link-logo.png", "iodd_map.txt"}));
    EXPECT_NE(Index().find(Name(kExample09)), std::string::npos);
    ReadWriteIoddMapFile store;
    ASSERT_TRUE(store.SyncIoddMap());
    std::string path;
    ASSERT_TRUE(store.FindFileByIds(65535, 9, path));
    EXPECT_EQ(fs::path(path).filename(), Name(kExample09));
    // The picker opened at the desktop folder.
    EXPECT_TRUE(lastStartFolder.endsWith("/"));
}

TEST_F(RegistrationImportTest, ASecondFolderWithTheSameXmlNameCopiesOnlyTheNewPicture) {
    CopyShared({kExample09}, source.path().toStdString());
    Import(source.path());
    // The size tells whether the stored file was replaced: the file of the same name written below
    // holds only 20 bytes.
    const std::uintmax_t storedSize = fs::file_size(StoreFolder() + "/" + Name(kExample09));
    QTemporaryDir second;
    CopyShared({kDevicePicture}, second.path().toStdString());
    std::ofstream(second.path().toStdString() + "/" + Name(kExample09)) << "<not the same file/>";
    const std::vector<SeenMsgBox> seen = Import(second.path());
    ASSERT_EQ(seen.size(), 1u);
    // The differing XML is skipped without a word: the box lists no file that was left out.
    EXPECT_EQ(seen[0].text, "IODD file registered.");
    EXPECT_EQ(fs::file_size(StoreFolder() + "/" + Name(kExample09)), storedSize);
    EXPECT_TRUE(fs::exists(StoreFolder() + "/IO-Link-Device-pic.png"));
}

TEST_F(RegistrationImportTest, AStoreFolderThatCannotBeMadeCopiesNothing) {
    // A file of the store's name stands in its place, here and next to the program.
    fs::remove_all(StoreFolder());
    // With a plain file at this path, a folder of that name can neither be found nor created.
    std::ofstream(StoreFolder()) << "x";
    const fs::path besideProgram = fs::path(KSV_BINARY_DIR) / "tests/ui/iolink/iodd_ksvtools";
    // A real store folder in that place may hold someone's files, so the test is skipped rather
    // than touching it.
    if (fs::is_directory(besideProgram)) GTEST_SKIP() << "a store folder lies next to the test program";
    // Remembers whether the blocking file is the test's own, so that a file that was already there
    // is not deleted afterwards.
    const bool madeBeside = !fs::exists(besideProgram);
    if (madeBeside) std::ofstream(besideProgram) << "x";
    CopyShared({kExample09}, source.path().toStdString());
    // Import() is not used here because it expects the picker to open once, while this test
    // expects no call at all.
    CFakeFileChooser chooser;
    chooser.Choose(source.path());
    CMsgBoxAnswerer answerer;
    answerer.Answer(1);
    QTest::mouseClick(page->GetDlgItem(IolinkDeviceSubDlg::kLoadButton), Qt::LeftButton);
    // Removed before the first ASSERT, which could leave the test early and let the file block
    // later runs.
    if (madeBeside) fs::remove(besideProgram);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_TRUE(answerer.Seen()[0].text.startsWith("The destination folder does not exist.\n"));
    EXPECT_TRUE(answerer.Seen()[0].text.endsWith("iodd_ksvtools"));
    EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(chooser.Calls(), 0);
}

TEST_F(RegistrationImportTest, AFailedCopyEndsTheImportAndTheIndexIsStillSynchronised) {
    CopyShared({kExample09}, source.path().toStdString());
    // The vendor logo the file names is a link to nothing.
    fs::create_symlink(source.path().toStdString() + "/gone.png",
                       source.path().toStdString() + "/IO-Link-logo.png");
    const std::vector<SeenMsgBox> seen = Import(source.path());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Could not open file.");
    EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(fs::exists(StoreFolder() + "/iodd_map.txt"));
    // symlink_status looks at the entry itself. A plain exists() follows links and would report a
    // dangling link copied into the store as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(StoreFolder() + "/IO-Link-logo.png")));
}

// Only a file the store can index goes in: every other file of the folder is named with the
// reason, and the good file beside them is registered; the store stays clean, so that the next
// load of a good folder succeeds.
TEST_F(RegistrationImportTest, BadFilesAreNamedAndNotCopiedAndTheGoodOneIsRegistered) {
    const std::string folder = source.path().toStdString();
    CopyShared({kExample09}, folder);
    std::ofstream(folder + "/notes.txt") << "Device manuals are on the vendor's site.\n";
    std::ofstream(folder + "/empty.xml");
    // A real picture under a name that no IODD file mentions: it is turned down for its name, not
    // for its content.
    fs::copy_file(fs::path(KSV_SHARED_DIR) / "iodd" / kDevicePicture, folder + "/photo.png");
    {
        // The first half of a valid file stands for an interrupted download; both halves of the
        // stream work end with this block, so the file is complete on disk before the import.
        std::ifstream whole(fs::path(KSV_SHARED_DIR) / "iodd" / kExample09, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        std::ofstream(folder + "/cut.xml", std::ios::binary) << text.substr(0, text.size() / 2);
    }
    // The wrong closing tag stands in the third line, which is the line number the message has to
    // report.
    std::ofstream(folder + "/tags.xml") << "<IODevice>\n<DocumentInfo>\n</Document>\n</IODevice>\n";

    std::vector<SeenMsgBox> seen = Import(source.path());

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
    // One box covers both outcomes: the success line comes first, then the refused files in
    // alphabetical order, each with its reason.
    EXPECT_EQ(seen[0].text.toStdString(),
              "IODD file registered.\n\n"
              "These files were not copied into the IODD folder:\n"
              "cut.xml: cannot be read as XML (empty or cut short)\n"
              "empty.xml: cannot be read as XML (empty or cut short)\n"
              "notes.txt: not an IODD file (.xml), nor a picture an IODD file names\n"
              "photo.png: not an IODD file (.xml), nor a picture an IODD file names\n"
              "tags.xml: cannot be read as XML: Start-end tags mismatch (line 3)");
    EXPECT_EQ(StoreFiles(), (std::vector<std::string>{Name(kExample09), "iodd_map.txt"}));
    ReadWriteIoddMapFile store;
    EXPECT_TRUE(store.SyncIoddMap());
    std::string path;
    EXPECT_TRUE(store.FindFileByIds(65535, 9, path));

    // A second load into the same store shows that the refused files left nothing behind that
    // would turn this one into a warning.
    QTemporaryDir good;
    CopyShared({kExample22, kDevicePicture}, good.path().toStdString());
    seen = Import(good.path());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "IODD file registered.");
    EXPECT_NE(seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(StoreFiles(), (std::vector<std::string>{Name(kExample09), Name(kExample22),
                                                      "IO-Link-Device-pic.png", "iodd_map.txt"}));
}

// A folder without a usable IODD file registered nothing: the box only names its files.
TEST_F(RegistrationImportTest, AFolderOfOnlyBadFilesNamesThemWithoutSayingRegistered) {
    std::ofstream(source.path().toStdString() + "/broken-IODD1.1.xml") << "<IODevice><unclosed>";
    const std::vector<SeenMsgBox> seen = Import(source.path());
    ASSERT_EQ(seen.size(), 1u);
    // Without a usable file the text begins directly with the list; the line "IODD file
    // registered." must be absent.
    EXPECT_EQ(seen[0].text.toStdString(),
              "These files were not copied into the IODD folder:\n"
              "broken-IODD1.1.xml: cannot be read as XML (empty or cut short)");
    // The index file exists even though nothing was registered.
    EXPECT_EQ(StoreFiles(), std::vector<std::string>{"iodd_map.txt"});
}

// A folder laid out as the shared test data is (a README beside sub-folders of IODD files): every
// sub-folder's files are registered and found by their ids.
TEST_F(RegistrationImportTest, TheIoddFilesOfEverySubFolderAreRegistered) {
    // The two sub-folders check that the search goes below the chosen folder, and the README that
    // a stray file at the top does not stop it.
    const std::string folder = source.path().toStdString();
    CopyShared({kExample09, kDevicePicture, "community-examples/IO-Link-logo.png"}, folder + "/community-examples");
    CopyShared({kSensor}, folder + "/devices");
    std::ofstream(folder + "/README.md") << "# IODD test data\n";

    const std::vector<SeenMsgBox> seen = Import(source.path());

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.toStdString(),
              "IODD file registered.\n\n"
              "These files were not copied into the IODD folder:\n"
              "README.md: not an IODD file (.xml), nor a picture an IODD file names");
    // The sub-folders are not recreated: files from both lie side by side in the store.
    EXPECT_EQ(StoreFiles(), (std::vector<std::string>{Name(kExample09), "IO-Link-Device-pic.png", "IO-Link-logo.png",
                                                      Name(kSensor), "iodd_map.txt"}));
    ReadWriteIoddMapFile store;
    ASSERT_TRUE(store.SyncIoddMap());
    std::string path;
    EXPECT_TRUE(store.FindFileByIds(65535, 9, path));
    // 791 is hexadecimal 317, the digits in the file name of kSensor.
    EXPECT_TRUE(store.FindFileByIds(310, 791, path));
}

// Differs from a folder of only bad files: with no .xml anywhere, the README and the picture are
// not listed one by one, and a single message names the chosen folder instead.
TEST_F(RegistrationImportTest, AFolderTreeWithoutAnIoddFileSaysSoInOneMessage) {
    const std::string folder = source.path().toStdString();
    std::ofstream(folder + "/README.md") << "# IODD test data\n";
    CopyShared({kDevicePicture}, folder + "/pictures");
    const std::vector<SeenMsgBox> seen = Import(source.path());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "No IODD file (.xml) was found in this folder or its sub-folders:\n" + source.path());
    EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(StoreFiles(), std::vector<std::string>{"iodd_map.txt"});
}

// A device's language files are copied with it and are no failure of the store.
TEST_F(RegistrationImportTest, LanguageFilesAreCopiedWithTheirDevice) {
    const std::string device = "community-examples/IO-Link-04-ExternalLangDevice-20211215-IODD1.1";
    CopyShared({device + ".xml", device + "-de.xml", device + "-zh.xml"}, source.path().toStdString());
    const std::vector<SeenMsgBox> seen = Import(source.path());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "IODD file registered.");
    // The language files sort before their device's main file because "-" has a lower byte value
    // than ".".
    EXPECT_EQ(StoreFiles(), (std::vector<std::string>{Name((device + "-de.xml").c_str()),
                                                      Name((device + "-zh.xml").c_str()),
                                                      Name((device + ".xml").c_str()), "iodd_map.txt"}));
}

// Files an earlier version left in the store that it cannot hold fail no load: the first load
// names them, later loads say only that the files were registered.
TEST_F(RegistrationImportTest, FilesTheStoreCannotHoldAreNamedOnceAndNoLoadFails) {
    // The page from SetUp is closed before the store is filled by hand, so that the page made
    // afterwards meets these files from its start.
    Close(*page);
    std::ofstream(StoreFolder() + "/cut.xml") << "<IODevice><DocumentInfo";
    std::ofstream(StoreFolder() + "/tags.xml") << "<IODevice>\n<DocumentInfo>\n</Document>\n</IODevice>\n";
    CopyShared({"standard-definitions/IODD-StandardDefinitions1.1.xml"}, StoreFolder());
    std::ofstream(StoreFolder() + "/photo.png") << "an earlier version copied every file";
    MakePage();
    CopyShared({kExample09}, source.path().toStdString());

    std::vector<SeenMsgBox> seen = Import(source.path());
    ASSERT_EQ(seen.size(), 1u);
    // The list holds the three XML files only; photo.png also lies in the store but is no
    // candidate for the index and goes unmentioned.
    EXPECT_EQ(seen[0].text.toStdString(),
              "IODD file registered.\n\n"
              "These files in the IODD folder cannot be registered and are left out:\n"
              "IODD-StandardDefinitions1.1.xml: no DeviceIdentity with vendor ID and device ID\n"
              "cut.xml: cannot be read as XML (empty or cut short)\n"
              "tags.xml: cannot be read as XML: Start-end tags mismatch (line 3)");
    EXPECT_EQ(seen[0].icon, QMessageBox::Warning);

    // Two further loads into the same store must each give the plain success text, although the
    // unusable files still lie there.
    for (const char* example : {kExample22, kSensor}) {
        QTemporaryDir next;
        CopyShared({example}, next.path().toStdString());
        seen = Import(next.path());
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, "IODD file registered.");
    }
    ReadWriteIoddMapFile store;
    ASSERT_TRUE(store.SyncIoddMap());
    // One entry for each good load, kExample09, kExample22 and kSensor; the files planted by hand
    // add none.
    EXPECT_EQ(store.GetEntries().size(), 3u);
}

TEST_F(RegistrationImportTest, AFolderRemovedBeforeItIsListedFailsAsACopyDoes) {
    // The path is not null, so the picker returns it as a normal choice, but no such folder
    // exists.
    const QString gone = source.path() + "/removed";
    const std::vector<SeenMsgBox> seen = Import(gone);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Could not open file.");
    EXPECT_TRUE(fs::exists(StoreFolder() + "/iodd_map.txt"));
}

TEST_F(RegistrationImportTest, CancelDoesNothing) {
    // Taken before the click, so the comparison covers the index file as well as copied files.
    const std::vector<std::string> before = StoreFiles();
    EXPECT_TRUE(Import(QString()).empty());
    EXPECT_EQ(StoreFiles(), before);
}

}  // namespace
