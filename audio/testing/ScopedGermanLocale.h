#pragma once

#include <string>

namespace Kest::Testing {

// Switches the whole process to a German locale (decimal comma) for the life of
// the object and restores the previous one. When the system lacks de_DE.UTF-8,
// it is compiled once with localedef into a temporary folder.
class ScopedGermanLocale {
public:
    ScopedGermanLocale();
    ~ScopedGermanLocale();
    ScopedGermanLocale(const ScopedGermanLocale&) = delete;
    ScopedGermanLocale& operator=(const ScopedGermanLocale&) = delete;

    bool Active() const { return mActive; }

private:
    std::string mPrevious;
    bool mActive = false;
};

} // namespace Kest::Testing
