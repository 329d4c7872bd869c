/*
 * Runs over the shared device and example files and checks that each variable they name answers
 * consistently once the file is linked to a standard. NamedVariables takes the expected ids
 * straight from the XML, and ExpectEveryVariableAnswers links the two files and compares the
 * answers with them. Further tests ask for the standard's variables through a device without any
 * of its own, read files without a link, and destroy one of two devices that share a standard.
 * Each test is skipped where the shared files are absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "VariableAccessFixture.h"
#include "iodd/LinkedDocumentFixture.h"
#include "iodd/XmlFixture.h"
#include "iodd/xml/CXMLRW.h"
#include "iodd/variables/IoddVariableAccess.h"
#include "iodd/xml/NumberText.h"

namespace {

// The device and example files with a "VariableCollection" (external text files have none).
std::vector<std::string> FilesWithVariables() {
    // A file that can't be loaded is left out without a message; the minimum number of files
    // asserted in the first test catches a list that has become too short.
    std::vector<std::string> files;
    for (const std::string& path : DeviceFiles()) {
        CXMLRW reader;
        if (reader.LoadFile(path) && reader.FindElement("VariableCollection") != nullptr) files.push_back(path);
    }
    return files;
}

// The ids and index texts a file's "VariableCollection" names: its variables and its standard
// references.
std::vector<std::pair<std::string, std::string>> NamedVariables(const std::string& path) {
    // Reads the XML directly and not through IoddVariableAccess, so the expected ids don't depend
    // on the code under test. A file that loads must have a "VariableCollection", as the ones from
    // FilesWithVariables do; one that doesn't load gives an empty list.
    CXMLRW reader;
    std::vector<std::pair<std::string, std::string>> named;
    if (!reader.LoadFile(path)) return named;
    for (const XmlElement& child : reader.FindElement("VariableCollection")->children) {
        if (child.name == "Variable" || child.name == "StdVariableRef") {
            named.emplace_back(child.GetAttribute("id").second, child.GetAttribute("index").second);
        }
    }
    return named;
}

// Reads the standard, links the device to it and then reads the device, in that order. The
// standard is declared first and so is destroyed last, after the device linked to it. The flag
// stays false when either file can't be read, so check it before asking anything.
struct LinkedDevice {
    IoddVariableAccess standard;
    IoddVariableAccess device;
    bool read = false;

    LinkedDevice(const std::string& standardFile, const std::string& deviceFile) {
        if (!ReadIoddSections(standardFile, standard)) return;
        LinkToStandard(device, standard);
        read = ReadIoddSections(deviceFile, device);
    }
};

// Mirrors the precedence of GetSize: an id the standard defines has the standard's index, whatever
// the file says, and the file's own index text counts for the remaining ids.
uint16_t ExpectedIndex(const IoddVariableAccess& standard, const std::string& id,
                       const std::string& ownIndex) {
    const auto& standardVariables = standard.GetOwnVariables()->GetVariables();
    std::string indexText = ownIndex;
    if (standardVariables.count(id) != 0) standardVariables.at(id)->GetIndex(id, indexText);
    return static_cast<uint16_t>(ParseSignedText(indexText).value);
}

// These are the variables for which GetSize is expected to refuse.
bool IsProcessDataUnion(IoddTypeCode code) {
    return code == IoddType::kProcessDataInUnionT || code == IoddType::kProcessDataOutUnionT;
}

// A failed ASSERT leaves only this function, so the calling loop goes on with the next file.
void ExpectEveryVariableAnswers(const std::string& standardFile, const std::string& deviceFile) {
    SCOPED_TRACE(deviceFile + " with " + standardFile);
    LinkedDevice linked(standardFile, deviceFile);
    ASSERT_TRUE(linked.read);
    const auto named = NamedVariables(deviceFile);
    ASSERT_FALSE(named.empty());
    for (const auto& [id, indexText] : named) {
        SCOPED_TRACE(id);
        std::string rights;
        ASSERT_TRUE(linked.device.GetAccessRights(id, "", rights));
        EXPECT_TRUE(rights == "ro" || rights == "wo" || rights == "rw") << rights;
        IoddTypeCode code = IoddType::kUnknown;
        ASSERT_TRUE(linked.device.GetTypeCode(id, code));
        // A reference has to be resolved to the datatype it names: kDatatypeRef itself would fail
        // here.
        EXPECT_LT(code, IoddType::kDatatypeRef);
        IsduItemInfo info;
        if (IsProcessDataUnion(code)) {
            // The process-data variables have no size of their own: it is that of the active
            // ProcessData.
            EXPECT_FALSE(linked.device.GetSize(id, info));
        } else {
            ASSERT_TRUE(linked.device.GetSize(id, info));
            EXPECT_EQ(info.index, ExpectedIndex(linked.standard, id, indexText));
            EXPECT_GT(info.bitLength, 0);
        }
        const DatatypeManager* datatype = nullptr;
        // The datatype handed out must agree with the code from GetTypeCode, so that callers may
        // use either.
        ASSERT_TRUE(linked.device.GetVariableDatatype(id, datatype));
        EXPECT_TRUE(datatype->HasDatatype());
        EXPECT_EQ(datatype->GetTypeCode(), code);
    }
}

TEST(StandardVariablesLinkTest, EveryVariableOfEveryFileAnswersWithThePublishedStandardDefinitions) {
    SKIP_WITHOUT_SHARED_IODD();
    const std::vector<std::string> files = FilesWithVariables();
    // Without a lower bound the loop would pass on an empty list and prove nothing.
    ASSERT_GE(files.size(), 20u);
    for (const std::string& file : files) {
        // No published 1.0.1 standard definitions are at hand: those files link to ours.
        const std::string version = StandardVersionOf(file);
        ExpectEveryVariableAnswers(version == "1.1" ? PublishedStandard("1.1") : OwnStandard(version), file);
    }
}

TEST(StandardVariablesLinkTest, EveryVariableOfEveryFileAnswersWithOurOwnStandardDefinitions) {
    SKIP_WITHOUT_SHARED_IODD();
    std::set<std::string> versions;
    for (const std::string& file : FilesWithVariables()) {
        const std::string version = StandardVersionOf(file);
        versions.insert(version);
        ExpectEveryVariableAnswers(OwnStandard(version), file);
    }
    // Both revisions must have occurred among the files; otherwise one of our standard files would
    // go untested without notice.
    EXPECT_EQ(versions, (std::set<std::string>{"1.0.1", "1.1"}));
}

TEST(StandardVariablesLinkTest, EveryStandardVariableAnswersThroughALinkedDocument) {
    SKIP_WITHOUT_SHARED_IODD();
    for (const std::string& standardFile :
         {PublishedStandard("1.1"), OwnStandard("1.1"), OwnStandard("1.0.1")}) {
        SCOPED_TRACE(standardFile);
        IoddVariableAccess standard;
        ASSERT_TRUE(ReadIoddSections(standardFile, standard));
        // Nothing is read into this device, so each answer below has come through the link.
        IoddVariableAccess device;
        LinkToStandard(device, standard);
        std::vector<std::string> ids;
        ASSERT_TRUE(device.GetStandardVariableIds(ids));
        EXPECT_GE(ids.size(), 16u);
        for (const std::string& id : ids) {
            SCOPED_TRACE(id);
            std::string rights;
            EXPECT_TRUE(device.GetAccessRights(id, "", rights));
            IoddTypeCode code = IoddType::kUnknown;
            ASSERT_TRUE(device.GetTypeCode(id, code));
            EXPECT_LT(code, IoddType::kDatatypeRef);
            IsduItemInfo info;
            // The size must be refused for the process-data unions and given for the others, so a
            // change in either direction fails.
            EXPECT_EQ(device.GetSize(id, info), !IsProcessDataUnion(code));
        }
    }
}

// The ids include variables that the file defines itself. They are refused as well, since an
// answer needs the link even when the standard wouldn't be the one to give it.
TEST(StandardVariablesLinkTest, AFileNeverLinkedAnswersFalseForEveryVariable) {
    SKIP_WITHOUT_SHARED_IODD();
    for (const std::string& file : FilesWithVariables()) {
        SCOPED_TRACE(file);
        IoddVariableAccess device;
        testing::internal::CaptureStderr();  // every standard reference is traced as unknown
        const bool read = ReadIoddSections(file, device);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(read);
        for (const auto& [id, indexText] : NamedVariables(file)) {
            IsduItemInfo info;
            std::string text;
            IoddTypeCode code = IoddType::kUnknown;
            const DatatypeManager* datatype = nullptr;
            std::vector<std::string> subindexes;
            SingleValueMap values;
            // One true answer is enough to fail, and the || then stops there. The message names
            // the variable but not the query that answered.
            EXPECT_FALSE(device.GetSize(id, info) || device.GetSubindexSize(id, "1", info) ||
                         device.GetAccessRights(id, "", text) || device.GetTypeCode(id, code) ||
                         device.GetVariableDatatype(id, datatype) || device.GetItemNameTextId(id, "", text) ||
                         device.GetSubindexList(id, subindexes) || device.GetSingleValues(id, "", values))
                << id;
        }
    }
}

// Each window's answers about one variable, as one text to compare before and after.
std::string AnswersFor(const IoddVariableAccess& access, const std::string& id) {
    // A refused query adds nothing, so an empty text means that the variable answered none of
    // them; the test below relies on this.
    std::string answers;
    IsduItemInfo info;
    if (access.GetSize(id, info))
        answers += "size " + std::to_string(info.index) + "/" + std::to_string(info.bitLength);
    IoddTypeCode code = IoddType::kUnknown;
    if (access.GetTypeCode(id, code)) answers += " type " + std::to_string(code);
    std::string text;
    if (access.GetAccessRights(id, "", text)) answers += " rights " + text;
    // The count passed on is a uint8_t and so at most 255, which these 256 octets cover. Where the
    // byte length is 0 the maximum still passes one octet.
    const std::vector<uint8_t> bytes(256, 0x41);
    bool named = false;
    if (access.DecodeToText(id, "", bytes.data(), static_cast<uint8_t>(std::max<int>(info.byteLength, 1)),
                            text, named)) {
        answers += " value " + text;
    }
    SingleValueMap values;
    access.GetSingleValues(id, "", values);
    for (const auto& [value, entry] : values) answers += " " + value + "=" + entry.text;
    std::vector<std::string> subindexes;
    access.GetSubindexList(id, subindexes);
    // Adds the bit length of each subindex that has a size, so an 8-bit first element appears as "
    // [1]8".
    for (const std::string& subindex : subindexes) {
        IsduItemInfo item;
        if (access.GetSubindexSize(id, subindex, item))
            answers += " [" + subindex + "]" + std::to_string(item.bitLength);
    }
    return answers;
}

TEST(StandardVariablesLinkTest, TwoDevicesLinkedToThePublishedStandardOneDestroyedTheOtherStillResolves) {
    SKIP_WITHOUT_SHARED_IODD();
    // Declared before both devices and therefore destroyed after them.
    IoddVariableAccess standard;
    ASSERT_TRUE(ReadIoddSections(PublishedStandard("1.1"), standard));
    auto first = std::make_unique<IoddVariableAccess>();
    LinkToStandard(*first, standard);
    ASSERT_TRUE(ReadIoddSections(
        SharedIoddDir() + "/community-examples/IO-Link-14-SysCommandDevice-20211215-IODD1.1.xml", *first));
    auto second = std::make_unique<IoddVariableAccess>();
    LinkToStandard(*second, standard);
    ASSERT_TRUE(ReadIoddSections(
        SharedIoddDir() + "/devices/Balluff-BNI_IOL-727-S51-P012-20220211-IODD1.1.xml", *second));

    std::vector<std::string> ids;
    ASSERT_TRUE(first->GetStandardVariableIds(ids));
    std::vector<std::string> before;
    // Taken while both devices are alive, to be compared with the answers the first gives alone.
    for (const std::string& id : ids) before.push_back(AnswersFor(*first, id));
    const auto systemCommand = std::find(ids.begin(), ids.end(), "V_SystemCommand");
    ASSERT_NE(systemCommand, ids.end());
    // The answers stand in the order of the ids, so the position found there also picks the text
    // of V_SystemCommand.
    EXPECT_NE(before[systemCommand - ids.begin()].find("type 6"), std::string::npos);

    // This device was linked last, so anything a link had left of it in the shared standard would
    // now be gone and show in the first one's answers.
    second.reset();
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(AnswersFor(*first, ids[i]), before[i]) << ids[i];
        // Two empty texts would be equal as well, so the comparison needs this proof that
        // something was answered.
        EXPECT_FALSE(before[i].empty()) << ids[i];
    }
}

}  // namespace
