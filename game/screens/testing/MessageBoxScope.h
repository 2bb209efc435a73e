#pragma once
// The standard message box of the game screens' tests: a small layout and its factory for one scope.

#include <string>

#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/StandardScreens.h"

namespace Tidewell::test {

// "framework/Popups/Message" with Yes, No and OK buttons (on the city view fixture's "gfx/top" and "gfx/bottom"):
// the whole framework.xml of a test.
inline constexpr const char* kMessageBoxFrameworkXml = R"(<framework><Popups><Message>
    <Width>300</Width><Height>200</Height><SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>
    <TText><Message><Source>fixed</Source><Text>M</Text><Width>280</Width></Message></TText>
    <TButton><Yes><Source>gfx/btn</Source></Yes><No><Source>gfx/btn</Source></No><OK><Source>gfx/btn</Source></OK>
    </TButton></Message></Popups></framework>)";

// Makes the standard message box from its layout while it lives, then puts the previous factory back.
class MessageBoxScope {
public:
    MessageBoxScope() {
        m_previous = vux::StandardScreens::SetFactory(
            vux::StandardScreenMessage,
            [](vux::ScreenManager& manager, const std::wstring& path, vux::LoadProgress progress) {
                return vux::RefCounterPtr<vux::Screen>(
                    new vux::MessageScreen(manager.GetContext(), path, nullptr, progress));
            });
    }
    ~MessageBoxScope() { vux::StandardScreens::SetFactory(vux::StandardScreenMessage, std::move(m_previous)); }
    MessageBoxScope(const MessageBoxScope&) = delete;
    MessageBoxScope& operator=(const MessageBoxScope&) = delete;

private:
    vux::StandardScreens::Factory m_previous;
};

} // namespace Tidewell::test
