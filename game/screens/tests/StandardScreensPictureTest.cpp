// The framework's standard screens from the product's data drawn on the software device: the language screen, the
// player list, the settings popup with its resolution list (framed, over the buttons it covers), and the video-mode
// question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/Conversions.h"
#include "core/PlayerManager.h"
#include "core/ResourceLoader.h"
#include "display/graphics/BitmapFont.h"
#include "runtime/engine/LayoutTypes.h"
#include "runtime/standard/ConfirmVideoModeScreen.h"
#include "runtime/standard/LanguageScreen.h"
#include "runtime/standard/ResolutionDropdown.h"
#include "runtime/standard/SelectPlayerScreen.h"
#include "runtime/standard/SettingsScreen.h"
#include "screens/core/ScreenManager.h"
#include "screens/testing/PictureFixture.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TCheckBox.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

// The popups' paper and the screens' sea.
constexpr vux::Color kScreenPaper(0xFD, 0xF5, 0xE6);
constexpr vux::Color kSea(0x1B, 0x4F, 0x72);
// The resolution list's two row papers.
constexpr vux::Color kRowLight(0xFD, 0xF6, 0xE6);
constexpr vux::Color kRowDark(0xE8, 0xD2, 0x9A);
constexpr float kToPictureWorld = 800.0f / 1024.0f;

class StandardScreensPictureTest : public vux::test::PictureFixture {
protected:
    StandardScreensPictureTest() {
        ReadDataFrom(BAYVANE_SOURCE_DATA_DIR);
        vux::RegisterLayoutTypes();
    }

    vux::RefCounterPtr<vux::Image> Draw(const std::function<void()>& draw, const std::string& name) {
        return Capture(
            [&] {
                m_context->GetRenderer()->Clear(vux::Color(0, 0, 0));
                draw();
            },
            name);
    }
    // A pixel at a place of the 1024 × 768 world (the picture helpers count in the 800 × 600 one).
    static vux::Color Pixel(const vux::Image& picture, float x, float y) {
        return vux::test::WorldPixel(picture, x * kToPictureWorld, y * kToPictureWorld);
    }
    // Within the blur of the filtered scaling.
    static bool Near(const vux::Color& a, const vux::Color& b) {
        return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
    }
    // Pixels that differ from `around` in a world rectangle: something is drawn there.
    static int Marks(const vux::Image& picture, float left, float top, float right, float bottom,
                     const vux::Color& around) {
        int marks = 0;
        for (float y = top; y < bottom; y += 2.0f)
            for (float x = left; x < right; x += 2.0f)
                if (Pixel(picture, x, y) != around) ++marks;
        return marks;
    }

    vux::GameContext* m_context = nullptr;
};

