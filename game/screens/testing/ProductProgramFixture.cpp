// The whole program run headless on the product's own data from its first start.
#include "game/screens/testing/ProductProgramFixture.h"

#include <filesystem>

#include "display/testing/tavo/FakeTavoApi.h"
#include "display/window/KeyboardInput.h"
#include "runtime/engine/ProgramStart.h"

namespace Tidewell::test {

namespace {

constexpr const char* kMessageBox = "framework/Popups/Message";

} // namespace

ProductProgramTest::ProductProgramTest(bool soundHardware) : headless(soundHardware) {
    const std::filesystem::path data = std::filesystem::relative(BAYVANE_SOURCE_DATA_DIR, ProgramFolder());
    WriteData("Bayvane.ResourceLoader.xml",
              "<ResourceLoader><DataDirectory>/" + data.string() + "</DataDirectory></ResourceLoader>");
    vux::StartFramework();
    vux::test::FakeTavoApi::Clear();
    AnswerTheFirstStart(headless);
}

void ProductProgramTest::AnswerTheFirstStart(vux::test::HeadlessPlatform& platform) {
    platform.Answer("framework/Screens/Language", vux::ModalResult());
    if (platform.HasSoundHardware()) return;
    // A step of its own, so that every later step comes after the warning.
    platform.WhenActive(kMessageBox, [&platform] {
        platform.Answer(kMessageBox, vux::ModalResult(vux::ModalAccepted, std::wstring()));
    });
}

void ProductProgramTest::PlayAsANewPlayer(const std::wstring& name) {
    headless.Answer("project/Screens/MainMenu", vux::ModalResult(L"Play"));
    headless.WhenActive("framework/Popups/NewPlayer", [this, name] {
        headless.Type(name);
        headless.PressKey(vux::KeyCodeEnterMain);
    });
    headless.Answer("project/Screens/StoryIntro", vux::ModalResult());
}

} // namespace Tidewell::test
