#pragma once
// vux::impl::CursorManagerImpl: what the application context's cursor manager offers its users.

#include <string>

namespace vux::impl {

class CursorManagerImpl {
public:
    virtual ~CursorManagerImpl() = default;
    // False when the cursor list has no cursor of that name; clears hidden.
    virtual bool SetCursor(const std::wstring& name) = 0;
    virtual std::wstring GetCursor() = 0;
    virtual void SetCursorHidden(bool hidden) = 0;
    virtual bool IsCursorHidden() = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual bool IsCursorVisible() = 0;
};

} // namespace vux::impl
