/*
 * Parses small XML snippets and checks what a reference to a standard variable keeps from them and
 * how it answers queries. An element is built by RefXml and read together with a type code that
 * stands for the class of the standard variable; the getters are asked after that. The last test
 * goes through StdVariableRefList, where two references may carry one id. Several output arguments
 * are preset with marker text, so that a getter that leaves them alone can be told from one that
 * clears or overwrites them.
 */
#include <gtest/gtest.h>

#include "iodd/XmlFixture.h"
#include "iodd/variables/StdVariableRefList.h"

namespace {

// The wrapping root declares the "xsi" prefix for the snippet. The text must hold at least one
// element: the first child is taken and returned by value, so it outlives the parsed root.
XmlElement RefXml(const std::string& text) {
    return ParseXml("<Root xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + text + "</Root>")
        .children.at(0);
}

TEST(StdVariableRefTest, PeekIdNeedsAStdVariableRefWithAnId) {
    std::string id = "untouched";
    // The two refusals differ: the first element has the right name but no id, the second has an
    // id but the wrong name. Neither may write to the output.
    EXPECT_FALSE(StdVariableRefList::PeekId(RefXml("<StdVariableRef/>"), id));
    EXPECT_FALSE(StdVariableRefList::PeekId(RefXml(R"(<Variable id="V_X"/>)"), id));
    EXPECT_EQ(id, "untouched");
    ASSERT_TRUE(StdVariableRefList::PeekId(RefXml(R"(<StdVariableRef id="V_VendorName"/>)"), id));
    EXPECT_EQ(id, "V_VendorName");
}

TEST(StdVariableRefTest, RecordItemRefsGiveTheirSubindexesInTextOrderAndTheLimit) {
    StdVariableRef ref;
    ASSERT_TRUE(ref.ReadFromXml(RefXml(R"(<StdVariableRef id="V_Locks" fixedLengthRestriction="7">
        <StdRecordItemRef subindex="2"/><StdRecordItemRef subindex="10"/></StdVariableRef>)"),
                                IoddType::kRecordT));
    std::string limit = "stale";
    std::vector<std::string> subindexes{"x"};
    ASSERT_TRUE(ref.GetRecordItemSubindexes(limit, subindexes));
    EXPECT_EQ(limit, "7");
    // The subindexes are ordered as text, so "10" comes before "2", and they are appended: the "x"
    // already in the list stays in front.
    EXPECT_EQ(subindexes, (std::vector<std::string>{"x", "10", "2"}));

    StdVariableRef unrestricted;
    ASSERT_TRUE(unrestricted.ReadFromXml(
        RefXml(R"(<StdVariableRef id="V_Locks"><StdRecordItemRef subindex="1"/></StdVariableRef>)"), 9));
    limit = "stale";
    ASSERT_TRUE(unrestricted.GetRecordItemSubindexes(limit, subindexes));
    // Without a fixedLengthRestriction the limit is cleared, so a value left from an earlier query
    // does not pass for a restriction.
    EXPECT_EQ(limit, "");
}

TEST(StdVariableRefTest, WithoutRecordItemRefsOnlyTheRestrictionIsGiven) {
    StdVariableRef ref;
    ASSERT_TRUE(ref.ReadFromXml(RefXml(R"(<StdVariableRef id="V_Arr" fixedLengthRestriction="5"/>)"), 8));
    std::string limit;
    std::vector<std::string> subindexes;
    // False means only that there are no item references. The limit is written all the same, so a
    // caller has to look at it even after this answer.
    EXPECT_FALSE(ref.GetRecordItemSubindexes(limit, subindexes));
    EXPECT_EQ(limit, "5");
    EXPECT_TRUE(subindexes.empty());
}

TEST(StdVariableRefTest, OwnSingleValuesAreNamedAndStandardOnesLeftEmpty) {
    StdVariableRef ref;
    ASSERT_TRUE(ref.ReadFromXml(RefXml(R"(<StdVariableRef id="V_SystemCommand">
        <StdSingleValueRef value="128"/>
        <StdSingleValueRef value="130"/>
        <SingleValue value="160"><Name textId="TN_Teach"/></SingleValue>
      </StdVariableRef>)"),
                                IoddType::kUIntegerT));
    SingleValueMap values;
    // The reference answers for its own id only; another id gives false and adds nothing to the
    // map.
    EXPECT_FALSE(ref.GetSingleValues("V_Other", values));
    EXPECT_TRUE(values.empty());
    ASSERT_TRUE(ref.GetSingleValues("V_SystemCommand", values));
    ASSERT_EQ(values.size(), 3u);
    // Only 160 is a SingleValue with a name of its own. 128 and 130 merely point at values of the
    // standard variable, so their text stays empty for the caller to fill, while isTextId is 1 for
    // all three.
    EXPECT_EQ(values.at("160").text, "TN_Teach");
    EXPECT_EQ(values.at("160").isTextId, 1);
    EXPECT_EQ(values.at("160").order, 0u);
    for (const char* standard : {"128", "130"}) {
        EXPECT_EQ(values.at(standard).text, "") << standard;
        EXPECT_EQ(values.at(standard).isTextId, 1) << standard;
    }
}

TEST(StdVariableRefTest, ASingleValueWithoutTypeTakesTheClassOfTheStandardVariable) {
    // The SingleValue has no xsi:type, so the type code passed to ReadFromXml decides its class.
    // The same element is read twice to show that nothing else makes the difference.
    const XmlElement element = RefXml(R"(<StdVariableRef id="V_X">
        <SingleValue value="3"><Name textId="TN_3"/></SingleValue></StdVariableRef>)");
    StdVariableRef unsignedRef;
    ASSERT_TRUE(unsignedRef.ReadFromXml(element, IoddType::kUIntegerT));
    ASSERT_EQ(unsignedRef.GetValueRefs().GetSingleValues().GetValues().size(), 1u);
    EXPECT_EQ(unsignedRef.GetValueRefs().GetSingleValues().GetValues()[0]->GetTypeCode(),
              IoddType::kUIntegerT);

    StdVariableRef recordRef;
    ASSERT_TRUE(recordRef.ReadFromXml(element, IoddType::kRecordT));
    // A record class gives no type for a single value: the value is dropped, yet the reading still
    // answers true.
    EXPECT_TRUE(recordRef.GetValueRefs().GetSingleValues().GetValues().empty());
}

TEST(StdVariableRefTest, IncompleteValueReferencesAreNotKept) {
    StdVariableRef ref;
    ASSERT_TRUE(ref.ReadFromXml(RefXml(R"(<StdVariableRef id="V_X">
        <StdSingleValueRef/>
        <StdValueRangeRef/>
        <StdValueRangeRef lowerValue="0" upperValue="10"/>
        <StdValueRangeRef upperValue="20"/>
      </StdVariableRef>)"),
                                IoddType::kUIntegerT));
    // A single value reference without a value is dropped. A range needs at least one bound, so of
    // the three ranges the one with neither is dropped and the half-open one up to 20 stays.
    EXPECT_TRUE(ref.GetValueRefs().GetSingleValueRefs().empty());
    const auto& ranges = ref.GetValueRefs().GetValueRangeRefs();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].GetLowerValue().GetValue(), "0");
    EXPECT_EQ(ranges[0].GetUpperValue().GetValue(), "10");
    EXPECT_FALSE(ranges[1].GetLowerValue().IsPresent());
    EXPECT_EQ(ranges[1].GetUpperValue().GetValue(), "20");
}

