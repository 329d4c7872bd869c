#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>

#include "comm/serial/AskedQueuePlace.h"
#include "comm/serial/RequestAsker.h"
#include "comm/serial/SendQueuePosition.h"
#include "comm/serial/WriteTarget.h"

// Where a new request enters a send queue, for the serial send-reservation queue and the web
// request list alike. The position asks for a place; three things hold it back:
// - a request of a target goes behind every write of that target already queued, so the writes to
//   one target leave in the order made and a read of it reads what they wrote;
// - a write of several lines goes behind every write of several lines already queued, so that one
//   made while another waits leaves after it, on either road;
// - nothing goes in front of a following line of a multi-line request, which leaves whole.
// A waiting copy of a read (Same) between that place and the asked one serves for the new request;
// a copy further back leaves. Either way the read that stays is asked by both askers (RequestAsker)
// and its reply answers the hub's requests of both.
// A write always goes out: each one the user makes is answered. A resend takes its place at once
// and pushes out its own waiting copies (Own).
class ReservationOrder {
public:
    // The place where record was inserted, or none when a waiting copy serves for it or the
    // position is none of the three.
    template <class Record, class Same, class Own, class Follows>
    static std::optional<size_t> Reserve(std::deque<Record>& queue, const Record& record, SendQueuePosition position, bool resend,
                        Same same, Own own, Follows follows) {
        const std::optional<size_t> asked = AskedPlace(position, queue.size());
        if (!asked) return std::nullopt;
        if (resend) {
            Record served = record;
            std::erase_if(queue, [&](const Record& queued) {
                if (!own(queued, record)) return false;
                served.requests.Merge(queued.requests);
                return true;
            });
            return InsertAt(queue, served, std::min(*asked, queue.size()), follows);
        }
        const size_t earliest = PlaceBehindWritesAhead(queue, record.target);
        const size_t place = std::max(*asked, earliest);
        if (record.target.bWrite) return InsertAt(queue, record, place, follows);
        for (size_t index = earliest; index <= place && index < queue.size(); ++index) {
            if (!same(queue[index], record)) continue;
            queue[index].asker = RequestAsker::Joined(queue[index].asker, record.asker);
            queue[index].requests.Merge(record.requests);
            return std::nullopt;
        }
        // A copy further back would go out after what the caller asked to follow its request; the
        // new one serves its asker too.
        Record served = record;
        const auto behind = queue.begin() + static_cast<std::ptrdiff_t>(std::min(place, queue.size()));
        const auto leaving = [&](const Record& queued) {
            if (!same(queued, record)) return false;
            served.asker = RequestAsker::Joined(queued.asker, served.asker);
            served.requests.Merge(queued.requests);
            return true;
        };
        queue.erase(std::remove_if(behind, queue.end(), leaving), queue.end());
        return InsertAt(queue, served, place, follows);
    }

private:
    static std::optional<size_t> AskedPlace(SendQueuePosition position, size_t count) {
        switch (position) {
            case SendQueuePosition::Front:
            case SendQueuePosition::BehindFront:
            case SendQueuePosition::Back:
                return AskedQueuePlace(position, count);
        }
        return std::nullopt;
    }

    // The place behind the last queued write that a request of the target must follow.
    template <class Record>
    static size_t PlaceBehindWritesAhead(const std::deque<Record>& queue, const WriteTarget& target) {
        for (size_t index = queue.size(); index > 0; --index) {
            const WriteTarget& queued = queue[index - 1].target;
            const bool bothOfSeveralLines = queued.bSeveralLines && target.bSeveralLines;
            if (queued.bWrite && (queued.SameTarget(target) || bothOfSeveralLines)) return index;
        }
        return 0;
    }

    template <class Record, class Follows>
    static size_t InsertAt(std::deque<Record>& queue, const Record& record, size_t place, Follows follows) {
        while (place < queue.size() && follows(queue[place])) ++place;
        queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(place), record);
        return place;
    }
};
