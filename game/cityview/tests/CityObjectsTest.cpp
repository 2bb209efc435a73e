// The city objects: the decade's building pictures, year marks, object lists, hints in the hint panel and the
// generators.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ProgressIndicator.h"
#include "core/testing/DataFixture.h"
#include "display/graphics/Sprite.h"
#include "display/render/Texture.h"
#include "game/cityview/AutoHintGenerator.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "game/cityview/testing/RecordingIndicator.h"
#include "model/city/TutorMode.h"
#include "model/content/BuildingInfoFactory.h"
#include "screens/tobjects/TImage.h"

namespace Tidewell {
namespace {

using test::RecordingIndicator;

// Clears the once-per-run marks for a test and puts them back afterwards.
class HintMarksScope {
public:
    // Saves all three marks before clearing them, so each test that makes a scope starts with
    // every once-per-run hint still unshown. The marks are read and written through references, so
    // their values persist across tests unless they are put back.
    HintMarksScope()
        : m_saved{AutoHintMarks::ToDoDoneNoMainGoalsShown(), AutoHintMarks::MissingBuildLicenseShown(),
                  AutoHintMarks::AfterTornadoShown()} {
        AutoHintMarks::ToDoDoneNoMainGoalsShown() = false;
        AutoHintMarks::MissingBuildLicenseShown() = false;
        AutoHintMarks::AfterTornadoShown() = false;
    }
    // Writes the saved values back in the same index order the constructor used: 0 for to-dos
    // without main goals, 1 for the missing licence and 2 for the tornado.
    ~HintMarksScope() {
        AutoHintMarks::ToDoDoneNoMainGoalsShown() = m_saved[0];
        AutoHintMarks::MissingBuildLicenseShown() = m_saved[1];
        AutoHintMarks::AfterTornadoShown() = m_saved[2];
    }
    // Copying is deleted so that only one destructor writes the saved values back for each scope.
    HintMarksScope(const HintMarksScope&) = delete;
    HintMarksScope& operator=(const HintMarksScope&) = delete;

private:
    bool m_saved[3];
};

// Fixture over CityViewTest, which supplies the screen, manager, city and context these tests
// build on.
class CityObjectsTest : public test::CityViewTest {
protected:
    // Builds a fresh CityObjects for the fixture's screen, manager and city. The tests that don't
    // watch loading progress pass the default null indicator.
    vux::RefCounterPtr<CityObjects> MakeObjects(vux::ProgressIndicator* indicator = nullptr) {
        return vux::RefCounterPtr<CityObjects>(
            new CityObjects(m_screen.Get(), &Manager(), &City(), vux::LoadProgress(indicator, std::string())));
    }
    // The pointer starts empty and is filled only by FindInfo, so every name passed here must
    // exist in the fixture data before callers dereference it.
    static vux::RefCounterPtr<CityCore::BuildingInfo> Type(const wchar_t* name) {
        vux::RefCounterPtr<CityCore::BuildingInfo> info;
        CityCore::BuildingInfoFactory::Instance().FindInfo(name, info);
        return info;
    }
};

TEST_F(CityObjectsTest, TheCacheHoldsTheDecadesPicturesWithTheGreyOneFromTheLastFrame) {
    vux::RefCounterPtr<RecordingIndicator> indicator(new RecordingIndicator);
    vux::RefCounterPtr<CityObjects> objects = MakeObjects(indicator.Get());
    // At least one progress value must be reported, and the last one must be 1.0, which marks a
    // finished load.
    ASSERT_FALSE(indicator->values.empty());
    EXPECT_FLOAT_EQ(indicator->values.back(), 1.0f);

    const vux::RefCounterPtr<CityCore::BuildingInfo> cottage = Type(L"cottage");
    ASSERT_TRUE(objects->HasBuildingTextures(*cottage));
    EXPECT_FALSE(objects->HasBuildingTextures(*Type(L"villa"))); // the second decade's
    const CityObjects::BuildingTextures& textures = objects->GetBuildingTextures(*cottage);
    EXPECT_EQ(textures.buildTexture->GetFrameCount(), 4);
    ASSERT_TRUE(textures.fancyTexture);
    EXPECT_EQ(textures.fancyTexture->GetFrameCount(), 3);
    EXPECT_EQ(textures.colorTextures.size(), 5U);

    // Grey level (r + g + b) / 3 of the last frame's colour, its alpha kept.
    vux::RefCounterPtr<vux::Image> grey;
    // Reads frame 0 over the full 8 × 10 picture, the size the anchor comments in the sprite test
    // also rely on.
    ASSERT_TRUE(textures.luminanceTexture->ReadFrameImage(0, grey, vux::RectI(0, 0, 8, 10)));
    ASSERT_EQ(grey->Width, 8);
    const std::uint8_t* last = kStripColors[3];
    // Integer division truncates: for example, components 10, 20 and 31 sum to 61, and 61 / 3
    // gives 20.
    const int expected = (last[0] + last[1] + last[2]) / 3;
    ASSERT_EQ(grey->PixelType, vux::PixelLA);
    // Two opposite corners and one inner point are checked, so the whole picture must hold the
    // same grey and alpha.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{7, 9}, std::pair{3, 5}}) {
        const std::uint8_t* pixel = grey->GetPixelPtr(x, y);
        EXPECT_EQ(pixel[0], expected) << x << "," << y;
        EXPECT_EQ(pixel[1], last[3]) << x << "," << y;
    }

