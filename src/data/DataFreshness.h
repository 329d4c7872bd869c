#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "comm/serial/ReadFailure.h"
#include "platform/Clock.h"

// The kinds of station data whose age the windows are told.
enum class FreshDataKind { ProcessData, Diagnosis };

// When each kind of data was last refreshed by a readable reply, on the injectable tick source.
// Data not refreshed for longer than kStaleAfterMs are stale, whatever kept the replies away
// (silence, late replies, error statuses, unreadable bodies).
class DataFreshness {
public:
    // Four rounds of the cyclic reads.
    static constexpr uint32_t kStaleAfterMs = 10000;

    DataFreshness() { Restart(); }

    // Counts every kind's age afresh from now, as after a connect.
    void Restart();
    void MarkRefreshed(FreshDataKind kind);
    // The station answered a read of the kind without its data; kept until the kind is refreshed.
    void MarkFailed(FreshDataKind kind, ReadFailure why);
    // The local time of the last refresh (or of the restart) when the kind is stale, else nothing.
    std::optional<platform::LocalTime> StaleSince(FreshDataKind kind) const;
    // Why the last read of the kind since its refresh brought no data; None when none failed so.
    ReadFailure LastFailure(FreshDataKind kind) const { return m_failures[static_cast<size_t>(kind)]; }

private:
    struct Stamp {
        uint32_t tick = 0;
        platform::LocalTime time;
    };
    static Stamp StampNow();

    std::array<Stamp, 2> m_stamps{};
    std::array<ReadFailure, 2> m_failures{};
};
