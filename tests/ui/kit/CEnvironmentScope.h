#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable for a test (or removes it, for a null value) and puts back what
// was there before.
class CEnvironmentScope {
public:
    CEnvironmentScope(const char* name, const char* value) : m_name(name) {
        if (const char* previous = std::getenv(name)) m_previous = previous;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~CEnvironmentScope() {
        if (m_previous)
            setenv(m_name.c_str(), m_previous->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    CEnvironmentScope(const CEnvironmentScope&) = delete;
    CEnvironmentScope& operator=(const CEnvironmentScope&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};
