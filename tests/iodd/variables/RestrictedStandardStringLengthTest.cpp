/*
 * Checks that a fixedLengthRestriction in a device's StdVariableRef sets the length in which a
 * standard string is sized, encoded, decoded and checked. The first test loads device files with
 * the 1.0.1 standard and is skipped where the shared files are absent. The second uses inline XML
 * and links another device to the same standard, to show that the restriction doesn't reach it.
 * Both take a value through size, encoding and decoding, and then try a text that is too long.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "iodd/LinkedDocumentFixture.h"
#include "iodd/XmlFixture.h"
#include "iodd/datatypes/ValueTextCheck.h"
#include "iodd/variables/VariableAccessFixture.h"

namespace {

// A standard string the device file's reference cuts to another length: the device holds it in
// that length, so it is sized, encoded, decoded and checked in that length.
struct RestrictedCase {
    const char* construct;
    std::string fixture;
    std::string variableId;
    uint16_t index;
    // Both the size to be reported and the number of octets to be encoded, however short the typed
    // text is.
    uint8_t byteLength;
    std::string typed;
};

TEST(RestrictedStandardStringLengthTest, A101ReferenceWithFixedLengthRestrictionSetsTheStringLength) {
    SKIP_WITHOUT_SHARED_IODD();
    const std::vector<RestrictedCase> cases{
        {"fixedLengthRestriction=\"32\" on the standard 64-octet StringT",
         SharedIoddDir() + "/devices/Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml", "V_ApplicationSpecificName",
         24, 32, "Siemens walk name 2026"},
        {"fixedLengthRestriction=\"32\" with a defaultValue on the standard 64-octet StringT",
         SharedIoddDir() + "/devices/ifm-000317-20170707-IODD1.0.1.xml", "V_ApplicationSpecificName", 24, 32,
         "Siemens walk name 2026"},
        {"a reference without restriction keeps the standard length",
         SharedIoddDir() + "/devices/Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml", "V_VendorName", 16, 64,
         "Siemens AG"},
    };
    for (const RestrictedCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + test.fixture + ")");
        LinkedDocument linked(OwnStandard("1.0.1"), test.fixture);
        ASSERT_TRUE(linked.standardLoaded && linked.loaded);
        const IoddDocument& device = linked.device;

        IsduItemInfo size;
        ASSERT_TRUE(device.GetVariableSize(test.variableId, std::string(), size));
        EXPECT_EQ(size.index, test.index);
        EXPECT_EQ(size.byteLength, test.byteLength);
        // The product is computed as int, so 64 octets give 512 bits although byteLength is a
        // uint8_t.
        EXPECT_EQ(size.bitLength, test.byteLength * 8);
        // Subindex "0" must give the whole variable just as the empty subindex does.
        ASSERT_TRUE(device.GetVariableSize(test.variableId, "0", size));
        EXPECT_EQ(size.byteLength, test.byteLength);

        std::array<uint8_t, 232> buffer{};
        uint8_t byteCount = 0;
        // A shorter text is still encoded in the full length: 10 characters in a 64-octet string
        // give 64 octets. Decoding all of them must return the typed text without the filling.
        ASSERT_TRUE(device.EncodeVariableValue(test.variableId, std::string(), test.typed, buffer, byteCount));
        EXPECT_EQ(byteCount, test.byteLength);
        std::string decoded;
        ASSERT_TRUE(device.DecodeVariableToPlainText(test.variableId, std::string(), buffer.data(), byteCount, decoded));
        EXPECT_EQ(decoded, test.typed);

        // The text check works on the datatype the device hands out, so this type has to carry the
        // restricted length as well; maxBytes shows whether it does.
        const DatatypeT* valueType = nullptr;
        ASSERT_TRUE(device.GetVariableValueType(test.variableId, std::string(), valueType));
        ValueLimits limits;
        EXPECT_TRUE(ValueTextCheck::Check(*valueType, {}, test.typed, limits));
        EXPECT_EQ(limits.maxBytes, test.byteLength);
        // One character more than fits, 33 for a string of 32 octets. The text check and the
        // encoder have to agree in refusing it.
        const std::string tooLong(test.byteLength + 1u, 'x');
        EXPECT_FALSE(ValueTextCheck::Check(*valueType, {}, tooLong, limits));
        EXPECT_FALSE(device.EncodeVariableValue(test.variableId, std::string(), tooLong, buffer, byteCount));
    }
}

// The standard document is shared by every device of its version: one device's restriction
// leaves the standard variable, and another device without it, at the standard length.
TEST(RestrictedStandardStringLengthTest, TheRestrictionStaysWithItsDevice) {
    const std::string standardVariables =
        R"(<Variable id="V_Name" index="24" accessRights="rw">)"
        R"(<Datatype xsi:type="StringT" fixedLength="64" encoding="UTF-8"/></Variable>)"
        R"(<Variable id="V_Key" index="25" accessRights="rw">)"
        R"(<Datatype xsi:type="OctetStringT" fixedLength="8"/></Variable>)";
    LinkedFacades restricted(standardVariables, {},
                             R"(<StdVariableRef id="V_Name" fixedLengthRestriction="4"/>)"
                             R"(<StdVariableRef id="V_Key" fixedLengthRestriction="2"/>)");
    // The second device refers to V_Name without a restriction and uses the very standard object
    // that the restricted device is linked to.
    IoddVariableAccess plain;
    LinkToStandard(plain, restricted.standard);
    ASSERT_TRUE(plain.ReadVariables(VariableCollectionXml(R"(<StdVariableRef id="V_Name"/>)")));

    struct Expected {
        const char* construct;
        const IoddVariableAccess* access;
        const char* variableId;
        const char* typed;
        uint8_t byteLength;
    };
    // The first text has three characters but four octets, so it fills the restricted length
    // exactly and shows that octets are counted. Its literal is split because "b" and "c" are hex
    // digits and would otherwise be read as part of the escape before them.
    const std::vector<Expected> cases{
        {"UTF-8 string cut to 4 octets", &restricted.device, "V_Name", "\xC3\xA4" "bc", 4},
        {"octet string cut to 2 octets", &restricted.device, "V_Key", "0x01,0x02", 2},
        {"the same string of a device without restriction", &plain, "V_Name", "abcdefgh", 64},
    };
    for (const Expected& test : cases) {
        SCOPED_TRACE(test.construct);
        IsduItemInfo size;
        ASSERT_TRUE(test.access->GetSize(test.variableId, size));
        EXPECT_EQ(size.byteLength, test.byteLength);
        std::array<uint8_t, 232> buffer{};
        uint8_t byteCount = 0;
        ASSERT_TRUE(test.access->EncodeFromText(test.variableId, std::string(), test.typed, buffer, byteCount));
        EXPECT_EQ(byteCount, test.byteLength);
        std::string decoded;
        ASSERT_TRUE(test.access->DecodeToPlainText(test.variableId, std::string(), buffer.data(), byteCount, decoded));
        EXPECT_EQ(decoded, test.typed);
    }
    std::array<uint8_t, 232> buffer{};
    uint8_t byteCount = 0;
    // Three octets against a limit of 2 and five characters against 4: both would fit the standard
    // lengths of 8 and 64, so the refusal comes from the restriction.
    EXPECT_FALSE(restricted.device.EncodeFromText("V_Key", std::string(), "0x01,0x02,0x03", buffer, byteCount));
    EXPECT_FALSE(restricted.device.EncodeFromText("V_Name", std::string(), "abcde", buffer, byteCount));
}

}  // namespace
