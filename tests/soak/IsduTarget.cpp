/*
 * Renders an ISDU address as text: the unit word as eight zero-padded hex digits, the rest in
 * decimal.
 */
#include "IsduTarget.h"

#include <cstdio>

std::string IsduTarget::Describe() const {
    char unit[16];
    std::snprintf(unit, sizeof unit, "%08X", static_cast<unsigned>(unitWord));
    return std::string("unit ") + unit + ", port " + std::to_string(port) + ", index " +
           std::to_string(index) + ", subindex " + std::to_string(subindex);
}