    // A second cache finds the grey picture in the graphic cache.
    vux::RefCounterPtr<CityObjects> again = MakeObjects();
    // Compares the pointers rather than the pixels, which shows the second cache reuses the same
    // texture object.
    EXPECT_EQ(again->GetBuildingTextures(*cottage).luminanceTexture.Get(), textures.luminanceTexture.Get());
}

TEST_F(CityObjectsTest, ALostGreyPictureIsMadeAgainFromTheStrip) {
    vux::RefCounterPtr<CityObjects> objects = MakeObjects();
    const vux::RefCounterPtr<CityCore::BuildingInfo> cottage = Type(L"cottage");
    vux::RefCounterPtr<vux::Texture> before = objects->GetBuildingTextures(*cottage).luminanceTexture;
    // Both holders of the old grey texture are released before the graphic cache is cleared. The
    // next cache therefore cannot find it and must build it again from the strip.
    objects = nullptr;
    before = nullptr;
    m_context->GetGraphicCache().Clear();
    vux::RefCounterPtr<CityObjects> fresh = MakeObjects();
    const CityObjects::BuildingTextures& textures = fresh->GetBuildingTextures(*cottage);
    ASSERT_TRUE(textures.luminanceTexture);
    // The rebuilt grey picture is a texture of its own and not the build strip passed through.
    EXPECT_NE(textures.luminanceTexture.Get(), textures.buildTexture.Get());
}

TEST_F(CityObjectsTest, SpritesAreAnchoredByTheirTypeAndOnlyPaintableTypesHaveColours) {
    vux::RefCounterPtr<CityObjects> objects = MakeObjects();
    const vux::RefCounterPtr<CityCore::BuildingInfo> cottage = Type(L"cottage");
    const vux::RefCounterPtr<CityCore::BuildingInfo> villa = Type(L"villa");
    vux::RefCounterPtr<vux::Sprite> sprite;
    objects->GetBuildingSprite(*cottage, sprite);
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->GetPlacement().Center.x, 0.5f); // AnchorX 4 of 8
    EXPECT_FLOAT_EQ(sprite->GetPlacement().Center.y, 0.5f); // AnchorY 5 of 10

    struct Case {
        const char* what;
        bool result;
    };
    vux::RefCounterPtr<vux::Sprite> out;
    // Every call runs while the list is built, before the loop starts. Calls expected to fail are
    // negated so that each case reads true. Colour indices 1 and 4 succeed, while 5, which equals
    // the count of five colour textures, is refused. The villa has no colour at all.
    for (const Case& c : {Case{"cottage fancy", objects->GetFancySprite(*cottage, out)},
                          Case{"cottage red", objects->GetColoredSprite(*cottage, 1, out)},
                          Case{"cottage blue", objects->GetColoredSprite(*cottage, 4, out)},
                          Case{"cottage colour 5", !objects->GetColoredSprite(*cottage, 5, out)},
                          Case{"villa colour", !objects->GetColoredSprite(*villa, 1, out)}}) {
        EXPECT_TRUE(c.result) << c.what;
    }
    objects->GetLuminanceSprite(*cottage, out);
    // The grey sprite draws from the cached grey texture itself, not from a copy of it.
    EXPECT_EQ(out->GetTexture().Get(), objects->GetBuildingTextures(*cottage).luminanceTexture.Get());
    // A type of another decade gets its record on first use.
    objects->GetBuildingSprite(*villa, out);
    EXPECT_TRUE(objects->HasBuildingTextures(*villa));
}

