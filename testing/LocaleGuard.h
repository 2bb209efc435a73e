#pragma once
// LocaleGuard: switches the process locale (C and C++) for one scope and restores both.

#include <clocale>
#include <locale>
#include <string>

namespace bayvane::test {

// Remembers the C locale of every category and the global std::locale when made, and
// puts both back when it goes, so a failed assertion still restores them. Code under
// test that must write numbers the same everywhere is checked with a decimal comma.
class LocaleGuard {
public:
    LocaleGuard();
    ~LocaleGuard();
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

    // setlocale(category, name); false when the system has no such locale.
    bool UseNamed(const std::string& name, int category = LC_ALL);
    // A German locale (decimal comma) for `category` through setlocale. When the system
    // lacks de_DE.UTF-8, it is compiled once with localedef into a temporary folder.
    // False when no German locale can be had.
    bool UseGerman(int category = LC_ALL);
    // Makes `locale` the global std::locale (and, when it has a name, the C locale too).
    void UseGlobal(const std::locale& locale);
    // The global std::locale gets numbers with a decimal comma and '.' grouping by
    // thousands, for char and wchar_t; the C locale stays as it is.
    void UseDecimalCommaGlobal();

    // The name of the German locale UseGerman switches to.
    static const char* GermanName();
    // The classic locale with decimal comma number punctuation for char and wchar_t.
    static std::locale DecimalCommaLocale();

private:
    std::string m_cLocale;
    std::locale m_global;
};

} // namespace bayvane::test
