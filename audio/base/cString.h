#pragma once
// The runtime's text: a narrow byte string compared byte by byte

#include <cstddef>
#include <string>
#include <string_view>

namespace Kest {

// The runtime's text: a narrow byte string (UTF-8 where it came from the
// game) compared byte by byte.
class cString {
public:
    cString() = default;
    cString(const char* text) : mText(text ? text : "") {}
    cString(const char* text, std::size_t length) : mText(text, length) {}
    cString(std::string text) : mText(std::move(text)) {}
    cString(std::string_view text) : mText(text) {}
    cString(const cString&) = default;
    cString(cString&&) noexcept = default;
    cString& operator=(const cString&) = default;
    cString& operator=(cString&&) noexcept = default;
    virtual ~cString() = default;

    const char* c_str() const { return mText.c_str(); }
    std::size_t Length() const { return mText.size(); }
    bool Empty() const { return mText.empty(); }
    void Clear() { mText.clear(); }
    const std::string& Str() const { return mText; }
    std::string_view View() const { return mText; }

    cString& operator+=(std::string_view more) {
        mText.append(more);
        return *this;
    }

    friend bool operator==(const cString& a, const cString& b) { return a.mText == b.mText; }
    friend bool operator<(const cString& a, const cString& b) { return a.mText < b.mText; }

private:
    std::string mText;
};

inline cString operator+(const cString& a, std::string_view b) {
    cString result(a);
    result += b;
    return result;
}

} // namespace Kest
