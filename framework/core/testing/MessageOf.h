#pragma once
// The message of the framework exception an operation throws, narrowed for assertion output

#include <string>

#include "core/Exception.h"

namespace vux::test {

// Test messages and paths are ASCII, so a plain narrowing keeps them readable
// in assertion output.
inline std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The message of the vux::Exception `operation` throws, or "no error".
template <class Operation>
std::string MessageOf(Operation operation) {
    try {
        operation();
    } catch (const vux::Exception& e) {
        return Narrow(e.GetMessage());
    }
    return "no error";
}

} // namespace vux::test
