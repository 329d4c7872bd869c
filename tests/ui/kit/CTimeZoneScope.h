/*
 * Switches the process-wide TZ for the object's lifetime, calling tzset after each change so
 * local-time conversions follow it.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// Sets TZ for a test and puts it back.
class CTimeZoneScope {
public:
    explicit CTimeZoneScope(const char* zone)
        : m_bHad(std::getenv("TZ") != nullptr), m_previous(m_bHad ? std::getenv("TZ") : "") {
        setenv("TZ", zone, 1);
        tzset();
    }
    ~CTimeZoneScope() {
        if (m_bHad)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    CTimeZoneScope(const CTimeZoneScope&) = delete;
    CTimeZoneScope& operator=(const CTimeZoneScope&) = delete;

private:
    // Tells an unset TZ from an empty one.
    bool m_bHad;
    // A copy, since setenv may invalidate the pointer from getenv.
    std::string m_previous;
};
