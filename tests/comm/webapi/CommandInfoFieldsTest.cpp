/*
 * Checks the limits and the reset behaviour of the fields that command descriptors share. A probe
 * subclass opens the protected setters, so values can be tried that no real command would send.
 * Each setter is tested at its longest accepted length and one character beyond, and a refusal
 * must leave the earlier value in place. Stderr is captured around refusals to keep their messages
 * out of the test output.
 */
#include <gtest/gtest.h>

#include <string>

#include "comm/webapi/CommandInfo.h"

namespace {

// A descriptor whose protected setters the tests may call.
class ProbeCommand : public CommandInfo {
public:
    // The check list is built here because a virtual call from the base constructor would not
    // reach this override.
    ProbeCommand() : CommandInfo(0x1234, "probe/[unit]", "probe/.*") { MakeReplyCheckList(); }
    bool MakeParam(const CmdParamMap& /*cmdParams*/) override { return true; }
    using CommandInfo::AddReplyCheck;
    using CommandInfo::Init;
    using CommandInfo::SetParam;
    using CommandInfo::SetResource;

protected:
    // Puts exactly one entry in the list; the tests below count on it when they expect one or two
    // checks.
    void MakeReplyCheckList() override { AddReplyCheck("/cmd", kKindResult, 0); }
};

std::string TemplateOf(const CommandInfo& info) {
    CommandInfo::ParamMap params;
    return info.GetTemplateAndParams(params);
}

}  // namespace

TEST(CommandInfoFieldsTest, ResourceOfTwentyNineCharactersFitsAndLongerIsRefused) {
    ProbeCommand probe;
    const std::string fits(CommandInfo::kMaxResourceLength, 'r');
    // A null pattern means "keep the current one", so only the resource changes.
    EXPECT_TRUE(probe.SetResource(fits.c_str(), nullptr));
    EXPECT_EQ(TemplateOf(probe), fits);
    EXPECT_TRUE(probe.IsMatchUrl("/api/v1/probe/01"));  // the pattern was left as it was

    ::testing::internal::CaptureStderr();
    // Both arguments are too long, and neither the template nor the URL pattern may change.
    EXPECT_FALSE(probe.SetResource((fits + "x").c_str(), (fits + "x").c_str()));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(TemplateOf(probe), fits);
    EXPECT_TRUE(probe.IsMatchUrl("/api/v1/probe/01"));
}

TEST(CommandInfoFieldsTest, ParameterOf4095CharactersFitsAndLongerIsRefused) {
    ProbeCommand probe;
    const std::string fits(CommandInfo::kMaxParamLength, 'p');
    EXPECT_TRUE(probe.SetParam("data", "%s", fits.c_str()));
    ::testing::internal::CaptureStderr();
    // The limit counts the formatted result: 4095 characters plus the "q" make 4096, although the
    // format itself is short.
    EXPECT_FALSE(probe.SetParam("data", "%sq", fits.c_str()));
    ::testing::internal::GetCapturedStderr();
    CommandInfo::ParamMap params;
    probe.GetTemplateAndParams(params);
    EXPECT_EQ(params.at("data"), fits);
}

TEST(CommandInfoFieldsTest, InitClearsParametersAndChecks) {
    ProbeCommand probe;
    ASSERT_TRUE(probe.SetParam("unit", "%02X", 3u));
    ASSERT_EQ(probe.GetReplyCheckList().size(), 1u);
    probe.Init(0x0042);
    CommandInfo::ParamMap params;
    probe.GetTemplateAndParams(params);
    EXPECT_TRUE(params.empty());
    EXPECT_TRUE(probe.GetReplyCheckList().empty());
    EXPECT_EQ(probe.GetCode(), 0x0042);
}

TEST(CommandInfoFieldsTest, OverlongCheckNameIsNotDeclared) {
    ProbeCommand probe;
    ::testing::internal::CaptureStderr();
    // This name has 16 characters and the one below has 15, the longest that is accepted. A longer
    // name is dropped whole, not cut, since a shortened path would check a different member.
    probe.AddReplyCheck("/cmd/sixteen_chr", kKindHexAny, 0);
    ::testing::internal::GetCapturedStderr();
    probe.AddReplyCheck("/cmd/fifteen_ch", kKindHexFixed, 2);
    const std::vector<SetTypeInfo> checks = probe.GetReplyCheckList();
    // Index 0 is the probe's own "/cmd" entry, so the accepted check sits at index 1.
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_STREQ(checks[1].szMember, "/cmd/fifteen_ch");
    EXPECT_EQ(checks[1].nKind, kKindHexFixed);
    EXPECT_EQ(checks[1].nParam, 2);
}
