#pragma once

#include <string>

// The factory web-access login of the network terminal units, as the device ships it. Kept in
// this one place rather than in the reset tables; the password must never reach a trace.
class WebAccessSetting {
public:
    static const std::string& FactoryLoginId();
    static const std::string& FactoryPassword();
};
