#pragma once
// A running game on the model's small data, with the city view's layouts, pictures, texts and a screen manager.

#include <string>

#include "core/RefCounter.h"
#include "display/image/WorldProjection.h"
#include "game/cityview/PlayCityContext.h"
#include "game/cityview/PlayCityDrawer.h"
#include "model/play/PlayCity.h"
#include "screens/core/ScreenManager.h"
#include "screens/testing/LayoutFixture.h"

namespace Tidewell::test {

// A probe screen with its own world projection over the running game's map, as the city screen has.
class CityScreenProbe : public vux::test::ProbeScreen {
public:
    CityScreenProbe(vux::GameContext& context, const vux::RectF& worldRect);
    vux::WorldProjection* GetWorldProjection() override { return m_projection.Get(); }

private:
    vux::RefCounterPtr<vux::WorldProjection> m_projection;
};

// The model's fixture data (levels 1, 2 and 11 from 1920; cottage of the first
// decade with a four-frame construction strip of four colours, paintable,
// with a three-frame fancy animation; villa and kiosk of the second), the
// tutor panel and balloon ("LifeTime" 3), the city's object lists (money
// texts and the city's sounds among them; every template the building part drawers and task overlays require),
// four automatic hints and year marks for 1920 and 1922.
// The tutorial is over unless a test starts it again.
class CityViewTest : public vux::test::LayoutFixture {
protected:
    CityViewTest();
    ~CityViewTest() override;

    // The running game, made on first use.
    CityCore::PlayCity& City();
    vux::ScreenManager& Manager() { return *m_manager; }
    // The city screen stand-in over the running game's map (800 × 600 window), made on first use.
    CityScreenProbe& CityScreen();
    // Shows the world rectangle in the whole window.
    void ShowWorld(const vux::RectF& world);
    // The drawers' context and the city drawer on the city screen stand-in, made on first use.
    PlayCityContext& DrawersContext();
    PlayCityDrawer& CityDrawer();
    // Whether the screen is in the popup layer.
    bool IsPopup(vux::Screen* screen) const;
    // Replace the project layouts' city or tutor part (elements of <Screens>).
    void WriteCityLayout(const std::string& cityXml);
    void WriteTutorLayout(const std::string& tutorXml);

public:
    // The fixture's tutor part: the tutor panel and its balloon, then `extraScreens` (further children of
    // <Tutor><Screens>).
    static std::string TutorScreensXml(const std::string& extraScreens = "");
    // The heroine's layout that every city layout gets unless it has its own "<ActorGirl>": each clip four frames of
    // "gfx/girl" at 20 frames a second (0.2 s a pass); "PaintLoop1" makes the effects "Dust" (following her) and
    // "Spray" (at the building), "PaintLoop2" "Dust"; the sounds "WalkAround", "Whirl" and "Paint_House"; stand
    // time 2 s, move time 1 s.
    static std::string HeroineXml();
    // The fixture's city part (its <City> element); among its city sounds are the environment sounds, with stop
    // events.
    static std::string CityXml();

protected:
    // Further layouts: children of <Interface>, of <Screens> and of the project's <Popups>.
    void WriteInterfaceLayout(const std::string& interfaceXml);
    void WriteScreensLayout(const std::string& screensXml);
    void WritePopupsLayout(const std::string& popupsXml);
    // A patterned picture at a resource locator ("gfx/btn" → data/Resources/gfx/btn.png).
    void WritePicture(const std::string& locator, int width, int height);

    // The colours of the cottage's construction strip, left to right.
    static constexpr std::uint8_t kStripColors[4][4] = {
        {200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {90, 120, 30, 200}};

private:
    void WriteProject();

    std::string m_tutorXml;
    std::string m_cityXml;
    std::string m_interfaceXml;
    std::string m_screensXml;
    std::string m_popupsXml;
    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<CityCore::PlayCity> m_city;
    vux::RefCounterPtr<CityScreenProbe> m_cityScreen;
    vux::RefCounterPtr<PlayCityContext> m_drawersContext;
    vux::RefCounterPtr<PlayCityDrawer> m_cityDrawer;
};

} // namespace Tidewell::test