TEST_F(CityObjectsTest, ANewDecadeFillsTheCacheForIt) {
    vux::RefCounterPtr<CityObjects> objects = MakeObjects();
    City().SetLevelIndex(11);
    // A state event with value 2 leaves the cache as it was for the new level. Only the event with
    // value 6 fills it with kiosk textures.
    City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), 2);
    EXPECT_FALSE(objects->HasBuildingTextures(*Type(L"kiosk")));
    City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), 6);
    EXPECT_TRUE(objects->HasBuildingTextures(*Type(L"kiosk")));
}

TEST_F(CityObjectsTest, YearMarksExistForTheLevelYearsWithAPicture) {
    vux::RefCounterPtr<CityObjects> objects = MakeObjects();
    std::vector<int> years;
    for (const auto& [year, mark] : objects->GetYearMarks()) years.push_back(year);
    // Only 1920 and 1922 have marks, so 1921 later returns false.
    EXPECT_EQ(years, (std::vector<int>{1920, 1922}));
    vux::RefCounterPtr<vux::TImage> first;
    vux::RefCounterPtr<vux::TImage> second;
    ASSERT_TRUE(objects->GetYearMark(1920, first));
    ASSERT_TRUE(objects->GetYearMark(1920, second));
    // Each call hands out a new image, so callers can place their marks independently.
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(first->GetSourceOverride(), L"gfx/year_1920");
    EXPECT_FALSE(objects->GetYearMark(1921, first));
}

TEST_F(CityObjectsTest, TheListsAreLoadedDisabledAndTheFocusColourIsRead) {
    vux::RefCounterPtr<CityObjects> objects = MakeObjects();
    EXPECT_EQ(objects->GetMarkerObjects().GetObjects().size(), 3U);
    for (const auto& object : objects->GetMarkerObjects().GetObjects()) EXPECT_FALSE(object->IsEnabled());
    for (const auto& object : objects->GetOverlayObjects().GetObjects()) EXPECT_FALSE(object->IsEnabled());
    EXPECT_EQ(objects->GetAutohintObjects().GetObjects().size(), 7U);
    // The focus colour comes from the layout as four channels, with the last one 0.
    EXPECT_EQ(objects->GetFocusedBuildingAddColor(), (vux::Color{0x40, 0x30, 0x20, 0x00}));
    EXPECT_FALSE(objects->GetHintPanel().IsTutorialPanel());
}

// Each case rewrites the city layout and then expects construction to throw. A null expected
// message accepts any thrown text.
TEST_F(CityObjectsTest, TheMarkerLayoutIsRequiredAndStrict) {
    struct Case {
        const char* city;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"<City><OverlayObjects/></City>",
         L"Cannot find XML node \"project/Screens/City/BuildMarker/TImage\" in XML resource \"xml/project.xml\"."},
        {"<City><BuildMarker><TImage><Enabled><Source>gfx/tile</Source></Enabled></TImage>"
         "<TNotAType><X/></TNotAType></BuildMarker></City>",
         nullptr},
    };
    City();
    for (const Case& c : cases) {
        WriteCityLayout(c.city);
        // ThrownMessage yields "<no exception>" when the lambda returns normally, which is the
        // value the next check rules out.
        const std::wstring message = vux::test::ThrownMessage([&] { MakeObjects(); });
        EXPECT_NE(message, L"<no exception>") << c.city;
        if (c.expected != nullptr) {
            EXPECT_EQ(message, c.expected) << c.city;
        }
    }
}

