/*
 * Holds each login text in a function-local static, built on the first call.
 */
#include "data/units/WebAccessSetting.h"

const std::string& WebAccessSetting::FactoryLoginId() {
    static const std::string loginId = "admin";
    return loginId;
}

const std::string& WebAccessSetting::FactoryPassword() {
    static const std::string password = "pass";
    return password;
}
