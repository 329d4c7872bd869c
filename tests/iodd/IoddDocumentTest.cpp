/*
 * Checks IoddDocument by loading XML from fixture files and comparing the answers of its query
 * methods with what the XML says. Most tests start from LinkedDocuments, which loads a file of
 * standard definitions, links its variables, datatypes and texts into a second document and then
 * loads the device file into that one. The expected values are tied to the two XML bodies below,
 * so changing an element there can shift row counts, names or decoded values in several tests. The
 * remaining tests build small files of their own for a single edge case, such as a missing
 * attribute, a malformed number or XML that does not parse.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <filesystem>
#include <tuple>
#include <vector>

#include "XmlFixture.h"
#include "iodd/IoddDocument.h"

namespace {

// Supplies the root element, the xsi namespace that the xsi:type attributes in the bodies need,
// and a DocumentInfo, without which Load returns false. The version and release date given here
// are compared literally in IdentityItemsAreStoredForEveryKey.
std::string IoddText(const std::string& body) {
    return "<IODevice xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<DocumentInfo version=\"V1.2\" releaseDate=\"2024-05-06\"/>" +
           body + "</IODevice>";
}

// The device file names these two variables through StdVariableRef without defining them, so their
// datatypes and texts can come from nowhere but the link. Both text ids and values differ from
// those in the device body, which lets a test tell which file a text came from.
const char* const kStandardBody = R"(
  <ProfileBody><DeviceFunction>
    <VariableCollection>
      <Variable id="V_DirectParameters_1" index="0" accessRights="rw">
        <Datatype xsi:type="RecordT" bitLength="16" subindexAccessSupported="true">
          <RecordItem subindex="1" bitOffset="8"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/>
            <Name textId="STD_TN_Item1"/></RecordItem>
          <RecordItem subindex="2" bitOffset="0"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/>
            <Name textId="STD_TN_Item2"/></RecordItem>
        </Datatype><Name textId="STD_TN_DP1"/></Variable>
      <Variable id="V_VendorName" index="16" accessRights="ro">
        <Datatype xsi:type="StringT" fixedLength="8" encoding="UTF-8"/><Name textId="STD_TN_VendorName"/></Variable>
    </VariableCollection>
  </DeviceFunction></ProfileBody>
  <ExternalTextCollection><PrimaryLanguage xml:lang="en">
    <Text id="STD_TN_Item1" value="First item"/><Text id="STD_TN_Item2" value="Second item"/>
    <Text id="STD_TN_VendorName" value="Vendor name"/><Text id="STD_TN_DP1" value="Direct parameters"/>
  </PrimaryLanguage></ExternalTextCollection>)";

// Several oddities here are deliberate inputs. The third DeviceVariant has no productId and is
// followed by variant C; the Connection without ProductRef is followed by one for product C;
// D_Flags refers to D_Count and D_On, which are declared after it; D_Self refers to itself;
// ObservationMenu has no menuId; TN_R1 has no Text entry. Tidying up one of these removes the case
// that a test below depends on.
const char* const kDeviceBody = R"(
  <ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>
  <ProfileBody>
    <DeviceIdentity vendorId="310" vendorName="V" deviceId="1234">
      <VendorText textId="TI_VT"/><VendorLogo name="logo.png"/>
      <DeviceVariantCollection>
        <DeviceVariant productId="A" deviceSymbol="a.png"><Name textId="TN_A"/><Description textId="TD_A"/></DeviceVariant>
        <DeviceVariant productId="B" hardwareRevision="2"/>
        <DeviceVariant deviceSymbol="lost.png"/>
        <DeviceVariant productId="C"/>
      </DeviceVariantCollection>
    </DeviceIdentity>
    <DeviceFunction>
      <DatatypeCollection>
        <Datatype id="D_Status" xsi:type="RecordT" bitLength="8">
          <RecordItem subindex="1" bitOffset="4"><SimpleDatatype xsi:type="UIntegerT" bitLength="4"/>
            <Name textId="TN_High"/></RecordItem>
          <RecordItem subindex="2" bitOffset="0"><SimpleDatatype xsi:type="UIntegerT" bitLength="4"/>
            <Name textId="TN_Low"/></RecordItem>
        </Datatype>
        <Datatype id="D_Flags" xsi:type="RecordT" bitLength="16">
          <RecordItem subindex="1" bitOffset="8"><DatatypeRef datatypeId="D_Count"/><Name textId="TN_Count"/></RecordItem>
          <RecordItem subindex="2" bitOffset="0"><DatatypeRef datatypeId="D_On"/><Name textId="TN_On"/></RecordItem>
        </Datatype>
        <Datatype id="D_Count" xsi:type="UIntegerT" bitLength="8"/>
        <Datatype id="D_On" xsi:type="BooleanT"/>
        <Datatype id="D_Self" xsi:type="ArrayT" count="2"><DatatypeRef datatypeId="D_Self"/></Datatype>
      </DatatypeCollection>
      <VariableCollection>
        <StdVariableRef id="V_DirectParameters_1"/>
        <StdVariableRef id="V_VendorName"/>
        <Variable id="V_Rec" index="64" accessRights="rw">
          <Datatype xsi:type="RecordT" bitLength="24" subindexAccessSupported="true">
            <RecordItem subindex="1" bitOffset="16"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_R1"/></RecordItem>
            <RecordItem subindex="2" bitOffset="8"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_R2"/></RecordItem>
            <RecordItem subindex="3" bitOffset="0"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_R3"/></RecordItem>
          </Datatype><Name textId="TN_Rec"/></Variable>
        <Variable id="V_Temp" index="65" accessRights="ro">
          <Datatype xsi:type="ArrayT" count="3" subindexAccessSupported="true">
            <SimpleDatatype xsi:type="IntegerT" bitLength="8"/></Datatype><Name textId="TN_Temp"/></Variable>
        <Variable id="V_Plain" index="66" accessRights="rw"><Datatype xsi:type="UIntegerT" bitLength="8"/></Variable>
      </VariableCollection>
      <ProcessDataCollection>
        <ProcessData id="PD">
          <ProcessDataIn id="PDI" bitLength="8"><DatatypeRef datatypeId="D_Status"/><Name textId="TN_PDI"/></ProcessDataIn>
        </ProcessData>
        <ProcessData id="PD_Flags">
          <ProcessDataIn id="PDI_Flags" bitLength="16"><DatatypeRef datatypeId="D_Flags"/></ProcessDataIn>
        </ProcessData>
        <ProcessData id="PD_Self">
          <ProcessDataIn id="PDI_Self" bitLength="16"><DatatypeRef datatypeId="D_Self"/></ProcessDataIn>
        </ProcessData>
      </ProcessDataCollection>
    </DeviceFunction>
  </ProfileBody>
  <CommNetworkProfile>
    <PhysicalLayer>
      <Connection connectionSymbol="conn-ab.png"><ProductRef productId="A"/><ProductRef productId="B"/>
        <Wire1 color="BN" function="L+"/><Wire2 color="WH"/><Wire3 color="BU" function="C/Q"><Name textId="TW3"/></Wire3>
        <Wire4 color="BK"/></Connection>
      <Connection connectionSymbol="conn-default.png"><Wire1 color="RD"/></Connection>
      <Connection connectionSymbol="conn-late.png"><ProductRef productId="C"/></Connection>
    </PhysicalLayer>
  </CommNetworkProfile>
  <UserInterface>
    <MenuCollection>
      <Menu id="M_Param">
        <VariableRef variableId="V_Rec" gradient="2" unitCode="1010"/>
        <VariableRef variableId="V_DirectParameters_1"/>
        <VariableRef variableId="V_Plain"/>
      </Menu>
    </MenuCollection>
    <SpecialistRoleMenuSet><IdentificationMenu menuId="M_Ident"/><ParameterMenu menuId="M_Param"/>
      <ObservationMenu/><Unknown menuId="M_X"/></SpecialistRoleMenuSet>
  </UserInterface>
  <ExternalTextCollection><PrimaryLanguage xml:lang="en">
    <Text id="TN_R2" value="Second"/><Text id="TN_Temp" value="Temp"/><Text id="TN_PDI" value="Input"/>
    <Text id="TN_High" value="High nibble"/><Text id="TN_Low" value="Low nibble"/>
    <Text id="TN_Count" value="Count"/><Text id="TN_On" value="On"/>
  </PrimaryLanguage></ExternalTextCollection>)";

// Members are destroyed in reverse order of declaration, so device, which is handed pointers
// obtained from standard, goes away before standard does. Keep that order when adding members.
struct LinkedDocuments {
    XmlFixtureFile standardFile{IoddText(kStandardBody)};
    XmlFixtureFile deviceFile{IoddText(kDeviceBody)};
    IoddDocument standard;
    IoddDocument device;
    // Fatal gtest assertions cannot be used in a constructor, so a failed load is reported through
    // this flag. A test must assert it before querying, otherwise later failures hide the real
    // cause.
    bool loaded = false;

    LinkedDocuments() {
        if (!standard.Load(standardFile.Path())) return;
        const VariableCollection* variables = nullptr;
        const DatatypeMap* datatypes = nullptr;
        standard.GetVariableCollections(variables, datatypes);
        // The link is made before the device file is loaded, so that its StdVariableRef elements
        // can be matched with the standard definitions.
        device.LinkStandardDefinitions(variables, datatypes, standard.GetTextCollection());
        loaded = device.Load(deviceFile.Path());
    }
};

TEST(IoddDocumentTest, AFileWithoutDocumentInfoDoesNotLoad) {
    XmlFixtureFile file("<IODevice><ProfileBody/></IODevice>");
    IoddDocument document;
    EXPECT_FALSE(document.Load(file.Path()));
    EXPECT_FALSE(document.IsLoaded());
    // The path is recorded even though the load failed, so a caller can still report which file
    // was refused.
    EXPECT_EQ(document.GetFilePath().filePath, file.Path());
    EXPECT_FALSE(document.Load("/nonexistent/file.xml"));
}

// The table covers both kinds of entry: keys present in the XML, and keys such as VendorUrl that
// are missing from it. A missing one still yields an item with its caption, an empty text and the
// format kNotRead, so a true return does not mean that the file contained the element.
TEST(IoddDocumentTest, IdentityItemsAreStoredForEveryKey) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    EXPECT_TRUE(docs.device.IsLoaded());
    struct Expected {
        const char* key;
        const char* caption;
        const char* text;
        int32_t format;
    };
    const std::array<Expected, 8> expected{{
        {"vendorId", "Vendor Id", "310", TextCell::kValue},
        {"vendorName", "Vendor Name", "V", TextCell::kValue},
        {"deviceId", "Device Id", "1234", TextCell::kValue},
        {"VendorText", "Vendor Text", "TI_VT", TextCell::kTextId},
        {"VendorUrl", "Vendor URL", "", TextCell::kNotRead},
        {"VendorLogo", "Vendor Logo", "logo.png", TextCell::kFileName},
        {"DeviceName", "Device Name", "", TextCell::kNotRead},
        {"DeviceFamily", "Device Family", "", TextCell::kNotRead},
    }};
    // The format tells how to read the text: "310" is a plain value, "TI_VT" is the id of a text
    // that still has to be looked up, and "logo.png" is a file name.
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        IoddInfoItem item;
        ASSERT_TRUE(docs.device.GetInfoItem(e.key, item));
        EXPECT_EQ(item.caption, e.caption);
        EXPECT_EQ(item.value.text, e.text);
        EXPECT_EQ(item.value.format, e.format);
    }
    IoddInfoItem item;
    // The standard body has no DeviceIdentity, and without that element there are no items at all,
    // not even ones marked kNotRead.
    EXPECT_FALSE(docs.standard.GetInfoItem("vendorId", item));
    const IoddFileInfo info = docs.device.GetFilePath();
    EXPECT_EQ(info.version, "V1.2");
    EXPECT_EQ(info.releaseDate, "2024-05-06");
    EXPECT_EQ(docs.device.GetProfileRevision(), "1.1");
}

// Reading of variants stops at the first one without a productId. With A, B, a nameless one and C
// in the file, A and B can be queried while C is unknown, although C itself is well formed.
TEST(IoddDocumentTest, VariantsUpToTheFirstWithoutProductId) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    IoddInfoItem item;
    ASSERT_TRUE(docs.device.GetVariantInfoItem("A", "productId", item));
    EXPECT_EQ(item.value.format, TextCell::kValue);
    ASSERT_TRUE(docs.device.GetVariantInfoItem("A", "deviceSymbol", item));
    EXPECT_EQ(item.caption, "Device Symbol");
    EXPECT_EQ(item.value.format, TextCell::kPictureName);
    ASSERT_TRUE(docs.device.GetVariantInfoItem("A", "Name", item));
    EXPECT_EQ(item.caption, "Name");
    EXPECT_EQ(item.value.text, "TN_A");
    EXPECT_EQ(item.value.format, TextCell::kTextId);
    // Unlike the identity items, an attribute that a variant lacks gives false and no kNotRead
    // entry. Variant B has the attribute, so the same key succeeds there.
    EXPECT_FALSE(docs.device.GetVariantInfoItem("A", "hardwareRevision", item));
    ASSERT_TRUE(docs.device.GetVariantInfoItem("B", "hardwareRevision", item));
    EXPECT_FALSE(docs.device.GetVariantInfoItem("C", "productId", item));
}

// The connection without a ProductRef is the default and also ends the search. Product C has a
// connection of its own, but it comes after the default in the file, so C gets the default with
// its single red wire.
TEST(IoddDocumentTest, ConnectionsByProductAndTheDefaultConnection) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    const IoddConnection ab = docs.device.GetConnections("B");
    ASSERT_EQ(ab.wires.size(), 4u);
    // Wires come in the order Wire1 to Wire4, so index i holds number i + 1 and index 2 below is
    // Wire3.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ab.wires[i].number, i + 1);
    EXPECT_EQ(ab.wires[2].color, "BU");
    EXPECT_EQ(ab.wires[2].function, "C/Q");
    EXPECT_EQ(ab.wires[2].nameTextId, "TW3");
    EXPECT_EQ(ab.connectionSymbol, "conn-ab.png");
    const IoddConnection fallback = docs.device.GetConnections("C");
    EXPECT_EQ(fallback.connectionSymbol, "conn-default.png");
    ASSERT_EQ(fallback.wires.size(), 1u);
    // The path lookup does not fall back to the default connection as GetConnections does: C has a
    // symbol name there, yet no path here.
    EXPECT_EQ(docs.device.GetConnectionSymbolPath("C"), "");
    EXPECT_EQ(docs.device.GetConnectionSymbolPath("A"), docs.device.GetFolder() + "/conn-ab.png");
}

TEST(IoddDocumentTest, PicturePathsJoinTheFileFolderAndAPlainName) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    const std::string folder = std::filesystem::path(docs.deviceFile.Path()).parent_path().string();
    EXPECT_EQ(docs.device.GetFolder(), folder);
    EXPECT_EQ(docs.device.GetVendorLogoPath(), folder + "/logo.png");
    EXPECT_EQ(docs.device.GetDeviceSymbolPath("A"), folder + "/a.png");
    // An empty product id, a variant without deviceSymbol (B) and an unknown product (Z) give the
    // same empty string, so the caller cannot tell them apart.
    EXPECT_EQ(docs.device.GetDeviceSymbolPath(""), "");
    EXPECT_EQ(docs.device.GetDeviceSymbolPath("B"), "");
    EXPECT_EQ(docs.device.GetDeviceSymbolPath("Z"), "");
}

// A picture name must be a bare file name. Names with a forward slash or a backslash, and the
// names "." and "..", give an empty path and a message on stderr; "sub/pic.png" is refused too,
// although it would stay below the folder.
TEST(IoddDocumentTest, APictureNameThatCouldLeaveTheFolderGivesNoPath) {
    for (const char* name : {"../secret.png", "..", ".", "/etc/passwd", "sub/pic.png", "..\\pic.png"}) {
        SCOPED_TRACE(name);
        // DeviceIdentity sits directly under the root here, without a ProfileBody around it, and
        // is still found. The same shortcut is used in the small files further down.
        XmlFixtureFile file(
            IoddText(std::string(R"(<DeviceIdentity vendorId="1" deviceId="2"><VendorLogo name=")") + name +
                     R"("/><DeviceVariantCollection><DeviceVariant productId="P" deviceSymbol=")" + name +
                     R"("/></DeviceVariantCollection></DeviceIdentity>)"));
        IoddDocument document;
        ASSERT_TRUE(document.Load(file.Path()));
        // gtest allows one stderr capture at a time, so each pass of the loop has to end its
        // capture before the next begins. The checks in between are non-fatal EXPECTs, which do
        // not leave the test early.
        testing::internal::CaptureStderr();
        EXPECT_EQ(document.GetVendorLogoPath(), "");
        EXPECT_EQ(document.GetDeviceSymbolPath("P"), "");
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
    }
}

// With no logo in the file the result is the folder plus a slash, not an empty string. Code that
// looks for a missing logo therefore cannot rely on an empty path, which is what a refused name
// gives.
TEST(IoddDocumentTest, AFileWithoutVendorLogoGivesTheFolderAndASlash) {
    XmlFixtureFile file(IoddText(R"(<DeviceIdentity vendorId="1" deviceId="2"/>)"));
    IoddDocument document;
    ASSERT_TRUE(document.Load(file.Path()));
    EXPECT_EQ(document.GetVendorLogoPath(), document.GetFolder() + "/");
    IoddInfoItem item;
    EXPECT_TRUE(document.GetInfoItem("VendorLogo", item));
}

// The folder is taken from the path as it was passed to Load, not from an absolute form of it. A
// bare file name has no directory part, so the folder is empty.
TEST(IoddDocumentTest, ARelativePathLeavesTheFolderEmpty) {
    XmlFixtureFile file(IoddText(R"(<DeviceIdentity vendorId="1" deviceId="2"/>)"));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(file.Path()).parent_path());
    IoddDocument document;
    const bool loaded = document.Load(std::filesystem::path(file.Path()).filename().string());
    // The working directory belongs to the whole process. It is restored before the assertion,
    // since a failing ASSERT returns at once and would leave later tests in the wrong directory.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(document.GetFolder(), "");
}

TEST(IoddDocumentTest, RoleMenusInFileOrder) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    const std::vector<RoleMenuEntry> roles = docs.device.GetRoleMenus(IoddDocument::kRoleMenuSetKey);
    // The set has four child elements but gives three entries: the element named Unknown is
    // skipped, while ObservationMenu is kept with an empty menuId. Callers must expect entries
    // without a menu.
    ASSERT_EQ(roles.size(), 3u);
    EXPECT_EQ(roles[0].kind, 0);
    EXPECT_EQ(roles[0].menuId, "M_Ident");
    EXPECT_EQ(roles[1].kind, 1);
    EXPECT_EQ(roles[1].menuId, "M_Param");
    EXPECT_EQ(roles[2].kind, 2);
    EXPECT_EQ(roles[2].menuId, "");
    EXPECT_TRUE(docs.device.GetRoleMenus("ObserverRoleMenuSet").empty());
}

// One row of the table: the two attribute texts, the expected return value and the expected
// outputs. The vendor and device numbers of a row with malformed text are placeholders that are
// not compared.
struct IdsCase {
    const char* vendorId;  // nullptr: attribute absent
    const char* deviceId;
    bool answer;
    uint16_t vendor;
    uint32_t device;
};

TEST(IoddDocumentTest, DeviceIdsAreWholeFiniteNumbers) {
    // Accepted texts are read as decimal numbers, cut to whole ones and then reduced to the width
    // of the output. 1234.9 becomes 1234; 70000 wraps in 16 bits to 70000 - 65536 = 4464;
    // 4294967297 wraps in 32 bits to 1. Trailing letters, empty text, hexadecimal, infinities, NaN
    // and 1e300 are rejected instead of wrapped.
    const std::array<IdsCase, 14> cases{{
        {"310", "1234", true, 310, 1234},
        {"70000", "1234", true, 4464, 1234},
        {" 310", "+1234", true, 310, 1234},
        {"3.1e2", "1234.9", true, 310, 1234},
        {"310", "4294967297", true, 310, 1},
        {"310a", "1234", false, 0, 0},
        {"310", "", false, 0, 0},
        {"inf", "1234", false, 0, 0},
        {"310", "nan", false, 0, 0},
        {"1e300", "1234", false, 0, 0},
        {"310", "-inf", false, 0, 0},
        {"310", "0x10", false, 0, 0},
        {"310", nullptr, false, 310, 0},
        {nullptr, "1234", false, 0, 1234},
    }};
    for (const IdsCase& c : cases) {
        std::string attributes;
        if (c.vendorId != nullptr) attributes += std::string(" vendorId=\"") + c.vendorId + "\"";
        if (c.deviceId != nullptr) attributes += std::string(" deviceId=\"") + c.deviceId + "\"";
        SCOPED_TRACE(attributes);
        XmlFixtureFile file(IoddText("<DeviceIdentity" + attributes + "/>"));
        IoddDocument document;
        // LoadFile alone is enough for ReadDeviceIds; these files do not go through Load.
        ASSERT_TRUE(document.LoadFile(file.Path()));
        uint16_t vendor = 0;
        uint32_t device = 0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(document.ReadDeviceIds(vendor, device), c.answer);
        testing::internal::GetCapturedStderr();
        // When one attribute is absent the call returns false, but the other one is still written:
        // vendor 310 with no deviceId gives 310 and 0. With malformed text the outputs are left
        // unchecked, so callers should use them only after a true return.
        if (c.answer || c.deviceId == nullptr || c.vendorId == nullptr) {
            EXPECT_EQ(vendor, c.vendor);
            EXPECT_EQ(device, c.device);
        }
    }
    IoddDocument empty;
    uint16_t vendor = 0;
    uint32_t device = 0;
    EXPECT_FALSE(empty.ReadDeviceIds(vendor, device));
}

// Menus, roles, texts, variants, variables and the profile revision of the first file must all be
// gone after the second load, which has none of them. Leftovers would mix two devices in one
// document.
TEST(IoddDocumentTest, ALoadReplacesWhatTheEarlierLoadRead) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    ASSERT_FALSE(docs.device.GetMenuEntries("M_Param").empty());
    XmlFixtureFile second(IoddText(R"(<DeviceIdentity vendorId="9" deviceId="8"/>)"));
    ASSERT_TRUE(docs.device.Load(second.Path()));
    EXPECT_TRUE(docs.device.GetMenuEntries("M_Param").empty());
    EXPECT_EQ(docs.device.GetProfileRevision(), "");
    EXPECT_TRUE(docs.device.GetRoleMenus(IoddDocument::kRoleMenuSetKey).empty());
    EXPECT_EQ(docs.device.GetText("TN_Temp"), "");
    IoddInfoItem item;
    EXPECT_FALSE(docs.device.GetVariantInfoItem("A", "productId", item));
    IsduItemInfo info;
    EXPECT_FALSE(docs.device.GetVariableSize("V_Rec", "", info));
    // The link to the standard definitions stays.
    EXPECT_TRUE(docs.device.GetVariableSize("V_VendorName", "", info));
    EXPECT_EQ(docs.device.GetText("STD_TN_VendorName"), "Vendor name");
}

// The closing tag does not match, so parsing fails before the old content is replaced. IsLoaded
// then reports false while the earlier items still answer, so it describes the latest load and not
// whether data is present.
TEST(IoddDocumentTest, AFileThatDoesNotParseKeepsTheEarlierContent) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    XmlFixtureFile broken("<IODevice><DocumentInfo></IODevice>");
    EXPECT_FALSE(docs.device.Load(broken.Path()));
    EXPECT_FALSE(docs.device.IsLoaded());
    IoddInfoItem item;
    EXPECT_TRUE(docs.device.GetInfoItem("vendorId", item));
}

// A record item takes its name from the text of its own textId. Array elements have no names of
// their own, so theirs is built from the variable's name and the subindex, as in "Temp[2]".
TEST(IoddDocumentTest, ItemNamesOfRecordsAndOfArrays) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    std::string text;
    ASSERT_TRUE(docs.device.GetVariableItemName("V_Rec", "2", text));
    EXPECT_EQ(text, "Second");
    EXPECT_FALSE(docs.device.GetVariableItemName("V_Rec", "1", text));  // TN_R1 has no text
    ASSERT_TRUE(docs.device.GetVariableItemName("V_Temp", "2", text));
    EXPECT_EQ(text, "Temp[2]");
    ASSERT_TRUE(docs.device.GetVariableItemName("V_DirectParameters_1", "1", text));
    EXPECT_EQ(text, "First item");
    EXPECT_FALSE(docs.device.GetVariableItemName("V_Unknown", "1", text));
}

TEST(IoddDocumentTest, SingleValuesGiveTheInputKind) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    int32_t kind = 0;
    SingleValueMap values;
    ASSERT_TRUE(docs.device.GetVariableSingleValues("V_Plain", "", kind, values));
    EXPECT_EQ(kind, 2);
    EXPECT_TRUE(values.empty());
    // The 7 is a marker: it shows that a failed lookup leaves the kind as the caller set it.
    kind = 7;
    EXPECT_FALSE(docs.device.GetVariableSingleValues("V_Unknown", "", kind, values));
    EXPECT_EQ(kind, 7);
}

// A reference to a whole variable turns into one row per subindex when the datatype supports
// subindex access. V_Rec gives 3 rows, V_DirectParameters_1 gives 2 and V_Plain stays a single row
// with an empty subindex, 6 in total and in menu order.
TEST(IoddDocumentTest, MenuRowsExpandWholeVariablesIntoTheirSubindexes) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    const std::vector<MenuVariableEntry> rows = docs.device.GetMenuEntries("M_Param");
    ASSERT_EQ(rows.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].id, "V_Rec");
        EXPECT_EQ(rows[i].subindex, std::to_string(i + 1));
        EXPECT_EQ(rows[i].kind, MenuVariableEntry::kVariableRef);
        // The gradient and unit code stand on the VariableRef, so each row expanded from it
        // carries the same copy.
        EXPECT_EQ(rows[i].gradient, "2");
        EXPECT_EQ(rows[i].unitCode, "1010");
        EXPECT_TRUE(rows[i].isduAccess);
    }
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(rows[i].id, "V_DirectParameters_1");
        // Rows 3 and 4 belong to subindexes 1 and 2, hence i - 2.
        EXPECT_EQ(rows[i].subindex, std::to_string(i - 2));
        EXPECT_FALSE(rows[i].isduAccess);
    }
    EXPECT_EQ(rows[5].id, "V_Plain");
    EXPECT_EQ(rows[5].subindex, "");
    EXPECT_TRUE(docs.device.GetMenuEntries("").empty());
    EXPECT_TRUE(docs.device.GetMenuEntries("M_Unknown").empty());
}

// Variable lookups depend on the link even for variables defined in the device file itself. V_Rec
// and V_Plain are in this file, yet their queries return false, and the menu keeps its 3
// references unexpanded.
TEST(IoddDocumentTest, ADocumentNeverLinkedExpandsNoSubindexesAndAnswersNoVariable) {
    XmlFixtureFile file(IoddText(kDeviceBody));
    IoddDocument document;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(document.Load(file.Path()));
    testing::internal::GetCapturedStderr();
    const std::vector<MenuVariableEntry> rows = document.GetMenuEntries("M_Param");
    ASSERT_EQ(rows.size(), 3u);
    for (const MenuVariableEntry& row : rows) EXPECT_EQ(row.subindex, "");
    IsduItemInfo info;
    EXPECT_FALSE(document.GetVariableSize("V_Rec", "", info));
    std::string text;
    EXPECT_FALSE(document.GetVariableAccessRights("V_Plain", "", text));
}

TEST(IoddDocumentTest, ProcessDataOfADatatypeRefDecodesIntoNamedRows) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    // Bit offsets count from the least significant bit. In 0x5A the item at offset 4 is the upper
    // nibble, 5, and the item at offset 0 is the lower nibble, 0xA, shown as decimal 10.
    const uint8_t bytes[] = {0x5A};
    std::vector<DatatypeValueRow> rows;
    ASSERT_TRUE(docs.device.DecodeProcessData("PD", true, bytes, 1, rows));
    ASSERT_EQ(rows.size(), 2u);
    // Despite its name, nameTextId holds the resolved text in a decoded row, not the id TN_High.
    EXPECT_EQ(rows[0].nameTextId, "High nibble");
    EXPECT_EQ(rows[0].valueText, "5");
    EXPECT_EQ(rows[0].subindexText, "1");
    EXPECT_EQ(rows[1].nameTextId, "Low nibble");
    EXPECT_EQ(rows[1].valueText, "10");
    EXPECT_EQ(rows[1].valueIsDatatypeRef, 0);

    std::string text;
    ASSERT_TRUE(docs.device.GetProcessDataItemText("PD", "2", true, bytes, 1, text));
    EXPECT_EQ(text, "10");
    EXPECT_FALSE(docs.device.GetProcessDataItemText("PD", "9", true, bytes, 1, text));
    // A failed item lookup clears the output, which held "10" from the call before. This differs
    // from GetVariableSingleValues, which leaves its kind alone.
    EXPECT_EQ(text, "");
    ASSERT_TRUE(docs.device.GetProcessDataItemName("PD", "1", true, text));
    EXPECT_EQ(text, "High nibble");
    ASSERT_TRUE(docs.device.GetProcessDataName("PD", true, text));
    EXPECT_EQ(text, "Input");
    std::vector<std::string> subindexes;
    ASSERT_TRUE(docs.device.GetProcessDataSubindexList("PD", true, subindexes));
    // The subindex list runs from the lowest bit offset up, so here it is the reverse of the order
    // of the decoded rows.
    EXPECT_EQ(subindexes, (std::vector<std::string>{"2", "1"}));

    rows.clear();
    // Unknown process data counts as success with no rows, so a caller has to look at the rows to
    // notice a wrong id.
    EXPECT_TRUE(docs.device.DecodeProcessData("PD_Unknown", true, bytes, 1, rows));
    EXPECT_TRUE(rows.empty());
}

// The items of a referenced record that refer to datatypes again are decoded from their own
// bits: the boolean sits in the last bit, so the count in the first byte must not make it true.
TEST(IoddDocumentTest, ProcessDataOfARecordWhoseItemsAreDatatypeRefsDecodesEachItemFromItsBits) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    // The count is the first byte and the boolean is bit 0 of the second. The last case sets each
    // bit of the second byte except bit 0, so reading more than that single bit would wrongly give
    // true.
    const std::vector<std::tuple<std::array<uint8_t, 2>, std::string, std::string>> cases{
        {{0x07, 0x00}, "7", "false"},
        {{0x00, 0x01}, "0", "true"},
        {{0xFF, 0xFE}, "255", "false"},
    };
    for (const auto& [bytes, count, on] : cases) {
        SCOPED_TRACE(count + " " + on);
        std::vector<DatatypeValueRow> rows;
        ASSERT_TRUE(docs.device.DecodeProcessData("PD_Flags", true, bytes.data(), 2, rows));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].subindexText, "1");
        EXPECT_EQ(rows[0].nameTextId, "Count");
        EXPECT_EQ(rows[0].valueText, count);
        EXPECT_EQ(rows[1].subindexText, "2");
        EXPECT_EQ(rows[1].nameTextId, "On");
        EXPECT_EQ(rows[1].valueText, on);
    }
}

// D_Self is an array whose element type is D_Self again, so following references without a stop
// would recurse forever. The main check is that the call returns; the loop then makes sure that
// the unresolved type name does not show up as a value, and it also passes when there are no rows.
TEST(IoddDocumentTest, ProcessDataOfADatatypeThatNamesItselfEnds) {
    LinkedDocuments docs;
    ASSERT_TRUE(docs.loaded);
    const uint8_t bytes[] = {0x01, 0x02};
    std::vector<DatatypeValueRow> rows;
    EXPECT_TRUE(docs.device.DecodeProcessData("PD_Self", true, bytes, 2, rows));
    for (const DatatypeValueRow& row : rows) EXPECT_NE(row.valueText, "D_Self");
}

}  // namespace
