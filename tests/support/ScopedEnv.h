/*
 * The constructor records whether the variable existed and copies its old value; the destructor
 * restores exactly that state.
 */
#pragma once
// Sets (or, with null, unsets) an environment variable for one scope.
#include <cstdlib>
#include <string>

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        const char* old = std::getenv(name);
        m_Had = old != nullptr;
        if (old)
            m_Old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_Had)
            ::setenv(m_Name, m_Old.c_str(), 1);
        else
            ::unsetenv(m_Name);
    }

private:
    // Holds the caller's pointer, not a copy, so the name's storage must outlive this object.
    const char* m_Name;
    std::string m_Old;
    bool m_Had = false;
};
