/*
 * Takes the default values stated in device files, encodes each to bytes, decodes the bytes to
 * text and encodes that text once more. IoddFile supplies the element tree and datatypes of one
 * file, VariableDatatype finds the datatype of a variable, and RoundTrip does the conversions and
 * counts them. The standard definitions load first and stay alive for the whole test, because
 * device files refer to variables and datatypes in them. Apart from times, bytes are compared and
 * not text, as one value can be spelled in several ways.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <map>

#include "DatatypeFixture.h"
#include "XmlFixture.h"
#include "iodd/datatypes/ArrayT.h"
#include "iodd/xml/CXMLRW.h"
#include "iodd/datatypes/DatatypeCollection.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The variables and datatypes of one loaded IODD file, found in its element tree.
class IoddFile {
public:
    // A file without a "VariableCollection" leaves the pointer null, which the test takes as the
    // sign of an external text document.
    explicit IoddFile(const std::string& path) {
        m_loaded = m_reader.LoadFile(path);
        if (const XmlElement* datatypes = m_reader.FindElement("DatatypeCollection")) m_datatypes.ReadFromXml(*datatypes);
        if (const XmlElement* variables = m_reader.FindElement("VariableCollection")) m_variableCollection = variables;
    }

    bool Loaded() const { return m_loaded; }
    const XmlElement* Variables() const { return m_variableCollection; }
    DatatypeCollection& Datatypes() { return m_datatypes; }

    const XmlElement* FindVariable(const std::string& id) const {
        if (m_variableCollection == nullptr) return nullptr;
        for (const XmlElement& variable : m_variableCollection->children) {
            if (variable.name == "Variable" && variable.GetAttribute("id").second == id) return &variable;
        }
        return nullptr;
    }

private:
    CXMLRW m_reader;
    bool m_loaded = false;
    DatatypeCollection m_datatypes;
    // Points into the tree held by m_reader, so it is valid only as long as this object lives.
    const XmlElement* m_variableCollection = nullptr;
};

// The datatype of a "Variable": its inline "Datatype", or the collection entry its "DatatypeRef" names.
const DatatypeManager* VariableDatatype(const XmlElement& variable, const DatatypeCollection& datatypes,
                                        DatatypeManager& inlineDatatype) {
    // Each child is offered to the manager, and HasDatatype tells afterwards whether one was
    // taken. The caller supplies the manager because the returned pointer may refer to it, so it
    // must outlive the use of the result and be fresh for each variable.
    for (const XmlElement& child : variable.children) inlineDatatype.ReadFromXml(child);
    if (inlineDatatype.HasDatatype()) return &inlineDatatype;
    for (const XmlElement& child : variable.children) {
        const DatatypeManager* referenced = nullptr;
        if (child.name == "DatatypeRef" && datatypes.FindManager(child.GetAttribute("datatypeId").second, referenced)) {
            return referenced;
        }
    }
    return nullptr;
}

// Counts completed checks and refused encodings over one device file, so the test can tell that
// both paths were really taken. A check that stops at a failed assertion is not counted.
class RoundTrip {
public:
    explicit RoundTrip(const DatatypeCollection& datatypes) : m_datatypes(datatypes) {}

    // Encodes the text, decodes the bytes and encodes that text again: the bytes must not change.
    // A time shows its date and its time of day to the second: the default's date and time come
    // back without the fraction. Time spans are shown but never written: their encoder refuses.
    void Check(const DatatypeManager& datatype, const std::string& subindex, const std::string& text) {
        SCOPED_TRACE("subindex '" + subindex + "' value '" + text + "'");
        const DatatypeManager* target = &datatype;
        std::string targetSubindex = subindex;
        const auto* array = dynamic_cast<const ArrayT*>(datatype.GetDatatype());
        // An array is judged by its element type. An array of times therefore has the time code
        // but misses the next branch, which wants no array, and lands in the one that expects a
        // refusal.
        const IoddTypeCode code = array != nullptr && array->GetElement().GetDatatype() != nullptr
                                      ? array->GetElement().GetDatatype()->GetTypeCode()
                                      : datatype.GetTypeCode();
        if (code == IoddType::kTimeT && array == nullptr) {
            Bytes buffer(232, 0);
            uint8_t count = 0;
            std::string ref;
            bool isRef = false;
            ASSERT_TRUE(datatype.EncodeFromText(subindex, text, buffer, count, ref, isRef));
            std::string shown;
            ASSERT_TRUE(datatype.DecodeToPlainText(subindex, buffer.data(), count, shown, isRef));
            // The first 19 characters are the date, the "T" and the time to the second:
            // "2020-01-31T10:20:30.500" is cut to "2020-01-31T10:20:30" and then becomes
            // "2020/01/31 10:20:30", the form the decoder shows.
            std::string expected = text.substr(0, 19);
            std::replace(expected.begin(), expected.end(), '-', '/');
            std::replace(expected.begin(), expected.end(), 'T', ' ');
            EXPECT_EQ(shown, expected);
            ++m_checked;
            return;
        }
        if (code == IoddType::kTimeT || code == IoddType::kTimeSpanT) {
            Bytes buffer(232, 0);
            uint8_t count = 0;
            std::string ref;
            bool isRef = false;
            // Here the refusal is the expected result; it is counted apart so that it does not
            // pass for a round trip.
            EXPECT_FALSE(datatype.EncodeFromText(subindex, text, buffer, count, ref, isRef));
            ++m_notWritable;
            return;
        }
        if (array != nullptr) {
            // A default value of an array is the value of each element.
            ASSERT_NE(array->GetElement().GetDatatype(), nullptr);
            // The element datatype encodes the text directly, without a subindex, so the bytes are
            // those of one element and not of the whole array.
            Bytes first = Encode(*array->GetElement().GetDatatype(), text);
            std::string decoded;
            bool isRef = false;
            ASSERT_TRUE(array->GetElement().DecodeToPlainText(first.data(), static_cast<uint8_t>(first.size()), decoded, isRef));
            // Hex text in place of raw vectors makes a failure readable.
            EXPECT_EQ(HexBytes(Encode(*array->GetElement().GetDatatype(), decoded)), HexBytes(first));
            ++m_checked;
            return;
        }
        std::string refId;
        Bytes first = Encode(*target, targetSubindex, text, refId);
        std::string decoded;
        bool isRef = false;
        // Encode leaves refId empty when the datatype did the work itself. Otherwise it holds the
        // id of the referenced datatype, and the bytes must be decoded through the collection
        // under that same id, with an empty subindex because they are the item's own.
        if (refId.empty()) {
            ASSERT_TRUE(target->DecodeToPlainText(targetSubindex, first.data(), static_cast<uint8_t>(first.size()), decoded, isRef));
        } else {
            ASSERT_TRUE(m_datatypes.DecodeToPlainTextById(refId, "", first.data(), static_cast<uint8_t>(first.size()), decoded));
        }
        std::string secondRefId;
        // The decoded text takes the full path again, reference included, with its own id variable
        // so that the first result is not disturbed.
        EXPECT_EQ(HexBytes(Encode(*target, targetSubindex, decoded, secondRefId)), HexBytes(first));
        ++m_checked;
    }

    int Checked() const { return m_checked; }
    int NotWritable() const { return m_notWritable; }

private:
    Bytes Encode(const DatatypeT& datatype, const std::string& text) {
        Bytes buffer(232, 0);
        uint8_t count = 0;
        std::string ref;
        bool isRef = false;
        // A fatal assertion is only allowed in a function returning void, so a failed encoding is
        // recorded here and the code runs on with whatever count was set.
        EXPECT_TRUE(datatype.EncodeFromText("", text, buffer, count, ref, isRef));
        // The buffer is larger than the value; only the first count bytes belong to it.
        return Bytes(buffer.begin(), buffer.begin() + count);
    }

    // A record item given by reference is encoded through the datatype collection.
    Bytes Encode(const DatatypeManager& datatype, const std::string& subindex, const std::string& text, std::string& refId) {
        Bytes buffer(232, 0);
        uint8_t count = 0;
        bool isRef = false;
        EXPECT_TRUE(datatype.EncodeFromText(subindex, text, buffer, count, refId, isRef));
        // With isRef set, the first call has only named the datatype in refId, and the second call
        // does the encoding. The id is kept for the caller in that case and cleared in the other,
        // which is how Check tells the two apart.
        if (isRef) {
            EXPECT_TRUE(m_datatypes.EncodeFromTextById(refId, "", text, buffer, count));
        } else {
            refId.clear();
        }
        return Bytes(buffer.begin(), buffer.begin() + count);
    }

    // Held by reference: the collection must outlive this object.
    const DatatypeCollection& m_datatypes;
    int m_checked = 0;
    int m_notWritable = 0;
};

std::string DefaultOf(const XmlElement& element) { return element.GetAttribute("defaultValue").second; }

TEST(RoundTripTest, DefaultValuesOfTheCommunityExamplesDecodeAndEncodeToTheSameBytes) {
    SKIP_WITHOUT_SHARED_IODD();
    IoddFile standard(SharedIoddDir() + "/standard-definitions/IODD-StandardDefinitions1.1.xml");
    ASSERT_TRUE(standard.Loaded());
    ASSERT_NE(standard.Variables(), nullptr);

    int filesWithDefaults = 0;
    int notWritable = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SharedIoddDir() + "/community-examples")) {
        if (entry.path().extension() != ".xml") continue;
        SCOPED_TRACE(entry.path().filename().string());
        IoddFile device(entry.path().string());
        ASSERT_TRUE(device.Loaded());
        if (device.Variables() == nullptr) continue;  // an external text document
        // Must be set before any check, since a device datatype reference may name an entry of the
        // standard definitions.
        device.Datatypes().SetStandardMap(&standard.Datatypes().GetOwnMap());
        RoundTrip roundTrip(device.Datatypes());

        for (const XmlElement& entryElement : device.Variables()->children) {
            const bool isStdRef = entryElement.name == "StdVariableRef";
            if (!isStdRef && entryElement.name != "Variable") continue;
            const std::string id = entryElement.GetAttribute("id").second;
            SCOPED_TRACE(id);
            // For a "StdVariableRef" the definition comes from the standard file, while the
            // default values are still read from the device's own entry.
            const XmlElement* variable = isStdRef ? standard.FindVariable(id) : &entryElement;
            ASSERT_NE(variable, nullptr);
            DatatypeManager inlineDatatype;
            const DatatypeManager* datatype =
                VariableDatatype(*variable, isStdRef ? standard.Datatypes() : device.Datatypes(), inlineDatatype);
            ASSERT_NE(datatype, nullptr);
            // The test is for the attribute's presence, so an empty default is checked as well.
            if (entryElement.HasAttribute("defaultValue")) roundTrip.Check(*datatype, "", DefaultOf(entryElement));
            for (const XmlElement& item : entryElement.children) {
                if ((item.name == "RecordItemInfo" || item.name == "StdRecordItemRef") && item.HasAttribute("defaultValue")) {
                    roundTrip.Check(*datatype, item.GetAttribute("subindex").second, DefaultOf(item));
                }
            }
        }
        if (roundTrip.Checked() > 0) ++filesWithDefaults;
        notWritable += roundTrip.NotWritable();
    }
    // These two limits keep the test from passing when no defaults are found or the refusing
    // branch is never reached.
    EXPECT_GT(filesWithDefaults, 10);
    EXPECT_GT(notWritable, 0);
}

}  // namespace
