#pragma once
// vux::ModalResult: how a modal screen was closed.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

namespace vux {

enum ModalResultCode : std::int32_t {
    ModalCancelled = 0,
    ModalAccepted = 1,
    ModalClosedByControl = 4,
};

struct ModalResult {
    ModalResult() = default;
    ModalResult(std::int32_t code, std::wstring controlName) : Code(code), ControlName(std::move(controlName)) {}
    // Closed by the named control.
    explicit ModalResult(std::wstring controlName) : Code(ModalClosedByControl), ControlName(std::move(controlName)) {}

    // Names compare exactly.
    bool IsControl(const std::wstring& name) const { return Code == ModalClosedByControl && ControlName == name; }

    friend bool operator==(const ModalResult&, const ModalResult&) = default;

    std::int32_t Code = ModalCancelled;
    std::wstring ControlName;
};

// Both fields, for a failed comparison in a test: {Code 4, ControlName "Play"}.
void PrintTo(const ModalResult& result, std::ostream* out);

} // namespace vux
