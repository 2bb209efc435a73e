#pragma once
// The listener told after every change of the language, temporary ones included

namespace vux {

class Locale;

// Told after every change of the language; temporary while a language is only
// being previewed on the language screen.
class LocaleEventSink {
public:
    virtual ~LocaleEventSink() = default;
    virtual void LanguageChanged(Locale& locale, bool temporary) = 0;
};

} // namespace vux
