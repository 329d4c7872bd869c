#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// The hub's requests one queued line or web request serves: its own, and those of identical reads
// that joined it while it waited. A reply to it answers each of them. A plain value, so that the
// send records stay copyable whole; an id of 0 is no request.
class ServedRequests {
public:
    static constexpr size_t kCapacity = 16;

    ServedRequests() = default;
    explicit ServedRequests(uint32_t id) { Add(id); }

    // False when it is full: that request then gets no answer from this line.
    bool Add(uint32_t id) {
        if (id == 0 || Contains(id)) return true;
        if (m_count == kCapacity) return false;
        m_ids[m_count++] = id;
        return true;
    }
    bool Merge(const ServedRequests& other) {
        bool all = true;
        for (uint32_t id : other) all = Add(id) && all;
        return all;
    }
    bool Contains(uint32_t id) const { return id != 0 && std::find(begin(), end(), id) != end(); }
    bool Empty() const { return m_count == 0; }
    const uint32_t* begin() const { return m_ids.data(); }
    const uint32_t* end() const { return m_ids.data() + m_count; }

private:
    std::array<uint32_t, kCapacity> m_ids{};
    size_t m_count = 0;
};
