#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CConnectWatch.h"

namespace {

constexpr int kInARow = 10;
constexpr double kOverSeconds = 60;

// One event of a run: a clear Connect 'c', an excused one 'x', a fault 'f', the link up 'u'.
struct Event {
    char kind;
    double at = 0;
};

std::vector<Event> Connects(int count, double from, double every, char kind = 'c') {
    std::vector<Event> events;
    for (int i = 0; i < count; ++i) events.push_back({kind, from + i * every});
    return events;
}

std::vector<Event> Joined(std::initializer_list<std::vector<Event>> parts) {
    std::vector<Event> events;
    for (const std::vector<Event>& part : parts) events.insert(events.end(), part.begin(), part.end());
    return events;
}

// The Connects at which the watch told its failure.
std::vector<double> FailedAt(const std::vector<Event>& events) {
    CConnectWatch watch(kInARow, kOverSeconds);
    std::vector<double> told;
    for (const Event& event : events) {
        if (event.kind == 'f') watch.NoteFault();
        if (event.kind == 'u') watch.NoteLinkUp();
        if (event.kind != 'c' && event.kind != 'x') continue;
        const std::string failure = watch.NoteConnect(event.at, event.kind == 'x');
        if (failure.empty()) continue;
        EXPECT_NE(failure.find("the program never connects again"), std::string::npos) << failure;
        told.push_back(event.at);
    }
    return told;
}

std::vector<Event> EachFollowedByAFault(const std::vector<Event>& connects) {
    std::vector<Event> events;
    for (const Event& connect : connects) {
        events.push_back(connect);
        events.push_back({'f', connect.at});
    }
    return events;
}

// Ten clear Connects that failed, the next one at least a minute after the first of them: told
// once, at that next one, and the row starts again.
TEST(CConnectWatchTest, TellsTenClearFailedConnectsOverAMinute) {
    const struct {
        const char* name;
        std::vector<Event> events;
        std::vector<double> told;
    } cases[] = {
        {"ten failed over 70 s", Connects(11, 0, 7), {70}},
        {"ten failed, the eleventh 50 s after the first", Connects(11, 0, 5), {}},
        {"ten failed over 54 s, the eleventh 60 s after the first", Connects(11, 0, 6), {60}},
        {"nine failed over 90 s", Connects(10, 0, 10), {}},
        {"the row starts again after being told", Connects(22, 0, 7), {70, 140}},
        {"excused Connects between neither count nor break the row",
         Joined({Connects(5, 0, 7), Connects(20, 31, 1, 'x'), Connects(6, 60, 7)}), {95}},
        {"the link up breaks the row", Joined({Connects(5, 0, 7), {{'u', 30}}, Connects(6, 35, 7)}), {}},
        {"a fault before its outcome excuses each", EachFollowedByAFault(Connects(11, 0, 7)), {}},
        {"only excused Connects", Connects(30, 0, 7, 'x'), {}},
    };
    for (const auto& test : cases) EXPECT_EQ(FailedAt(test.events), test.told) << test.name;
}

}  // namespace
