#pragma once

#include <clocale>
#include <string>

// Switches the process's LC_NUMERIC for one test and back: a program that
// takes the user's locale may have a comma for its decimal point.
class NumericLocale {
public:
    explicit NumericLocale(const char* name) : m_saved(std::setlocale(LC_NUMERIC, nullptr)) {
        m_active = std::setlocale(LC_NUMERIC, name) != nullptr;
#ifdef _WIN32
        // Windows' C library names the German locale its own way.
        for (const char* other : {"de-DE", "German_Germany"})
            if (!m_active && std::string(name).rfind("de_DE", 0) == 0)
                m_active = std::setlocale(LC_NUMERIC, other) != nullptr;
#endif
    }
    ~NumericLocale() {
        std::setlocale(LC_NUMERIC, m_saved.c_str());
    }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

    bool active() const {
        return m_active;
    }

private:
    std::string m_saved;
    bool m_active = false;
};
