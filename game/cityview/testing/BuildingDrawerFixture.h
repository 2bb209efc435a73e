#pragma once
// A running game whose buildings are drawn by a building drawer controller on a map drawer of its own, with every
// overlay template, city sound and particle effect the building drawers use.

#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "game/cityview/BuildingDrawer.h"
#include "game/cityview/BuildingDrawerController.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "game/cityview/MapDrawer.h"
#include "game/cityview/testing/CityViewFixture.h"

namespace Tidewell::test {

// The effect file of the fixture's emitters: "Pulse" emits 10 particles a second of 0.5 s, "Sparks" 20 a second of
// 0.3 s, both for ever; "Lasting" shows one burst of particles that live 1000 s.
inline constexpr const char* kOverlayEffectPath = "project/Effects/city.pyro";

class BuildingDrawerTest : public CityViewTest {
protected:
    // Overlay pictures: the stars 12 × 12, the overdue bar 40 × 6, the timed progress two 10 × 6 frames.
    static constexpr int kBarWidth = 40;

    BuildingDrawerTest();
    ~BuildingDrawerTest() override;

    // The completion panel of the layout ("" for none); set before Start.
    void SetCompletePanel(const std::string& panelXml);
    // Drops one overlay template from the layout; set before Start.
    void DropTemplate(const std::string& name);
    // Further city sounds (elements of the sounds' <TTavoSound>) beside the fixture's; set before Start.
    void AddSounds(const std::string& soundsXml);

    // The city screen active, the drawers' context, the map drawer and the controller over the running game.
    void Start();
    CityCore::MapDrawer& Map() { return *m_mapDrawer; }
    BuildingDrawerController& Controller() { return *m_controller; }
    void StopController() { m_controller = nullptr; }

    // A new building of the type at the cell, added to the city model.
    vux::RefCounterPtr<CityCore::Building> Add(const wchar_t* type, CityCore::IntPair cell);
    BuildingDrawer* DrawerOf(CityCore::Building& building) const;
    // The overlays of the building in the map drawer, in draw order.
    std::vector<BuildingExtraDrawer*> Overlays(CityCore::Building& building) const;
    template <class T>
    T* Overlay(CityCore::Building& building) const {
        for (BuildingExtraDrawer* overlay : Overlays(building))
            if (auto* typed = dynamic_cast<T*>(overlay)) return typed;
        return nullptr;
    }
    // Drawers of every layer.
    std::size_t DrawerCount() const;

    // One map-drawer update with the city screen's clock showing `dt`.
    void Frame(float dt = 1.0f / 60.0f);

    // The names of the audio events sent since the last call.
    static std::vector<std::string> SoundEvents();

private:
    void WriteLayout();

    std::string m_completePanel;
    std::vector<std::string> m_dropped;
    std::string m_extraSounds;
    vux::RefCounterPtr<CityCore::MapDrawingContext> m_drawingContext;
    vux::RefCounterPtr<CityCore::MapDrawer> m_mapDrawer;
    vux::RefCounterPtr<BuildingDrawerController> m_controller;
};

// A planned-task mark stand-in: an overlay of kind PlannedTask that never ends.
class TestPlannedTaskOverlay : public BuildingExtraDrawer {
public:
    using BuildingExtraDrawer::BuildingExtraDrawer;
    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::BuildingOverlays; }
    BuildingExtraKind GetKind() override { return BuildingExtraKind::PlannedTask; }
    void Update(bool& /*finished*/) override {}
    void Draw(bool /*plain*/) override {}
};

} // namespace Tidewell::test
