/*
 * Keeps a refresh stamp and a last failure per data kind, indexed by the enum's value. A refresh
 * renews both, while a failure leaves the stamp alone, so the age keeps growing.
 */
#include "data/DataFreshness.h"

void DataFreshness::Restart() {
    m_stamps.fill(StampNow());
    m_failures.fill(ReadFailure::None);
}

void DataFreshness::MarkRefreshed(FreshDataKind kind) {
    m_stamps[static_cast<size_t>(kind)] = StampNow();
    m_failures[static_cast<size_t>(kind)] = ReadFailure::None;
}

void DataFreshness::MarkFailed(FreshDataKind kind, ReadFailure why) { m_failures[static_cast<size_t>(kind)] = why; }

std::optional<platform::LocalTime> DataFreshness::StaleSince(FreshDataKind kind) const {
    const Stamp& stamp = m_stamps[static_cast<size_t>(kind)];
    // Unsigned subtraction keeps the age right across the 32-bit tick wrap.
    const uint32_t age = platform::Clock::TickCount() - stamp.tick;
    // An age of exactly 10000 ms still counts as fresh; 10001 is stale.
    if (age <= kStaleAfterMs) return std::nullopt;
    return stamp.time;
}

DataFreshness::Stamp DataFreshness::StampNow() { return {platform::Clock::TickCount(), platform::Clock::Now()}; }