TEST_F(CityObjectsTest, HintsWaitForTheTutorialAndForAFreePanel) {
    vux::RefCounterPtr<CityObjects> objects = MakeObjects();
    TutorScreen& panel = objects->GetHintPanel();

    City().GetTutorMode()->SetLessonId(L"LESSON_BUILD");
    // Under a different lesson the hint is accepted, yet no balloon appears: the panel waits for
    // the tutorial.
    EXPECT_TRUE(objects->ShowAutoHint(L"AfterTornado", false));
    EXPECT_TRUE(objects->ShowHintText(vux::MessageDescription(L"", L"Stats", {}, ""), false, nullptr));
    EXPECT_EQ(panel.GetBalloon(), nullptr);

    City().GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
    EXPECT_TRUE(objects->ShowAutoHint(L"AfterTornado", false));
    ASSERT_NE(panel.GetBalloon(), nullptr);
    EXPECT_EQ(panel.GetBalloon()->GetMessage().Message, L"The storm is over.");
    // The balloon has only just appeared, so its time left still equals its whole lifetime.
    EXPECT_FLOAT_EQ(panel.GetTimeLeft(), panel.GetLifeTime());

    // With false, a new hint is refused while a balloon stands. With true, the next call replaces
    // the shown text.
    EXPECT_FALSE(objects->ShowAutoHint(L"MissingBuildLicense", false));
    EXPECT_EQ(panel.GetBalloon()->GetMessage().Message, L"The storm is over.");
    EXPECT_TRUE(objects->ShowAutoHint(L"ToDoDoneNoMainGoals", true));
    EXPECT_EQ(panel.GetBalloon()->GetMessage().Message, L"Mind the goals.");
    // The panel's own button answers; the balloon shows no buttons of its own.
    EXPECT_TRUE(panel.GetBalloon()->GetShownButtons().empty());
}

TEST_F(CityObjectsTest, GeneratorsProposeTheirHintsOncePerRun) {
    // Clears the marks so the first generator of each kind has its hint left to propose.
    HintMarksScope marks;
    struct Case {
        const char* name;
        std::function<vux::RefCounterPtr<AutoHintGenerator>()> make;
        const wchar_t* first;
    };
    const std::vector<Case> cases = {
        {"after tornado", [] { return vux::RefCounterPtr<AutoHintGenerator>(new AutoHintGeneratorAfterTornado); },
         L"AfterTornado"},
        {"license", [] { return vux::RefCounterPtr<AutoHintGenerator>(new AutoHintMissingBuildLicense); },
         L"MissingBuildLicense"},
        {"goals",
         [this] { return vux::RefCounterPtr<AutoHintGenerator>(new AutoHintGeneratorToDoDoneNoMainGoals(&City())); },
         L"ToDoDoneNoMainGoals"},
    };
    // Level 2 has no to-dos and goals out of reach.
    City().SetLevelIndex(2);
    for (const Case& c : cases) {
        // The first generator returns its id and sets the matching mark. That mark is what
        // silences the second one.
        EXPECT_EQ(c.make()->NextHintId(), c.first) << c.name;
        // A second generator of the kind, as a second storm or a new game would make, stays silent.
        EXPECT_EQ(c.make()->NextHintId(), L"") << c.name;
    }
}

TEST_F(CityObjectsTest, GameHintsStaySilentInDemolishModeAndWithoutReason) {
    HintMarksScope marks;
    // A PlayCity built with true is the demolish-mode city.
    vux::RefCounterPtr<CityCore::PlayCity> demolish(new CityCore::PlayCity(true));
    demolish->SetLevelIndex(2);
    EXPECT_EQ(AutoHintGeneratorToDoDoneNoMainGoals(demolish.Get()).NextHintId(), L"");
    // A generator that stays silent leaves its mark unset, so a later generator can still give the
    // hint.
    EXPECT_FALSE(AutoHintMarks::ToDoDoneNoMainGoalsShown());
    // Level 1 has an open to-do.
    EXPECT_EQ(AutoHintGeneratorToDoDoneNoMainGoals(&City()).NextHintId(), L"");
    // The fixture city earns nothing and spends nothing: no negative profit, flag or not.
    EXPECT_EQ(AutoHintGeneratorNegativeProfit(&City(), false).NextHintId(), L"");
    // The boolean changes nothing here because the profit is not negative.
    EXPECT_EQ(AutoHintGeneratorNegativeProfit(&City(), true).NextHintId(), L"");
}

} // namespace
} // namespace Tidewell
