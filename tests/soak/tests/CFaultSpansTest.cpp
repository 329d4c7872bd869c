#include <gtest/gtest.h>

#include "CFaultSpans.h"

namespace {

// Samples of a kept-replies fault at 10.0-10.4 s (one span: samples 0.1 s apart), a 900 ms delay
// at 20.0 and 20.3 s, a 1500 ms delay at 20.1 s; a span reaches 0.2 s beyond its samples.
CFaultSpans Sampled() {
    CFaultSpans spans;
    for (double at : {10.0, 10.1, 10.2, 10.3, 10.4}) spans.Note(at);
    spans.Note(20.0, 900);
    spans.Note(20.1, 1500);
    spans.Note(20.3, 900);
    return spans;
}

TEST(CFaultSpansTest, SamplesCloseTogetherMakeOneSpanThatReachesALittleBeyondThem) {
    const CFaultSpans spans = Sampled();
    const struct {
        double from;
        double to;
        bool kept;
        bool any;
        int longestDelayMs;
    } cases[] = {
        {10.2, 10.2, true, true, 0},   // inside the samples
        {10.55, 12, true, true, 0},    // just after the last sample
        {10.7, 19.7, false, false, 0},  // between the faults
        {19.7, 19.85, false, true, 900},
        {20.0, 20.2, false, true, 1500},
        {9, 21, true, true, 1500},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(spans.Meets(test.from, test.to, false), test.kept) << test.from << "-" << test.to;
        EXPECT_EQ(spans.Meets(test.from, test.to, true), test.any) << test.from << "-" << test.to;
        EXPECT_EQ(spans.LongestDelayMs(test.from, test.to), test.longestDelayMs) << test.from << "-" << test.to;
    }
}

TEST(CFaultSpansTest, SamplesHalfASecondApartOrMoreAreSpansOfTheirOwn) {
    CFaultSpans spans;
    spans.Note(10.0);
    spans.Note(11.0);
    EXPECT_FALSE(spans.Meets(10.3, 10.7, false));
}

}  // namespace
