/*
 * Compares two independent readings of the same device file. XmlView parses it with pugixml, and
 * ViewVariable turns each variable into a list of places with the size, byte count and default
 * expected for each. LinkedDocument loads the file through the code under test, and
 * ExpectVariablesMatchTheirXml puts the places through the size, decoding and default checks in
 * that order. Expected values must come from the XML alone: taken from the document, an error
 * there would confirm itself.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <limits>
#include <map>

#include "LinkedDocumentFixture.h"
#include "XmlFixture.h"
#include "iodd/IoddDocument.h"

// Every variable of the files whose records name their item types by DatatypeRef, asked through
// the document and held against the XML itself, read here with pugixml: sizes, subindex lists,
// the values of all-zero and all-one bytes, and the round trip of every writable default.

namespace {

// Community examples 12 to 22, whose records name their item types by DatatypeRef, and the
// device files.
std::vector<std::string> FilesWithReferencedItems() {
    std::vector<std::string> files;
    for (const std::string& path : DeviceFiles()) {
        const std::string name = std::filesystem::path(path).filename().string();
        const bool example = name.rfind("IO-Link-", 0) == 0;
        // The two characters after the prefix are the example's number: "IO-Link-01-BasicDevice"
        // gives 1 and is left out. A name with the prefix but no digits there would make stoi
        // throw.
        const int number = example ? std::stoi(name.substr(8, 2)) : 0;
        if (!example || (number >= 12 && number <= 22)) files.push_back(path);
    }
    return files;
}

int64_t Number(const pugi::xml_node& node, const char* attribute) {
    // A missing attribute reads as 0, here and in each size derived from it.
    return node.attribute(attribute).as_llong(0);
}

uint8_t Container(int64_t bits) {
    // Rounds up to a whole integer of 1, 2, 4 or 8 bytes: 12 bits take 2 bytes, 17 bits take 4 and
    // 33 bits take 8.
    return bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 32 ? 4 : 8;
}

// A file as the XML states it, with its DatatypeRefs followed by id.
class XmlView {
public:
    explicit XmlView(const std::string& path) {
        loaded = document.load_file(path.c_str());
        // When there is no such collection, Find returns an empty node without children and the
        // loop does not run. A repeated id keeps the last datatype.
        for (const pugi::xml_node& datatype : Find("DatatypeCollection").children("Datatype"))
            datatypes[datatype.attribute("id").value()] = datatype;
    }

    pugi::xml_node Find(const char* name) const {
        return document.find_node(
            [name](const pugi::xml_node& node) { return std::string(node.name()) == name; });
    }

    // The datatype element of a variable, record item or array: inline, or the one named.
    pugi::xml_node TypeOf(const pugi::xml_node& holder) const {
        for (const char* element : {"Datatype", "SimpleDatatype"}) {
            // An empty pugixml node converts to false, so the condition is also the test for
            // presence. An inline type wins over a reference.
            if (pugi::xml_node type = holder.child(element)) return type;
        }
        // Without a "DatatypeRef" the chain of empty nodes yields an empty id, and an unknown id
        // ends in an empty node; neither case throws.
        const auto named = datatypes.find(holder.child("DatatypeRef").attribute("datatypeId").value());
        return named == datatypes.end() ? pugi::xml_node() : named->second;
    }

    bool loaded = false;
    pugi::xml_document document;
    // The nodes are handles into the document above and are valid only while it lives.
    std::map<std::string, pugi::xml_node> datatypes;
};

std::string TypeName(const pugi::xml_node& type) {
    return type.attribute("xsi:type").value();
}

// Bit and byte length of one simple value.
std::pair<int, int> OwnSize(const pugi::xml_node& type) {
    const std::string name = TypeName(type);
    // A boolean is one bit long but travels in a whole byte when sent alone.
    if (name == "BooleanT") return {1, 1};
    if (name == "UIntegerT" || name == "IntegerT") {
        const int64_t bits = Number(type, "bitLength");
        return {static_cast<int>(bits), Container(bits)};
    }
    if (name == "Float32T") return {32, 4};
    if (name == "TimeT" || name == "TimeSpanT") return {64, 8};
    // What remains is measured in octets: a fixedLength of 16 gives 128 bits and 16 bytes. Without
    // that attribute both sizes are 0, which ViewVariable treats as an unsized string.
    const int64_t octets = Number(type, "fixedLength");
    return {static_cast<int>(octets * 8), static_cast<int>(octets)};
}

// The plain text of an all-zero or all-one value where the XML alone says it; empty otherwise.
std::string ExpectedPlainText(const pugi::xml_node& type, bool ones) {
    const std::string name = TypeName(type);
    if (name == "BooleanT") return ones ? "true" : "false";
    if (name == "IntegerT") return ones ? "-1" : "0";
    if (name == "UIntegerT") {
        const int64_t bits = Number(type, "bitLength");
        // Shifting a 64-bit number by 64 is undefined, hence the separate case. For 12 bits the
        // result is 4095, although the bytes decoded are FF FF: the upper four bits are not part
        // of the value.
        const uint64_t all = bits >= 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << bits) - 1;
        return ones ? std::to_string(all) : "0";
    }
    // Strings, floats and times get no expectation here, so for them only the success of the
    // decoding is checked.
    return {};
}

std::string SizeText(const IsduItemInfo& info) {
    // As one text, a failed comparison shows all fields of both sides at once.
    return "index " + std::to_string(info.index) + ", subindex " + std::to_string(info.subindex) + ", " +
           std::to_string(info.bitLength) + " bits, " + std::to_string(info.byteLength) + " bytes, offset " +
           std::to_string(info.bitOffset) + ", count " + std::to_string(info.count) + ", sub-element " +
           std::to_string(info.isSubElement);
}

IsduItemInfo ExpectedInfo(int index, int subindex, int bitLength, int byteLength, int bitOffset, int count,
                          int isSubElement) {
    IsduItemInfo info;
    info.index = static_cast<uint16_t>(index);
    info.subindex = static_cast<uint8_t>(subindex);
    info.bitLength = static_cast<uint16_t>(bitLength);
    info.byteLength = static_cast<uint8_t>(byteLength);
    info.bitOffset = static_cast<uint16_t>(bitOffset);
    info.count = static_cast<uint8_t>(count);
    info.isSubElement = static_cast<uint8_t>(isSubElement);
    return info;
}

// One addressable value of a variable: the whole simple value, a record item or an array element.
struct ValuePlace {
    std::string subindex;  // empty for the whole variable
    pugi::xml_node type;   // its simple datatype
    IsduItemInfo size;     // what the document must answer for it
    int ownBytes = 0;      // the bytes of the value alone
    // Left empty for arrays, which keeps them out of the default round trip.
    std::string defaultValue;
    bool writable = false;
    // An array decodes its whole value as plain text; an element only through DecodeToText.
    bool arrayElement = false;
    // Set only for the whole array, whose expected text repeats the element's text this many
    // times.
    int arrayCount = 0;
};

// The places of a variable as the XML describes them, with the whole variable's expected size and
// subindex list.
struct VariableView {
    // A record has one place for each item and none for the whole; an array has the whole first
    // and then its elements; a simple variable has a single place.
    std::vector<ValuePlace> places;
    IsduItemInfo wholeSize;
    // False for a string without a fixedLength: the size query must then answer false, and no
    // values are decoded.
    bool sized = true;
    std::vector<std::string> subindexes;
};

bool SupportsSubindexAccess(const pugi::xml_node& type) {
    // Access counts as supported unless the attribute says "false", so a missing attribute means
    // yes.
    return std::string(type.attribute("subindexAccessSupported").value()) != "false";
}

VariableView ViewVariable(const XmlView& file, const pugi::xml_node& variable) {
    VariableView view;
    const pugi::xml_node type = file.TypeOf(variable);
    const std::string typeName = TypeName(type);
    const int index = static_cast<int>(Number(variable, "index"));
    const std::string rights = variable.attribute("accessRights").value();
    // Missing or read-only rights leave the variable unwritable.
    const bool writable = rights == "rw" || rights == "wo";
    if (typeName == "RecordT") {
        const int recordBits = static_cast<int>(Number(type, "bitLength"));
        // Rounded up to whole bytes: a record of 12 bits takes 2.
        const int recordBytes = (recordBits + 7) / 8;
        view.wholeSize = ExpectedInfo(index, 0, recordBits, recordBytes, 0, 0, 0);
        const bool access = SupportsSubindexAccess(type);
        // Keyed by number because text would put "10" before "9". The map is walked backwards
        // below, as the document must list a record's subindexes from highest to lowest.
        std::map<int, std::string> listed;
        for (const pugi::xml_node& item : type.children("RecordItem")) {
            ValuePlace place;
            place.subindex = item.attribute("subindex").value();
            place.type = file.TypeOf(item);
            const auto [bits, bytes] = OwnSize(place.type);
            const int offset = static_cast<int>(Number(item, "bitOffset"));
            const int subindex = std::stoi(place.subindex);
            // With subindex access an item is read alone, so it answers its own subindex and byte
            // count. Without it the whole record must be read: subindex 0, the record's byte count
            // and the sub-element mark. An 8-bit item 2 in a 4-byte record gives subindex 2 and 1
            // byte in the first case, subindex 0 and 4 bytes in the second. The bit offset is the
            // same in both.
            place.size = access ? ExpectedInfo(index, subindex, bits, bytes, offset, 0, 0)
                                : ExpectedInfo(index, 0, bits, recordBytes, offset, 0, 1);
            place.ownBytes = bytes;
            // Both the variable and the item must allow writing.
            place.writable =
                writable && std::string(item.attribute("accessRightRestriction").value()) != "ro";
            // Defaults of record items stand at the variable, not in the datatype, which several
            // variables may share; the subindex joins the two.
            for (const pugi::xml_node& info : variable.children("RecordItemInfo")) {
                if (place.subindex == info.attribute("subindex").value())
                    place.defaultValue = info.attribute("defaultValue").value();
            }
            listed[subindex] = place.subindex;
            view.places.push_back(place);
        }
        for (auto entry = listed.rbegin(); entry != listed.rend(); ++entry)
            view.subindexes.push_back(entry->second);
    } else if (typeName == "ArrayT") {
        // The array type is itself the holder of its element type, inline or by reference, so the
        // same lookup serves.
        const pugi::xml_node element = file.TypeOf(type);
        const auto [bits, bytes] = OwnSize(element);
        const int count = static_cast<int>(Number(type, "count"));
        // The bit length is that of one element, while the byte length covers all of them, each in
        // its own whole bytes: four 12-bit integers give 12 bits and 8 bytes.
        view.wholeSize = ExpectedInfo(index, 0, bits, bytes * count, 0, count, 0);
        ValuePlace wholeArray;
        wholeArray.type = element;
        wholeArray.size = view.wholeSize;
        wholeArray.ownBytes = bytes * count;
        wholeArray.arrayCount = count;
        view.places.push_back(wholeArray);
        // Elements count from 1. For four 8-bit elements with subindex access, element 1 answers
        // offset 8 and 1 byte. Without access, element 1 answers offset 24 and element 4 offset 0,
        // each with the 4 bytes of the packed array.
        for (int i = 1; i <= count; ++i) {
            ValuePlace place;
            place.subindex = std::to_string(i);
            place.type = element;
            // An element of an array sent whole is its bits in the packed array, element 1 first.
            place.size = SupportsSubindexAccess(type)
                             ? ExpectedInfo(index, i, bits, bytes, bits * i, count, 0)
                             : ExpectedInfo(index, 0, bits, (bits * count + 7) / 8, bits * (count - i), count, 1);
            place.ownBytes = bytes;
            place.arrayElement = true;
            view.places.push_back(place);
            view.subindexes.push_back(place.subindex);
        }
    } else {
        const auto [bits, bytes] = OwnSize(type);
        view.wholeSize = ExpectedInfo(index, 0, bits, bytes, 0, 0, 0);
        // The attribute converts to true when it is present, whatever its value.
        view.sized =
            typeName != "StringT" && typeName != "OctetStringT" ? true : type.attribute("fixedLength");
        ValuePlace place;
        place.type = type;
        place.size = view.wholeSize;
        place.ownBytes = bytes;
        place.defaultValue = variable.attribute("defaultValue").value();
        place.writable = writable;
        view.places.push_back(place);
    }
    return view;
}

void ExpectSameSize(const IsduItemInfo& found, const IsduItemInfo& expected) {
    EXPECT_EQ(SizeText(found), SizeText(expected));
}

void ExpectPlaceDecodes(const IoddDocument& document, const XmlView& file, const std::string& id,
                        const ValuePlace& place) {
    for (const bool ones : {false, true}) {
        SCOPED_TRACE(std::string(ones ? "FF" : "00") + " bytes");
        // Only the value's own bytes are passed, even for an item whose size answer names the
        // whole record.
        const std::vector<uint8_t> bytes(static_cast<size_t>(place.ownBytes), ones ? 0xFF : 0x00);
        std::string plain;
        ASSERT_TRUE(document.DecodeVariableToPlainText(id, place.subindex, bytes.data(),
                                                       static_cast<uint8_t>(bytes.size()), plain));
        std::string text;
        bool isTextId = false;
        ASSERT_TRUE(document.DecodeVariableToText(id, place.subindex, bytes.data(),
                                                  static_cast<uint8_t>(bytes.size()), text, isTextId));
        std::string expected = ExpectedPlainText(place.type, ones);
        // The loop adds one text less than the count, since the first is already there: three
        // signed elements of all ones give "-1,-1,-1". For other places the count is 0 and nothing
        // is added.
        for (int i = 1; i < place.arrayCount; ++i) expected.append(",").append(ExpectedPlainText(place.type, ones));
        if (!ExpectedPlainText(place.type, ones).empty()) {
            // An element holding a named value answers the name's text id.
            if (place.arrayElement && isTextId)
                EXPECT_FALSE(document.GetText(text).empty()) << text;
            else
                EXPECT_EQ(place.arrayElement ? text : plain, expected);
        }
        // A datatype id in either text would mean that a reference was handed back in place of the
        // value it leads to.
        for (const std::string& value : {plain, text}) EXPECT_EQ(file.datatypes.count(value), 0u) << value;
    }
}

// A boolean default may be written as a number; it reads back as the word.
std::string CanonicalDefault(const ValuePlace& place) {
    if (TypeName(place.type) != "BooleanT") return place.defaultValue;
    return place.defaultValue == "true" || place.defaultValue == "1" ? "true" : "false";
}

void ExpectDefaultRoundTrip(const IoddDocument& document, const std::string& id, const ValuePlace& place) {
    if (!place.writable || place.defaultValue.empty()) return;
    SCOPED_TRACE("default " + place.defaultValue);
    std::vector<uint8_t> buffer(256, 0);
    uint8_t byteCount = 0;
    ASSERT_TRUE(document.EncodeVariableValue(id, place.subindex, place.defaultValue, buffer, byteCount));
    // The encoder must write the value alone, not the record around it.
    EXPECT_EQ(byteCount, place.ownBytes);
    std::string decoded;
    ASSERT_TRUE(document.DecodeVariableToPlainText(id, place.subindex, buffer.data(), byteCount, decoded));
    if (TypeName(place.type) == "Float32T") {
        // The spelling differs, "1.5" against "1.500000", so the numbers are compared.
        EXPECT_EQ(std::stof(decoded), std::stof(place.defaultValue)) << decoded;  // written with six decimals
    } else {
        EXPECT_EQ(decoded, CanonicalDefault(place));
    }
}

void ExpectVariablesMatchTheirXml(const std::string& path) {
    SCOPED_TRACE(path);
    LinkedDocument linked(OwnStandard(StandardVersionOf(path)), path);
    ASSERT_TRUE(linked.loaded);
    // A second, separate parse of the same file.
    const XmlView file(path);
    ASSERT_TRUE(file.loaded);
    const pugi::xml_node variables = file.Find("VariableCollection");
    int checked = 0;
    for (const pugi::xml_node& variable : variables.children("Variable")) {
        const std::string id = variable.attribute("id").value();
        SCOPED_TRACE(id);
        const VariableView view = ViewVariable(file, variable);
        IsduItemInfo whole;
        ASSERT_EQ(linked.device.GetVariableSize(id, "", whole), view.sized);
        // Compared for unsized variables too: even when the answer is false, the index must be
        // filled in and both lengths must be 0.
        ExpectSameSize(whole, view.wholeSize);
        std::vector<std::string> subindexes;
        ASSERT_TRUE(linked.device.GetVariableSubindexList(id, subindexes));
        EXPECT_EQ(subindexes, view.subindexes);
        for (const ValuePlace& place : view.places) {
            SCOPED_TRACE("subindex " + place.subindex);
            // The empty subindex is the whole variable, whose size was compared above.
            if (!place.subindex.empty()) {
                IsduItemInfo size;
                ASSERT_TRUE(linked.device.GetVariableSize(id, place.subindex, size));
                ExpectSameSize(size, place.size);
            }
            if (!view.sized) continue;
            ExpectPlaceDecodes(linked.device, file, id, place);
            ExpectDefaultRoundTrip(linked.device, id, place);
            ++checked;
        }
    }
    // Fails a file whose variables were not found or were all unsized.
    EXPECT_GT(checked, 0);
}

TEST(VariableRealFilesTest, EveryVariableAnswersItsSizeSubindexesAndValuesAsItsXmlSays) {
    SKIP_WITHOUT_SHARED_IODD();
    const std::vector<std::string> files = FilesWithReferencedItems();
    // A smaller set would mean that files are missing or that the name filter no longer fits.
    ASSERT_GE(files.size(), 13u);
    for (const std::string& file : files) ExpectVariablesMatchTheirXml(file);
}

}  // namespace
