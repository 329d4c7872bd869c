#pragma once

#include <cstdint>
#include <string>

// What an ISDU request addresses: the master (by its unit word), the device's port, the index and
// the subindex. The soak's judges pair the page's requests with the station's record by it.
struct IsduTarget {
    uint32_t unitWord = 0;
    int port = 0;
    int index = 0;
    int subindex = 0;

    bool operator==(const IsduTarget&) const = default;
    // "unit D3000D05, port 0, index 64, subindex 0", as the judges' failures name it.
    std::string Describe() const;
};
