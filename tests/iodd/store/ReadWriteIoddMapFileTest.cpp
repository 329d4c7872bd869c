/*
 * Runs ReadWriteIoddMapFile on a real store folder and checks the index it keeps there. A sync
 * takes the ids of a file from its index line while that line still fits the file, parses the file
 * otherwise, and writes iodd_map.txt anew; lookups by vendor and device id then answer from the
 * resulting entries. The fixture sets HOME, XDG_DATA_HOME and TZ before a store is made, because
 * they decide where the folder lies and how file times read in the index. Tests write files or
 * index lines with chosen times, sync, and compare entries, skipped files and index text.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "iodd/store/ReadWriteIoddMapFile.h"
#include "platform/UserDataFolder.h"

namespace {

namespace fs = std::filesystem;

// An environment variable set for the life of the object and restored after.
class ScopedEnv {
public:
    // The old value is copied into a string because the pointer from getenv may no longer be valid
    // after setenv. The name is kept as a pointer only, so it must outlive the object, as a string
    // literal does.
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was not set before is removed again and not left empty; one that was set to
    // an empty text gets that text back.
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // A copy would put the old value back a second time, at the end of its own life.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Each test gets its own per-user data folder in the temporary folder (never the real home) and
// UTC local time, so file times format the same everywhere.
class StoreTest : public testing::Test {
protected:
    // The root is the first member because the values of the variables are built from it. No
    // folder is created here, so a test can watch the store make the whole path. tzset makes the C
    // library take up the new TZ.
    StoreTest()
        : m_root(fs::temp_directory_path() / ("ksv_store_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name())),
          m_home("HOME", (m_root / "home").string()),
          m_dataHome("XDG_DATA_HOME", (m_root / "data").string()),
          m_timeZone("TZ", "UTC") {
        ::tzset();
        m_folder = (m_root / "data" / "VRK" / "KSVTools" / "iodd_ksvtools").string();
    }
    ~StoreTest() override {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
        ::tzset();
    }

    std::string Folder() const { return m_folder; }
    std::string InStore(const std::string& name) const { return m_folder + "/" + name; }
    std::string IndexPath() const { return InStore("iodd_map.txt"); }

    // An IODD file with the given identity in the store, last written at the given UTC time.
    std::string WriteIodd(const std::string& name, const std::string& vendorId, const std::string& deviceId,
                          const std::string& version = "V1.0", const std::string& releaseDate = "2024-05-06",
                          std::time_t written = 1714979289) {
        // The values go into the XML without escaping, so a caller can pass character references.
        // The default time, 1714979289, is 2024-05-06 07:08:09 UTC, the time that the expected
        // index lines show.
        fs::create_directories(m_folder);
        const std::string path = InStore(name);
        std::ofstream(path, std::ios::binary)
            << "<IODevice><DocumentInfo version=\"" << version << "\" releaseDate=\"" << releaseDate
            << "\"/><ProfileBody><DeviceIdentity vendorId=\"" << vendorId << "\" deviceId=\"" << deviceId
            << "\"/></ProfileBody></IODevice>";
        // Has to come after the stream is closed, since writing sets the file's time to the
        // present.
        SetWriteTime(path, written);
        return path;
    }

    // Sets access and modification time to a whole second. It returns nothing because ASSERT_EQ
    // needs a void function; a failure ends this helper but not the test that called it.
    static void SetWriteTime(const std::string& path, std::time_t written) {
        const struct timespec times[2] = {{written, 0}, {written, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // Binary mode keeps the carriage returns for a byte-exact comparison. A missing index reads as
    // an empty text as well, so a test that expects an empty index must also check that the file
    // exists.
    std::string ReadIndex() const {
        std::ifstream in(IndexPath(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    void WriteIndex(const std::string& content) const {
        fs::create_directories(m_folder);
        std::ofstream(IndexPath(), std::ios::binary) << content;
    }

    // The skipped files by name.
    std::map<std::string, IoddFileCheck> Skipped(const ReadWriteIoddMapFile& store) const {
        std::map<std::string, IoddFileCheck> names;
        for (const auto& [path, skipped] : store.SkippedFiles())
            names[fs::path(path).filename()] = skipped.reason;
        return names;
    }

    // Keeps what a sync writes to stderr out of the test output. googletest allows one stderr
    // capture at a time, so it is closed before the result is returned.
    static bool Sync(ReadWriteIoddMapFile& store) {
        testing::internal::CaptureStderr();
        const bool ok = store.SyncIoddMap();
        testing::internal::GetCapturedStderr();
        return ok;
    }

    fs::path m_root;
    ScopedEnv m_home;
    ScopedEnv m_dataHome;
    ScopedEnv m_timeZone;
    std::string m_folder;
};

TEST_F(StoreTest, AFirstRunCreatesTheWholeFolderPath) {
    ASSERT_FALSE(fs::exists(m_root / "data"));
    ReadWriteIoddMapFile store;
    std::string folder;
    ASSERT_TRUE(store.EnsureIoddFolder(folder));
    EXPECT_EQ(folder, Folder());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(platform::UserDataFolder(), (m_root / "data").string() + "/VRK/KSVTools/");
    EXPECT_EQ(platform::MakerDataFolder(), (m_root / "data").string() + "/VRK");
    ASSERT_TRUE(Sync(store));
    EXPECT_TRUE(fs::exists(IndexPath()));
    EXPECT_EQ(ReadIndex(), "");
}

TEST_F(StoreTest, WithoutADataHomeTheFolderIsUnderHome) {
    // A relative path is not valid in XDG_DATA_HOME, so it counts as not set and the default below
    // HOME is used. This object covers the fixture's value until the test ends.
    ScopedEnv noDataHome("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(platform::UserDataFolder(), (m_root / "home").string() + "/.local/share/VRK/KSVTools/");
    ReadWriteIoddMapFile store;
    std::string folder;
    ASSERT_TRUE(store.EnsureIoddFolder(folder));
    EXPECT_EQ(folder, (m_root / "home").string() + "/.local/share/VRK/KSVTools/iodd_ksvtools");
}

TEST_F(StoreTest, SyncRegistersTheIoddFilesAndWritesTheIndexByteExact) {
    // The files are written out of order and among things that must stay out: a picture, a name
    // ending in capital ".XML" and a folder named like an XML file. The two that remain are listed
    // in path order.
    WriteIodd("b-device.xml", "310", "4294967295", "V2.1", "2023-01-02", 1672625045);
    WriteIodd("a-device.xml", "42", "278531");
    std::ofstream(InStore("picture.png")) << "png";
    WriteIodd("upper.XML", "1", "2");
    fs::create_directories(InStore("sub.xml"));

    ReadWriteIoddMapFile store;
    ASSERT_TRUE(Sync(store));
    ASSERT_EQ(store.GetEntries().size(), 2u);
    // Device ids are written as signed 32-bit numbers: 4294967295 has all 32 bits set and so
    // appears as -1. The lookups below, also those after reading the index back, still use the
    // unsigned value.
    EXPECT_EQ(ReadIndex(), InStore("a-device.xml") + ",42,278531,V1.0,2024/05/06 07:08:09,2024-05-06\r\n" +
                               InStore("b-device.xml") + ",310,-1,V2.1,2023/01/02 02:04:05,2023-01-02\r\n");
    std::string path;
    ASSERT_TRUE(store.FindFileByIds(310, 4294967295u, path));
    EXPECT_EQ(path, InStore("b-device.xml"));
    ASSERT_TRUE(store.FindFileByIds(42, 278531, path));
    EXPECT_EQ(path, InStore("a-device.xml"));
    EXPECT_FALSE(store.FindFileByIds(42, 278532, path));
    EXPECT_FALSE(store.FindFileByIds(1, 2, path));

    // A second store reads the index back to the same entries.
    ReadWriteIoddMapFile again;
    ASSERT_TRUE(Sync(again));
    ASSERT_TRUE(again.FindFileByIds(310, 4294967295u, path));
    EXPECT_EQ(again.GetEntries().at(path).fileTime, "2023/01/02 02:04:05");
}

// A device's language file carries no identity: it describes no device, and a port without a
// device (ids 0) finds no file, also through an index line an older store wrote for one.
TEST_F(StoreTest, LanguageFilesAreNoDevicesAndIdsZeroFindNothing) {
    WriteIodd("dev.xml", "310", "1234");
    fs::create_directories(Folder());
    std::ofstream(InStore("dev-de.xml"), std::ios::binary)
        << "<ExternalTextDocument><DocumentInfo version=\"V1.0\" releaseDate=\"2024-05-06\"/>"
           "<Language xml:lang=\"de\"><Text id=\"T_A\" value=\"a\"/></Language></ExternalTextDocument>";
    ReadWriteIoddMapFile store;
    ASSERT_TRUE(Sync(store));
    EXPECT_EQ(store.GetEntries().size(), 1u);
    EXPECT_EQ(store.GetEntries().count(InStore("dev-de.xml")), 0u);
    std::string path;
    EXPECT_FALSE(store.FindFileByIds(0, 0, path));

    // The line fits the file in time, version and release date, so its zero ids may well be taken
    // from it; the lookup must still find nothing for them.
    WriteIndex(InStore("dev.xml") + ",0,0,V1.0,2024/05/06 07:08:09,2024-05-06\r\n");
    ReadWriteIoddMapFile older;
    ASSERT_TRUE(Sync(older));
    EXPECT_FALSE(older.FindFileByIds(0, 0, path));
}

TEST_F(StoreTest, IndexLinesOfCurrentFilesAreTakenWithoutParsingTheFilesAgain) {
    WriteIodd("dev.xml", "310", "1234");
    // The ids differ from the file's on purpose: finding 999 and 888 shows that the entry came
    // from the index, while 310 and 1234 could only come from parsing the file.
    WriteIndex(InStore("dev.xml") + ",999,888,V1.0,2024/05/06 07:08:09,2024-05-06\r\n");
    ReadWriteIoddMapFile store;
    ASSERT_TRUE(Sync(store));
    std::string path;
    EXPECT_TRUE(store.FindFileByIds(999, 888, path));
    EXPECT_FALSE(store.FindFileByIds(310, 1234, path));
}

TEST_F(StoreTest, TwoFilesWithOneIdResolveInPathOrder) {
    // The later path is written first, so going by the order of creation would give the wrong
    // file.
    WriteIodd("z-second.xml", "310", "1234");
    WriteIodd("m-first.xml", "310", "1234");
    ReadWriteIoddMapFile store;
    ASSERT_TRUE(Sync(store));
    std::string path;
    ASSERT_TRUE(store.FindFileByIds(310, 1234, path));
    EXPECT_EQ(path, InStore("m-first.xml"));
}

TEST_F(StoreTest, AChangedFileIsRegisteredAgainAndADeletedOneDropped) {
    WriteIodd("dev.xml", "310", "1234");
    WriteIodd("gone.xml", "42", "1");
    ReadWriteIoddMapFile store;
    ASSERT_TRUE(Sync(store));
    ASSERT_EQ(store.GetEntries().size(), 2u);

    // Eleven seconds later than the default, so the time in the index moves from 07:08:09 to
    // 07:08:20.
    WriteIodd("dev.xml", "310", "5678", "V1.0", "2024-05-06", 1714979300);
    fs::remove(InStore("gone.xml"));
    ASSERT_TRUE(Sync(store));
    std::string path;
    EXPECT_TRUE(store.FindFileByIds(310, 5678, path));
    EXPECT_FALSE(store.FindFileByIds(310, 1234, path));
    EXPECT_FALSE(store.FindFileByIds(42, 1, path));
    EXPECT_EQ(ReadIndex(), InStore("dev.xml") + ",310,5678,V1.0,2024/05/06 07:08:20,2024-05-06\r\n");
}

TEST_F(StoreTest, ANewVersionWithAnUnchangedTimeIsRegisteredAgain) {
    WriteIodd("dev.xml", "310", "1234", "V1.0");
    ReadWriteIoddMapFile store;
    ASSERT_TRUE(Sync(store));
    // Same name, same time and even the same length as before, so neither time nor size gives the
    // change away; the version does.
    WriteIodd("dev.xml", "310", "4321", "V1.1");
    ASSERT_TRUE(Sync(store));
    std::string path;
    EXPECT_TRUE(store.FindFileByIds(310, 4321, path));
    EXPECT_EQ(store.GetEntries().at(InStore("dev.xml")).version, "V1.1");
}

TEST_F(StoreTest, AFileThatDoesNotParseIsLeftOutAndTheOthersAreKept) {
    WriteIodd("a-good.xml", "1", "1");
    fs::create_directories(Folder());
    // The broken file sorts between the two good ones, so a sync that stopped at it would never
    // reach c-good.xml.
    std::ofstream(InStore("b-broken.xml")) << "<IODevice><DocumentInfo>";
    WriteIodd("c-good.xml", "3", "3");
    ReadWriteIoddMapFile store;
    EXPECT_TRUE(Sync(store));
    EXPECT_EQ(Skipped(store), (std::map<std::string, IoddFileCheck>{{"b-broken.xml", IoddFileCheck::NotReadableXml}}));
    EXPECT_EQ(store.GetEntries().size(), 2u);
    std::string path;
    EXPECT_TRUE(store.FindFileByIds(3, 3, path));
    EXPECT_EQ(ReadIndex().find("b-broken"), std::string::npos);
}

// A file of the store that is not XML is skipped with the parser's fault and its line, each time
// the store is synchronised; one cut short has none to name.
TEST_F(StoreTest, AFileThatIsNotXmlIsSkippedWithTheParsersFaultAndItsLine) {
    fs::create_directories(Folder());
    std::ofstream(InStore("cut.xml")) << "<IODevice>\n<DocumentInfo";
    std::ofstream(InStore("tags.xml")) << "<IODevice>\n<DocumentInfo>\n</Document>\n</IODevice>\n";
    ReadWriteIoddMapFile store;
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        EXPECT_TRUE(Sync(store));
        ASSERT_EQ(store.SkippedFiles().size(), 2u);
        const SkippedIoddFile& cut = store.SkippedFiles().at(InStore("cut.xml"));
        EXPECT_EQ(cut.reason, IoddFileCheck::NotReadableXml);
        EXPECT_EQ(cut.parseError.description, "");
        const SkippedIoddFile& tags = store.SkippedFiles().at(InStore("tags.xml"));
        EXPECT_EQ(tags.reason, IoddFileCheck::NotReadableXml);
        EXPECT_EQ(tags.parseError.description, "Start-end tags mismatch");
        EXPECT_EQ(tags.parseError.line, 3);
    }
}

TEST_F(StoreTest, AFileNameWithALineBreakIsNotRegistered) {
    WriteIodd("good.xml", "1", "1");
    // The index holds one entry per line, so a line break in a name would tear its entry into two
    // broken lines. A CR LF pair and a lone line feed are both tried.
    WriteIodd("bad\r\nname.xml", "2", "2");
    WriteIodd("also\nbad.xml", "3", "3");
    ReadWriteIoddMapFile store;
    EXPECT_TRUE(Sync(store));
    EXPECT_EQ(Skipped(store).size(), 2u);
    ASSERT_EQ(store.GetEntries().size(), 1u);
    EXPECT_EQ(ReadIndex(), InStore("good.xml") + ",1,1,V1.0,2024/05/06 07:08:09,2024-05-06\r\n");
}

TEST_F(StoreTest, DocumentFieldsTheIndexCannotHoldAreNotRegistered) {
    // Five fields follow the path in an index line, and a comma inside one of them would shift
    // those behind it.
    WriteIodd("comma.xml", "1", "1", "V1,0");
    // The XML parser turns the two character references into a real CR and LF, so the line break
    // is in the value although the file's text shows none.
    WriteIodd("newline.xml", "2", "2", "V1.0", "2024&#13;&#10;x");
    WriteIodd("fine.xml", "3", "3");
    ReadWriteIoddMapFile store;
    EXPECT_TRUE(Sync(store));
    EXPECT_EQ(Skipped(store), (std::map<std::string, IoddFileCheck>{{"comma.xml", IoddFileCheck::NotIndexable},
                                                                   {"newline.xml", IoddFileCheck::NotIndexable}}));
    ASSERT_EQ(store.GetEntries().size(), 1u);
    EXPECT_EQ(store.GetEntries().begin()->first, InStore("fine.xml"));
}

// What an earlier version copied in (every file of a chosen folder) stays where it is and is skipped
// at every cycle, which no longer fails for it; a device's language files are its own, not foreign.
TEST_F(StoreTest, FilesAnEarlierVersionLeftAreSkippedAndTheCycleSucceeds) {
    const std::string device = WriteIodd("dev-IODD1.1.xml", "310", "4");
    // The first two extend the device's name with a language and are accepted as its own. The
    // third would need a device that is not in the store, and the fourth has no language in its
    // name, so both are skipped.
    for (const char* language : {"dev-IODD1.1-de.xml", "dev-IODD1.1-zh-CN.xml", "other-IODD1.1-zh.xml",
                                 "IODD-StandardDefinitions1.1.xml"})
        std::ofstream(InStore(language)) << "<ExternalTextDocument><DocumentInfo version=\"V1\"/>"
                                            "<Language xml:lang=\"de\"/></ExternalTextDocument>";
    std::ofstream(InStore("cut.xml")) << "<IODevice><DocumentInfo";
    std::ofstream(InStore("photo.png")) << "not a picture the store cares about";
    std::ofstream(InStore("README.md")) << "# notes";
    // The picture and the README are missing here because files without the ".xml" ending are
    // passed over and not reported as skipped.
    const std::map<std::string, IoddFileCheck> foreign{
        {"IODD-StandardDefinitions1.1.xml", IoddFileCheck::NoDeviceIdentity},
        {"cut.xml", IoddFileCheck::NotReadableXml},
        {"other-IODD1.1-zh.xml", IoddFileCheck::NoDeviceIdentity}};

    ReadWriteIoddMapFile store;
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        EXPECT_TRUE(Sync(store));
        EXPECT_EQ(Skipped(store), foreign);
        ASSERT_EQ(store.GetEntries().size(), 1u);
        EXPECT_EQ(store.GetEntries().begin()->first, device);
    }
    EXPECT_TRUE(fs::exists(InStore("cut.xml")));
    // The skipped list follows the folder: once the file is gone, the next sync no longer reports
    // it.
    fs::remove(InStore("cut.xml"));
    EXPECT_TRUE(Sync(store));
    EXPECT_EQ(Skipped(store).count("cut.xml"), 0u);
}

TEST(StoreLanguageFileNameTest, ALanguageFileIsTheIoddFilesNameWithALanguage) {
    // The rule works on the paths alone: the device's path without ".xml", then a hyphen, a
    // language that is not empty, and ".xml" in small letters. For "/s/dev-IODD1.1-zh-CN.xml" the
    // part after the stem is "-zh-CN", which fits; "-z h" fails for its blank and "-" for its
    // empty language. The folder has to match too, as the path under "/t" shows.
    const struct {
        const char* path;
        bool languageFile;
    } cases[] = {
        {"/s/dev-IODD1.1-zh.xml", true},
        {"/s/dev-IODD1.1-de.xml", true},
        {"/s/dev-IODD1.1-zh-CN.xml", true},
        {"/s/dev-IODD1.1-.xml", false},
        {"/s/dev-IODD1.1.xml", false},
        {"/s/dev-IODD1.1-zh.XML", false},
        {"/s/dev-IODD1.1-z h.xml", false},
        {"/s/dev-IODD1.1zh.xml", false},
        {"/t/dev-IODD1.1-zh.xml", false},
        {"/s/other-IODD1.1-zh.xml", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ReadWriteIoddMapFile::IsLanguageFileOf(test.path, "/s/dev-IODD1.1.xml"), test.languageFile)
            << test.path;
}

// A comma in the path can be told from a separator because the five fields after the path may hold
// none: counted from the end of the line, the path is whatever is left.
TEST_F(StoreTest, APathWithACommaSurvivesTheIndex) {
    WriteIodd("maker,device.xml", "310", "1234");
    ReadWriteIoddMapFile store;
    ASSERT_TRUE(Sync(store));
    EXPECT_EQ(ReadIndex(), InStore("maker,device.xml") + ",310,1234,V1.0,2024/05/06 07:08:09,2024-05-06\r\n");
    // Read back from the index (the ids below are the index's, not the file's).
    WriteIndex(InStore("maker,device.xml") + ",7,8,V1.0,2024/05/06 07:08:09,2024-05-06\r\n");
    // The same store object now finds the ids of the rewritten index, so a sync reads that file
    // again and does not rely on the entries in memory.
    ASSERT_TRUE(Sync(store));
    std::string path;
    ASSERT_TRUE(store.FindFileByIds(7, 8, path));
    EXPECT_EQ(path, InStore("maker,device.xml"));
}

TEST_F(StoreTest, AHostileIndexNeverLeavesTheStoreAndLosesNoGoodLine) {
    WriteIodd("a.xml", "1", "1");
    WriteIodd("b.xml", "2", "2");
    WriteIodd("c.xml", "3", "3");
    WriteIodd("d.xml", "4", "4");
    std::ofstream(InStore("picture.png")) << "png";
    // A real file, so a line that names it cannot be dropped merely because its file is gone.
    const fs::path outside = m_root / "outside.xml";
    std::ofstream(outside) << "<IODevice><DocumentInfo/></IODevice>";
    // Fits the time, version and release date that WriteIodd uses by default, so the lines differ
    // only in their paths and ids.
    const std::string tail = ",V1.0,2024/05/06 07:08:09,2024-05-06\r\n";
    std::string index;
    // The vendor ids tell the lines apart: good lines carry 101 to 104, the files themselves say 1
    // to 4, and lines with an unwanted path carry 900 and up. Finding 101 to 104 thus shows that
    // the good lines were used and that their files were not parsed instead.
    index += InStore("a.xml") + ",101,1" + tail;                          // good
    index += InStore("../outside.xml") + ",900,1" + tail;                 // outside through ".."
    index += outside.string() + ",901,1" + tail;                          // absolute path elsewhere
    index += InStore("sub/x.xml") + ",902,1" + tail;                      // a folder below
    index += Folder() + "/,903,1" + tail;                                 // the folder itself
    index += InStore("b.xml") + ",310x,2" + tail;                         // vendor not a number
    index += InStore("b.xml") + ",inf,2" + tail;                          // not finite
    index += InStore("b.xml") + ",2,1e300" + tail;                        // out of range
    // Three bad lines for this file come before this one; a rejected line must not use up its
    // file's turn.
    index += InStore("b.xml") + ",102,2" + tail;                          // good, after the bad ones
    index += InStore("c\n.xml") + ",904,3" + tail;                        // a newline in the path
    index += "\r\n";                                                      // an empty line
    index += InStore(std::string(6000, 'x') + ".xml") + ",905,3" + tail;  // an overlong line
    index += InStore("c.xml") + ",103,3" + tail;                          // good, after the overlong line
    // The length is given because the text starts with a zero byte, at which a string made from
    // the bare literal would end.
    index += std::string("\0\xff\xfe,,,,,\r\n", 11);                      // garbage
    index += "only,three,fields\r\n";
    index += InStore("picture.png") + ",906,1" + tail;   // no IODD file
    index += InStore("iodd_map.txt") + ",907,1" + tail;  // the index itself
    index += InStore("d.xml") + ",104,4" + tail;         // good, last
    WriteIndex(index);

    ReadWriteIoddMapFile store;
    ASSERT_TRUE(Sync(store));
    std::string path;
    // Vendor 101 goes with device 1 and a.xml, vendor 104 with device 4 and d.xml.
    for (uint16_t vendor = 101; vendor <= 104; ++vendor) {
        ASSERT_TRUE(store.FindFileByIds(vendor, vendor - 100u, path)) << vendor;
        EXPECT_EQ(path, InStore(std::string(1, static_cast<char>('a' + vendor - 101)) + ".xml"));
    }
    ASSERT_EQ(store.GetEntries().size(), 4u);
    for (const auto& [entryPath, entry] : store.GetEntries()) {
        EXPECT_EQ(fs::path(entryPath).parent_path().string(), Folder()) << entryPath;
        EXPECT_LT(entry.vendorId, 900) << entryPath;
    }
    const std::string written = ReadIndex();
    EXPECT_EQ(written.find("outside"), std::string::npos);
    // One line feed for each of the four entries, so no rejected line has been carried over into
    // the new index.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 4);
    EXPECT_TRUE(fs::exists(outside));
}

TEST_F(StoreTest, ANewIndexShorterThanTheOldOneReplacesItWhole) {
    WriteIodd("dev.xml", "1", "1");
    // Two lines of 3002 bytes make 6004, far more than the new index needs, so anything left of
    // the old text would show behind the new line.
    WriteIndex(std::string(3000, '#') + "\r\n" + std::string(3000, '#') + "\r\n");
    ReadWriteIoddMapFile store;
    ASSERT_TRUE(Sync(store));
    EXPECT_EQ(ReadIndex(), InStore("dev.xml") + ",1,1,V1.0,2024/05/06 07:08:09,2024-05-06\r\n");
}

TEST_F(StoreTest, ANameTooLongForAnIndexLineIsNotRegistered) {
    WriteIodd("short.xml", "1", "1");
    ReadWriteIoddMapFile store;
    const std::string longName = std::string(200, 'n') + ".xml";
    // The version supplies most of the excess length: a Linux file name is usually limited to 255
    // bytes, and this one has 204, so the name alone could not get near the 4000 characters added
    // here.
    WriteIodd(longName, "2", "2", std::string(4000, 'v'));
    EXPECT_TRUE(Sync(store));
    EXPECT_EQ(Skipped(store), (std::map<std::string, IoddFileCheck>{{longName, IoddFileCheck::NotIndexable}}));
    EXPECT_EQ(store.GetEntries().size(), 1u);
}

}  // namespace

namespace {

TEST_F(StoreTest, WhenThePerUserFolderCannotBeMadeTheStoreIsNextToTheProgram) {
    fs::create_directories(m_root);
    // No folder can be made below a regular file, so this blocks the per-user path whatever rights
    // the test runs with.
    std::ofstream(m_root / "not-a-folder") << "file";
    ScopedEnv blocked("XDG_DATA_HOME", (m_root / "not-a-folder").string());
    // On Linux this link leads to the running program, here the test executable itself.
    const fs::path besideProgram = fs::read_symlink("/proc/self/exe").parent_path() / "iodd_ksvtools";
    // This folder lies outside the temporary root, so the fixture does not clean it up. The test
    // removes it at the end, but only if it was not there before, as it could then hold files the
    // test did not make.
    const bool existedBefore = fs::exists(besideProgram);
    ReadWriteIoddMapFile store;
    std::string folder;
    testing::internal::CaptureStderr();
    const bool ensured = store.EnsureIoddFolder(folder);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ensured);
    EXPECT_EQ(folder, besideProgram.string());
    EXPECT_TRUE(fs::is_directory(besideProgram));
    if (!existedBefore) fs::remove_all(besideProgram);
}

}  // namespace
