#pragma once
// Tidewell::CityScreen: the city map on screen: its frame, the map drag, placing buildings, the environment sound and
// the automatic hints.

#include <string>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/render/SnapShot.h"
#include "game/cityview/AutoHintGenerator.h"
#include "game/cityview/BuildMarker.h"
#include "game/cityview/GroundScroller.h"
#include "game/cityview/PlayCityContext.h"
#include "game/cityview/PlayCityDrawer.h"
#include "game/cityview/TodoTaskPresenter.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityModelEventSink.h"
#include "model/level/BuildLicense.h"
#include "model/level/Disaster.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "screens/core/Screen.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/FadingEffect.h"
#include "screens/tobjects/SoundOccasion.h"

namespace vux {
class ScreenManager;
}

namespace Tidewell {

class CityScreen : public vux::Screen,
                   public CityCore::GroundScrollerEventSink,
                   public CityCore::PlayCityEventSink,
                   public CityCore::BankAccountEventSink,
                   public CityCore::CityClockEventSink,
                   public CityCore::BuildLicenseEvenSink,
                   public BuildMarkerEventSink,
                   public CityCore::LevelEventSink,
                   public CityCore::CityModelEventSink,
                   public CityCore::DisasterEventSink {
public:
    static constexpr const wchar_t* kDragArrowsPath = L"project/Screens/City/MapDrag";
    // A press that moves further than this on either axis drags the map.
    static constexpr int kDragThreshold = 2;
    // The environment sound is chosen again once the view moved this far (cells).
    static constexpr float kEnvironmentRecheckDistance = 50.0f;
    // Refused placements before the building hint is forced.
    static constexpr int kFailuresBeforeHint = 3;

    // On the parent's game context; hints open through `screenManager`.
    CityScreen(CityCore::PlayCity* playCity, vux::Screen* parentScreen, vux::ScreenManager* screenManager,
               vux::LoadProgress progress);
    ~CityScreen() override;

    void StartBuildMarker(const CityCore::BuildingInfo& type);
    void EndBuildMarker(bool playCancelSound);
    bool IsPlacing() const { return static_cast<bool>(m_buildMarker); }
    BuildMarker* GetBuildMarker() const { return m_buildMarker.Get(); }

    // Set by the game screen; null while there is no to-do list.
    void SetTodoScreen(TodoTaskPresenter* todoScreen) { m_todoScreen = todoScreen; }
    // Set by the tutorial's lessons for every marker to come; not held.
    void SetAdditionalChecker(BuildMarkerAdditionalChecker* checker) { m_additionalChecker = checker; }
    BuildMarkerAdditionalChecker* GetAdditionalChecker() const { return m_additionalChecker; }
    // A generator waiting to show its hint replaces the one before it.
    void SetAutoHintGenerator(AutoHintGenerator* generator) { m_autoHintGenerator = generator; }
    AutoHintGenerator* GetAutoHintGenerator() const { return m_autoHintGenerator.Get(); }

    vux::WorldProjection* GetWorldProjection() override { return m_scroller->GetProjection(); }
    // The projection of the head-up display over this city: the game world's, unless the layout
    // "Screens/Interface/Properties/KeepAspectRatio" names a scale mode of its own (then over the same view).
    vux::WorldProjection* GetInterfaceProjection() const { return m_interfaceProjection.Get(); }
    // The whole map: the city's objects stand at map positions, whatever part of it is in view.
    void GetRect(vux::RectF& rect) override;
    void Reload(vux::LoadProgress progress) override;
    void Update() override;
    void Draw() override;

    void KeyDown(vux::KeyboardInput& input, int code) override;
    void ButtonDown(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;
    void ButtonUp(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;
    void Move(vux::MouseInput& input, const vux::MouseOverInfo& info) override;
    void Enter(vux::MouseInput& input, const vux::MouseOverInfo& info) override;
    void Leave(vux::MouseInput& input) override;

    void Scrolled(CityCore::GroundScroller* scroller) override;
    void StateChanged(CityCore::PlayCity* city, int flags) override;
    void BalanceChanged(CityCore::BankAccount* account, CityCore::BalanceChange change) override;
    void ProfitDayPassed(CityCore::CityClock* clock) override;
    void LicenseSpent(CityCore::BuildLicense* license) override;
    void TodoDoneChanged(CityCore::Level* level, const vux::RefCounterPtr<CityCore::TodoTask>& task,
                         CityCore::TodoVerifierEventSink::Reason undoneHint) override;
    void TotalsChanged(CityCore::CityModel* model, const CityCore::CityInfo& previous) override;
    void ClickStateChanged(CityCore::CityModel* model, CityCore::Building* building, int flags) override;
    void HurricaneRemoved(CityCore::Disaster* disaster, CityCore::Hurricane* hurricane) override;
    void AffectedTasksChanged(BuildMarker* marker, const CityCore::Level::TaskList& tasks) override;

    PlayCityContext& GetCityContext() const { return *m_context; }
    PlayCityDrawer& GetCityDrawer() const { return *m_cityDrawer; }
    CityCore::GroundScroller& GetScroller() const { return *m_scroller; }
    CityCore::PlayCity& GetPlayCity() const { return m_context->GetPlayCity(); }
    const std::wstring& GetEnvironmentSound() const { return m_environmentSound; }
    const vux::FadingEffectList& GetFadingEffects() const { return m_fadingEffects; }
    int GetFailedPlacements() const { return m_failedPlacements; }
    bool IsDragging() const { return m_dragging; }
    // The arrows shown over the map while it is dragged; null without their layout.
    vux::TScreen* GetDragArrowsScreen() const { return m_dragArrowsScreen.Get(); }
    // The whole map for snapshots: every drawer, without culling.
    vux::SnapShotObject& GetSnapShotObject() { return m_snapShot; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    class SnapShot : public vux::SnapShotObject {
    public:
        explicit SnapShot(CityScreen& screen) : m_screen(screen) {}
        vux::WorldProjection& GetWorldProjection() override { return *m_screen.GetWorldProjection(); }
        void Draw() override;

    private:
        CityScreen& m_screen;
    };

    void ChooseEnvironmentSound();
    void UpdateEnvironmentSound();
    void PollAutoHint();
    void SelectScrollCursor(const CityCore::ScrollDirection& direction);
    bool IsMouseTakenAbove() const;
    void ScrollToViewCenterCell();
    vux::Vec2F WindowToWorld(const vux::MousePoint& point);
    void EndDrag();
    void PlaceBuilding();
    void DecadeBuildingClick(const vux::MousePoint& point);
    void AddMoneyText(const wchar_t* templateName, std::int64_t amount, const CityCore::FloatPair& position);
    void PlaySound(const wchar_t* name);

    // Not held: the parent holds this screen.
    vux::Screen* m_parentScreen;
    vux::ScreenManager* m_screenManager;
    vux::RefCounterPtr<PlayCityContext> m_context;
    TodoTaskPresenter* m_todoScreen = nullptr;
    vux::RefCounterPtr<CityCore::GroundScroller> m_scroller;
    vux::RefCounterPtr<vux::WorldProjection> m_interfaceProjection;
    vux::RefCounterPtr<PlayCityDrawer> m_cityDrawer;
    vux::RefCounterPtr<BuildMarker> m_buildMarker;
    int m_failedPlacements = 0;
    vux::FadingEffectList m_fadingEffects;
    std::wstring m_environmentSound;
    // The environment's occasion lasts until another environment is chosen.
    vux::SoundOccasion m_environmentOccasion;
    int m_environmentCheckWidth = 0;
    int m_environmentCheckHeight = 0;
    vux::RectF m_environmentCheckRect;
    bool m_environmentChecked = false;
    vux::RefCounterPtr<AutoHintGenerator> m_autoHintGenerator;
    // The heroine's queue stood behind an unpaid service at the last frame.
    bool m_queueBlocked = false;
    vux::MousePoint m_pressPosition;
    vux::Vec2F m_dragStartCenter;
    bool m_dragCandidate = false;
    bool m_dragging = false;
    vux::ScreenRefCounterPtr<vux::TScreen> m_dragArrowsScreen;
    BuildMarkerAdditionalChecker* m_additionalChecker = nullptr;
    SnapShot m_snapShot{*this};
};

} // namespace Tidewell
