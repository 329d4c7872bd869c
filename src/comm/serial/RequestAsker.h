#pragma once

#include <atomic>
#include <cstdint>

// Who asked for a queued request. A window with an id of its own may take back the reads it
// queued that were never sent; the program itself (kProgram) asks for what nobody takes back.
struct RequestAsker {
    static constexpr uint32_t kProgram = 0;

    // A new id, never kProgram, for an asker that lives as long as the program at most.
    static uint32_t NewId() {
        static std::atomic<uint32_t> last{kProgram};
        uint32_t id = ++last;
        while (id == kProgram) id = ++last;
        return id;
    }
    // The asker of a waiting read that also serves another's request: one asker keeps it, two
    // leave it to the program, so that neither takes back what the other still waits for.
    static uint32_t Joined(uint32_t queued, uint32_t asked) { return queued == asked ? queued : kProgram; }
};
