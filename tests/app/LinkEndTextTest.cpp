#include <QString>

#include "app/MainWindowFixture.h"
#include "comm/serial/trace/LogManager.h"
#include "ui/kit/WaitUntil.h"

namespace {

struct LinkEndCase {
    const char* what;
    platform::HttpFailure failure;
    const char* told;
};

class LinkEndText : public MainWindowFixture, public testing::WithParamInterface<LinkEndCase> {
protected:
    void TearDown() override {
        LogManager::GetInstance().m_webFailure = platform::HttpFailure::None;
        MainWindowFixture::TearDown();
    }
};

// A failed exchange of the web link is told by how it failed: a station that answered with a reply
// too large to take is not told as silent.
TEST_P(LinkEndText, AFailedSendIsToldByHowTheExchangeFailed) {
    OpenConnected(2);
    m_boxes.Answer(IDCANCEL);
    LogManager::GetInstance().m_webFailure = GetParam().failure;
    LogManager::GetInstance().m_sendFailed = 1;
    ASSERT_TRUE(WaitUntil([&] { return m_boxes.Seen().size() == 1u; }, 60000));
    EXPECT_EQ(m_boxes.Seen().front().text, QString::fromUtf8(GetParam().told));
    EXPECT_EQ(LogManager::GetInstance().m_webFailure, platform::HttpFailure::None)
        << "left for the next link";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LinkEndText,
    testing::Values(LinkEndCase{"Silent", platform::HttpFailure::TimedOut, "No response from KS and timed out."},
                    LinkEndCase{"TooLarge", platform::HttpFailure::TooLarge,
                                "KS answered, but its reply was too large to read (over 1 MiB)."}),
    [](const testing::TestParamInfo<LinkEndCase>& info) { return std::string(info.param.what); });

}  // namespace
