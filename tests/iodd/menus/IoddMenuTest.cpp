/*
 * Checks how menus are read from XML and flattened into rows. The first tests read single
 * elements, such as references, buttons and conditions, with ReadFromXml and query them through
 * getters. The table tests load a whole MenuCollection and ask GetEntries for one menu, whose menu
 * references are followed in place until a repeated menu or the depth limit stops them. Rows turns
 * the entries into short strings for comparison; entries carry pointers to conditions, so the
 * table is kept alive while they are used.
 */
#include <gtest/gtest.h>

#include "iodd/XmlFixture.h"
#include "iodd/menus/IoddMenuTable.h"

namespace {

XmlElement Element(const std::string& text) {
    return ParseXml(text);
}

TEST(IoddMenuTest, EachKindOfReferenceKeepsItsOwnDocumentOrder) {
    IoddMenu menu;
    // V1 and V2 stand on either side of a MenuRef, yet the variable list holds them side by side.
    // How the kinds interleave is checked through GetEntries further down.
    ASSERT_TRUE(menu.ReadFromXml(Element(R"(<Menu id="M1"><Name textId="TN_M1"/>
        <VariableRef variableId="V1"/><MenuRef menuId="M2"/><VariableRef variableId="V2"/>
        <RecordItemRef variableId="R" subindex="3"/></Menu>)")));
    std::string id;
    menu.GetId(id);
    EXPECT_EQ(id, "M1");
    EXPECT_EQ(menu.GetNameTextId(), "TN_M1");
    ASSERT_EQ(menu.GetVariableRefs().size(), 2u);
    menu.GetVariableRefs()[0]->GetVariableId(id);
    EXPECT_EQ(id, "V1");
    menu.GetVariableRefs()[1]->GetVariableId(id);
    EXPECT_EQ(id, "V2");
    EXPECT_EQ(menu.GetMenuRefs().size(), 1u);
    EXPECT_EQ(menu.GetRecordItemRefs().size(), 1u);
    // An element of another name is refused, and the failed read also drops the references read
    // before.
    EXPECT_FALSE(menu.ReadFromXml(Element(R"(<MenuRef menuId="M2"/>)")));
    EXPECT_TRUE(menu.GetVariableRefs().empty());
}

TEST(IoddMenuTest, AVariableRefTakesOnlyTheAttributesItCarries) {
    VariableRefT reference;
    ASSERT_TRUE(reference.ReadFromXml(
        Element(R"(<VariableRef variableId="V1" gradient="0.1" displayFormat="Dec.1"/>)")));
    std::string text;
    EXPECT_TRUE(reference.GetGradient(text));
    EXPECT_EQ(text, "0.1");
    EXPECT_TRUE(reference.GetDisplayFormat(text));
    EXPECT_EQ(text, "Dec.1");
    // A missing attribute returns false and clears the output, which still held Dec.1 from the
    // call before.
    EXPECT_FALSE(reference.GetOffset(text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(reference.GetUnitCode(text));
    EXPECT_FALSE(reference.HasAccessRightRestriction());
    std::string value;
    std::string textId;
    EXPECT_FALSE(reference.GetButton(value, textId));
}

TEST(IoddMenuTest, TheFirstButtonWithADescribedDescriptionWins) {
    VariableRefT reference;
    ASSERT_TRUE(reference.ReadFromXml(Element(R"(<VariableRef variableId="V_SystemCommand">
        <Button buttonValue="128"/>
        <Button buttonValue="130"><Description textId="TD_130"/></Button>
        <Button buttonValue="131"><Description textId="TD_131"/></Button></VariableRef>)")));
    std::string value;
    std::string textId;
    // Button 128 has no Description and is passed over; 130 and 131 both have a textId, and the
    // earlier one in the file is taken.
    ASSERT_TRUE(reference.GetButton(value, textId));
    EXPECT_EQ(value, "130");
    EXPECT_EQ(textId, "TD_130");
}

TEST(IoddMenuTest, AButtonWithoutDescribedDescriptionKeepsItsValueWithoutTextId) {
    IoddButton button;
    // The button is read from the element that contains it, not from the Button element itself.
    ASSERT_TRUE(button.ReadFromXml(Element(R"(<VariableRef variableId="V">
        <Button buttonValue="129"><Description/></Button></VariableRef>)")));
    EXPECT_TRUE(button.IsPresent());
    std::string text;
    EXPECT_TRUE(button.GetButtonValue(text));
    EXPECT_EQ(text, "129");
    EXPECT_FALSE(button.GetTextId(text));
}

TEST(IoddMenuTest, IncompleteReferencesAreRefused) {
    VariableRefT variableRef;
    EXPECT_FALSE(variableRef.ReadFromXml(Element(R"(<VariableRef gradient="1"/>)")));
    // A Button without buttonValue makes the whole reference fail, although its variableId is
    // there.
    EXPECT_FALSE(variableRef.ReadFromXml(Element(R"(<VariableRef variableId="V"><Button/></VariableRef>)")));
    EXPECT_FALSE(variableRef.ReadFromXml(Element(R"(<RecordItemRef variableId="V" subindex="1"/>)")));
    RecordItemRefT recordItemRef;
    EXPECT_FALSE(recordItemRef.ReadFromXml(Element(R"(<RecordItemRef variableId="V"/>)")));
    EXPECT_FALSE(recordItemRef.ReadFromXml(Element(R"(<RecordItemRef subindex="1"/>)")));
    EXPECT_FALSE(recordItemRef.ReadFromXml(Element(R"(<VariableRef variableId="V"/>)")));
    ASSERT_TRUE(recordItemRef.ReadFromXml(
        Element(R"(<RecordItemRef variableId="V" subindex="2" unitCode="1010"/>)")));
    std::string text;
    EXPECT_TRUE(recordItemRef.GetSubindex(text));
    EXPECT_EQ(text, "2");
    EXPECT_TRUE(recordItemRef.GetUnitCode(text));
    EXPECT_EQ(text, "1010");
}

TEST(IoddMenuTest, AMenuRefConditionNeedsAVariableAndAValue) {
    IoddMenuRef complete;
    ASSERT_TRUE(complete.ReadFromXml(
        Element(R"(<MenuRef menuId="M2"><Condition variableId="V_Mode" value="1"/></MenuRef>)")));
    const IoddCondition& condition = *complete.GetCondition();
    EXPECT_TRUE(condition.IsPresent());
    std::string text;
    EXPECT_FALSE(condition.GetSubindex(text));
    EXPECT_TRUE(condition.Matches("V_Mode", "1"));
    EXPECT_FALSE(condition.Matches("V_Mode", "2"));
    EXPECT_FALSE(condition.Matches("V_Other", "1"));

    IoddMenuRef variableOnly;
    ASSERT_TRUE(variableOnly.ReadFromXml(
        Element(R"(<MenuRef menuId="M2"><Condition variableId="V_Mode"/></MenuRef>)")));
    // A Condition without a value does not count as present, but its variable id can still be
    // read.
    EXPECT_FALSE(variableOnly.GetCondition()->IsPresent());
    EXPECT_TRUE(variableOnly.GetCondition()->GetVariableId(text));
    EXPECT_EQ(text, "V_Mode");

    IoddMenuRef withSubindex;
    ASSERT_TRUE(withSubindex.ReadFromXml(Element(
        R"(<MenuRef menuId="M2"><Condition variableId="V_Mode" value="1" subindex="2"/></MenuRef>)")));
    EXPECT_TRUE(withSubindex.GetCondition()->IsPresent());
    // The value compared is that of the subindex.
    EXPECT_TRUE(withSubindex.GetCondition()->Matches("V_Mode", "1"));

    IoddMenuRef noMenuId;
    // Unlike a variable or record item reference, a menu reference without its id is accepted; the
    // id then reads as empty and replaces the V_Mode left in text.
    EXPECT_TRUE(noMenuId.ReadFromXml(Element("<MenuRef/>")));
    noMenuId.GetMenuId(text);
    EXPECT_EQ(text, "");
}

// Writes an entry as its id, then a slash and the subindex if there is one, then the variables of
// its conditions from the outer menu reference inwards, as in "V4 if V_C2 and V_C3". Condition
// values are left out, so these strings cannot show a wrong value.
std::vector<std::string> Rows(const std::vector<MenuVariableEntry>& entries) {
    std::vector<std::string> rows;
    for (const MenuVariableEntry& entry : entries) {
        std::string row = entry.id;
        if (!entry.subindex.empty()) row += "/" + entry.subindex;
        std::string variableId;
        for (const IoddCondition* condition : entry.conditions) {
            condition->GetVariableId(variableId);
            row += (row.find(" if ") == std::string::npos ? " if " : " and ") + variableId;
        }
        rows.push_back(row);
    }
    return rows;
}

IoddMenuTable Table(const std::string& menus) {
    IoddMenuTable table;
    // The result is not checked, so a collection that fails to load shows up as wrong rows in the
    // caller's comparison.
    table.ReadFromXml(Element("<MenuCollection>" + menus + "</MenuCollection>"));
    return table;
}

TEST(IoddMenuTableTest, MenuReferencesAreReplacedByTheRowsOfTheirMenusUnderTheirCondition) {
    // M1 gives V1, then M2 under V_C2 gives R/3 and V3. M3 adds V_C3 for V4, but V5 from M4
    // carries V_C2 alone: a condition ends with the menu it guards. V2 comes last because M1
    // resumes after the reference.
    const IoddMenuTable table = Table(R"(
        <Menu id="M1"><VariableRef variableId="V1"/>
          <MenuRef menuId="M2"><Condition variableId="V_C2" value="1"/></MenuRef>
          <VariableRef variableId="V2"/></Menu>
        <Menu id="M2"><RecordItemRef variableId="R" subindex="3"/><VariableRef variableId="V3"/>
          <MenuRef menuId="M3"><Condition variableId="V_C3" value="1"/></MenuRef>
          <MenuRef menuId="M4"/></Menu>
        <Menu id="M3"><VariableRef variableId="V4"/></Menu>
        <Menu id="M4"><VariableRef variableId="V5"/></Menu>)");
    // The file's order; a row behind two menu references holds only while both Conditions hold.
    EXPECT_EQ(Rows(table.GetEntries("M1")), (std::vector<std::string>{"V1", "R/3 if V_C2", "V3 if V_C2",
                                                                      "V4 if V_C2 and V_C3", "V5 if V_C2", "V2"}));
    EXPECT_TRUE(table.GetEntries("M_Unknown").empty());
}

TEST(IoddMenuTableTest, AMenuThatRefersToItselfStopsAtTheRepeatedMenu) {
    const IoddMenuTable table = Table(R"(
        <Menu id="M_Self"><VariableRef variableId="V0"/><MenuRef menuId="M_Self"/></Menu>
        <Menu id="M1"><VariableRef variableId="V1"/><MenuRef menuId="M2"/></Menu>
        <Menu id="M2"><VariableRef variableId="V2"/><MenuRef menuId="M3"/></Menu>
        <Menu id="M3"><VariableRef variableId="V3"/><MenuRef menuId="M1"/></Menu>)");
    // A cut loop is reported on stderr with the id of the repeated menu, so both lookups run
    // inside the capture. Fetching the text ends it.
    testing::internal::CaptureStderr();
    const auto self = Rows(table.GetEntries("M_Self"));
    // The path is M2, M3, M1 and then M2 again, which is not entered a second time, so each menu
    // gives its row once.
    const auto loop = Rows(table.GetEntries("M2"));
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(self, std::vector<std::string>{"V0"});
    EXPECT_EQ(loop, (std::vector<std::string>{"V2", "V3", "V1"}));
    EXPECT_NE(trace.find("M_Self"), std::string::npos);
    EXPECT_NE(trace.find("M2"), std::string::npos);
}

TEST(IoddMenuTableTest, AMenuReferencedTwiceSideBySideIsNoLoop) {
    // A loop is a menu still open on the current path, not one merely seen before: M2 is finished
    // when the second reference opens it again, so V appears twice, once under each condition.
    const IoddMenuTable table = Table(R"(
        <Menu id="M1"><MenuRef menuId="M2"><Condition variableId="V_C" value="1"/></MenuRef>
          <MenuRef menuId="M2"><Condition variableId="V_D" value="2"/></MenuRef></Menu>
        <Menu id="M2"><VariableRef variableId="V"/></Menu>)");
    EXPECT_EQ(Rows(table.GetEntries("M1")), (std::vector<std::string>{"V if V_C", "V if V_D"}));
}

TEST(IoddMenuTableTest, AChainOfMenusDeeperThanTheLimitIsCut) {
    std::string menus;
    // Ten menus more than the limit, each referring to the next, so depth stops the chain before
    // its end does.
    const size_t length = IoddMenuTable::kMaxMenuDepth + 10;
    for (size_t i = 0; i < length; ++i) {
        menus += "<Menu id=\"M" + std::to_string(i) + "\"><VariableRef variableId=\"V" + std::to_string(i) +
                 "\"/><MenuRef menuId=\"M" + std::to_string(i + 1) + "\"/></Menu>";
    }
    const IoddMenuTable table = Table(menus);
    testing::internal::CaptureStderr();
    const auto rows = table.GetEntries("M0");
    testing::internal::GetCapturedStderr();
    // M0 counts as the first level, so the last row is numbered one below the limit. The size is
    // asserted first because back() on an empty vector is undefined.
    ASSERT_EQ(rows.size(), IoddMenuTable::kMaxMenuDepth);
    EXPECT_EQ(rows.back().id, std::string("V").append(std::to_string(IoddMenuTable::kMaxMenuDepth - 1)));
}

TEST(IoddMenuTableTest, ALaterMenuOfOneIdTakesThePlaceOfTheEarlier) {
    const IoddMenuTable table = Table(R"(<Menu id="M"><VariableRef variableId="V_Old"/></Menu>
        <Menu id="M"><VariableRef variableId="V_New"/></Menu><NotAMenu id="X"/>)");
    // The two menus share one id and the NotAMenu element adds none, which leaves one menu.
    EXPECT_EQ(table.GetMenus().size(), 1u);
    EXPECT_EQ(Rows(table.GetEntries("M")), std::vector<std::string>{"V_New"});
    IoddMenuTable other;
    EXPECT_FALSE(other.ReadFromXml(Element("<Menu id=\"M\"/>")));
}

}  // namespace