TEST_F(StandardScreensPictureTest, TheStandardScreensShowTheirTextsButtonsAndRows) {
    // The product's world, for which its layouts are made.
    m_context = &BuildContext(1024, 768);
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(*m_context));
    for (const wchar_t* name : {L"Ann", L"Zoë", L"Łukasz"}) {
        vux::RefCounterPtr<vux::Player> player;
        vux::PlayerManager::Instance().CreatePlayer(name, player);
    }
    vux::PlayerManager::Instance().SetActivePlayer(vux::PlayerManager::Instance().GetPlayers()[1]);
    {
        vux::RefCounterPtr<vux::LanguageScreen> language(
            new vux::LanguageScreen(L"framework/Screens/Language", *m_context, vux::LoadProgress()));
        const auto picture = Draw([&] { language->Draw(); }, "language.png");
        EXPECT_EQ(Pixel(*picture, 20, 20), kSea);
        // The language's name in the middle, between its two buttons.
        EXPECT_GT(Marks(*picture, 430, 318, 590, 342, kSea), 20);
    }
    {
        vux::RefCounterPtr<vux::SelectPlayerScreen> players(
            new vux::SelectPlayerScreen(*manager, L"framework/Popups/SelectPlayer", vux::LoadProgress()));
        players->Show(false);
        const auto picture = Draw([&] { players->Draw(); }, "select_player.png");
        EXPECT_EQ(players->GetSelected(), 1);
        EXPECT_EQ(Pixel(*picture, 512, 384), kScreenPaper);
        // Three rows of names below the "new player" row, and nothing below them down to the buttons.
        EXPECT_GT(Marks(*picture, 250, 250, 600, 370, kScreenPaper), 50);
        EXPECT_EQ(Marks(*picture, 250, 400, 600, 530, kScreenPaper), 0);
        players->Hide();
    }
    {
        vux::RefCounterPtr<vux::SettingsScreen> settings(
            new vux::SettingsScreen(*manager, L"framework/Popups/Settings", vux::LoadProgress()));
        settings->Show(false);
        // The button the list covers is drawn whatever the locale offers.
        vux::RefCounterPtr<vux::TButton> language;
        ASSERT_TRUE(vux::FindTObject(settings->GetTObjectList(), L"Language", language));
        language->SetEnabled(true);
        const auto picture = Draw([&] { settings->Draw(); }, "settings.png");
        EXPECT_EQ(Pixel(*picture, 512, 180), kScreenPaper);
        // Both volume sliders show their groove from end to end, not only the knob.
        for (const float middle : {316.0f, 372.0f}) {
            EXPECT_GT(Marks(*picture, 460, middle - 3, 765, middle + 3, kScreenPaper), 250) << middle;
        }
        vux::impl::ResolutionDropdown& list = *settings->GetResolutionList();
        list.Show(false);
        const auto rows = Draw(
            [&] {
                settings->Draw();
                list.Draw();
            },
            "resolution_list.png");
        EXPECT_FALSE(list.GetModes().empty());
        EXPECT_EQ(list.GetRowBackgrounds().size(), list.GetModes().size());
        // A border on all four sides of the list, which lies inside the world.
        const vux::RectF frame = list.GetFrame().GetOuterRect();
        EXPECT_GE(frame.left, 0.0f);
        EXPECT_GE(frame.top, 0.0f);
        EXPECT_LE(frame.right, 1024.0f);
        EXPECT_LE(frame.bottom, 768.0f);
        const float middleX = (frame.left + frame.right) * 0.5f;
        const float middleY = (frame.top + frame.bottom) * 0.5f;
        EXPECT_EQ(Pixel(*rows, frame.left + 1.0f, middleY), kSea);
        EXPECT_EQ(Pixel(*rows, frame.right - 1.0f, middleY), kSea);
        EXPECT_EQ(Pixel(*rows, middleX, frame.top + 1.0f), kSea);
        EXPECT_EQ(Pixel(*rows, middleX, frame.bottom - 1.0f), kSea);
        // Where the rows cover the "Language" button, the rows' paper shows, not the button.
        vux::RefCounterPtr<vux::Graphic> button;
        language->GetGraphic(button);
        vux::RectF under;
        button->GetRect(under, true);
        ASSERT_LT(frame.left, under.right);
        ASSERT_GT(frame.bottom, under.top);
        // Between a row's check box and its text, well inside the button.
        vux::RectF check;
        list.GetRowChecks().front()->GetRect(check, true);
        const float x = check.right + 4.0f;
        const float y = under.bottom - 8.0f;
        ASSERT_LT(x, under.right - 8.0f);
        ASSERT_LT(y, frame.bottom);
        EXPECT_FALSE(Near(Pixel(*picture, x, y), kScreenPaper));
        const vux::Color paper = Pixel(*rows, x, y);
        EXPECT_TRUE(Near(paper, kRowLight) || Near(paper, kRowDark))
            << int(paper.r) << " " << int(paper.g) << " " << int(paper.b);
        list.Hide();
        settings->Hide();
        const auto question = Draw([&] { settings->GetConfirmation().Draw(); }, "confirm_video_mode.png");
        // The question's paper around its text, the screen around it dark.
        EXPECT_EQ(Pixel(*question, 20, 20), vux::Color(0, 0, 0));
        EXPECT_NE(Pixel(*question, 512, 400), vux::Color(0, 0, 0));
    }
    manager->Shutdown();
}

TEST_F(StandardScreensPictureTest, TheFontsOfThePlayerScreensHoldTheLettersOfEuropeanNames) {
    m_context = &BuildContext(1024, 768);
    const std::wstring letters = L"ëŁłŠšŽžŘřĞğŐő";
    for (const wchar_t* name : {L"Default", L"Bold", L"Title", L"Small"}) {
        const vux::RefCounterPtr<vux::BitmapFont> font = vux::BitmapFont::Create(name);
        const std::int32_t fallback = font->GetImpl().FindGlyph(L'?');
        for (const wchar_t letter : letters) {
            EXPECT_NE(font->GetImpl().FindGlyph(letter), fallback)
                << vux::WideToUtf8(name) << " lacks " << vux::WideToUtf8(std::wstring(1, letter));
        }
    }
}

} // namespace
} // namespace Tidewell