TEST(StdVariableRefTest, RecordItemRefsKeyedBySubindexTheLaterReplaces) {
    StdVariableRef ref;
    ASSERT_TRUE(ref.ReadFromXml(RefXml(R"(<StdVariableRef id="V_X">
        <StdRecordItemRef defaultValue="1"/>
        <StdRecordItemRef subindex="3" defaultValue="a"/>
        <StdRecordItemRef subindex="3" defaultValue="b"><StdSingleValueRef value="0"/></StdRecordItemRef>
      </StdVariableRef>)"),
                                IoddType::kRecordT));
    const auto& items = ref.GetRecordItemRefs().GetItems();
    // Three elements give two entries: the one without a subindex is kept under the empty key, and
    // the second "3" replaces the first together with its value references.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at("")->GetDefaultValue().GetValue(), "1");
    EXPECT_EQ(items.at("3")->GetDefaultValue().GetValue(), "b");
    EXPECT_EQ(items.at("3")->GetValueRefs().GetSingleValueRefs().size(), 1u);
    EXPECT_EQ(items.at("3")->GetTypeCode(), IoddType::kRecordT);
}

TEST(StdVariableRefTest, TwoReferencesOfOneIdJoinTheirValuesButTheFirstGivesTheSubindexes) {
    StdVariableRefList list;
    ASSERT_TRUE(list.AddFromXml(RefXml(R"(<StdVariableRef id="V_X" fixedLengthRestriction="2">
        <StdSingleValueRef value="1"/></StdVariableRef>)"),
                                IoddType::kUIntegerT));
    ASSERT_TRUE(list.AddFromXml(RefXml(R"(<StdVariableRef id="V_X" fixedLengthRestriction="9">
        <StdRecordItemRef subindex="4"/><SingleValue value="2"><Name textId="TN_2"/></SingleValue>
      </StdVariableRef>)"),
                                IoddType::kUIntegerT));
    EXPECT_FALSE(list.AddFromXml(RefXml(R"(<Variable id="V_X"/>)"), IoddType::kUIntegerT));

    SingleValueMap values;
    ASSERT_TRUE(list.GetSingleValues("V_X", values));
    // The values of both references are joined: "1" comes from the first, "2" from the second.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values.at("2").text, "TN_2");

    std::string limit;
    std::vector<std::string> subindexes;
    // Only the first reference is asked here. It has the limit 2 and no item references, so the
    // answer is false although the second one names subindex 4.
    EXPECT_FALSE(list.GetRecordItemSubindexes("V_X", limit, subindexes));
    EXPECT_EQ(limit, "2");
    EXPECT_TRUE(subindexes.empty());

    // An unknown id leaves the limit as it was, unlike a known reference without a restriction,
    // which clears it.
    limit = "untouched";
    EXPECT_FALSE(list.GetRecordItemSubindexes("V_Other", limit, subindexes));
    EXPECT_EQ(limit, "untouched");
    SingleValueMap none;
    EXPECT_FALSE(list.GetSingleValues("V_Other", none));
}

}  // namespace
