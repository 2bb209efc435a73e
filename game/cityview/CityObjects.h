#pragma once
// Tidewell::CityObjects: the city view's layout objects, sounds, year marks, hint panel and per-type building pictures.

#include <map>
#include <string>

#include "core/Color.h"
#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "core/SettingsNode.h"
#include "game/cityview/TutorScreen.h"
#include "model/content/BuildingInfo.h"
#include "model/play/PlayCity.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TObjectList.h"

namespace vux {
class Screen;
class Sprite;
class Texture;
class TImage;
} // namespace vux

namespace Tidewell {

// Shows the few automatic hints that a player needs also while a tutorial lesson runs (the tutorial's guard does,
// in its own panel); the others wait for the tutorial's end.
class LessonHintPresenter {
public:
    virtual void ShowLessonHint(const vux::MessageDescription& message) = 0;

protected:
    ~LessonHintPresenter() = default;
};

class CityObjects : public virtual vux::RefCounter, public CityCore::PlayCityEventSink {
public:
    static constexpr const wchar_t* kSettingsPath = L"project/Screens/City";
    static constexpr const wchar_t* kMarkerPath = L"project/Screens/City/BuildMarker/TImage";
    static constexpr const wchar_t* kOverlayPath = L"project/Screens/City/OverlayObjects";
    static constexpr const wchar_t* kAutohintPath = L"project/Screens/Interface/Autohints";
    static constexpr const wchar_t* kSoundPath = L"project/Screens/City/Sounds";
    static constexpr const wchar_t* kYearMarkPath = L"project/Screens/Interface/YearMarks/TImage/Year";

    // The pictures of one building type.
    struct BuildingTextures {
        vux::RefCounterPtr<vux::Texture> buildTexture;
        vux::RefCounterPtr<vux::Texture> fancyTexture;
        vux::RefCounterPtr<vux::Texture> luminanceTexture;
        std::map<int, vux::RefCounterPtr<vux::Texture>> colorTextures;
    };

    // `screen` (the city screen, not held) owns the objects; the hint panel opens through `screenManager`.
    CityObjects(vux::Screen* screen, vux::ScreenManager* screenManager, CityCore::PlayCity* playCity,
                vux::LoadProgress progress);
    ~CityObjects() override;
    CityObjects(const CityObjects&) = delete;
    CityObjects& operator=(const CityObjects&) = delete;

    // A new sprite on the type's picture, anchored by the type's anchor.
    void GetBuildingSprite(const CityCore::BuildingInfo& type, vux::RefCounterPtr<vux::Sprite>& out);
    bool GetFancySprite(const CityCore::BuildingInfo& type, vux::RefCounterPtr<vux::Sprite>& out);
    void GetLuminanceSprite(const CityCore::BuildingInfo& type, vux::RefCounterPtr<vux::Sprite>& out);
    bool GetColoredSprite(const CityCore::BuildingInfo& type, int color, vux::RefCounterPtr<vux::Sprite>& out);
    // A copy of the year's mark; false when the year has none.
    bool GetYearMark(int year, vux::RefCounterPtr<vux::TImage>& out) const;
    // The type's pictures, made on first use.
    const BuildingTextures& GetBuildingTextures(const CityCore::BuildingInfo& type);
    bool HasBuildingTextures(const CityCore::BuildingInfo& type) const;

    // True without showing anything while the tutorial runs; false only when
    // the hint panel is busy and `force` is not set.
    bool ShowHintText(const vux::MessageDescription& message, bool force, TutorBalloonCloseHandler* listener);
    // While the tutorial runs, only the hints that answer the player's own trouble come through, to the lesson
    // hint presenter; every other one is answered true and dropped.
    bool ShowAutoHint(const std::wstring& id, bool force);
    // The automatic hints that also come during the tutorial: failed placements, falling attractivity.
    static bool IsLessonHint(const std::wstring& id);
    // Null takes the presenter away; the caller keeps it alive while it is set.
    void SetLessonHintPresenter(LessonHintPresenter* presenter) { m_lessonHintPresenter = presenter; }
    LessonHintPresenter* GetLessonHintPresenter() const { return m_lessonHintPresenter; }

    // A new decade, or a loaded game, fills the cache for its decade.
    void StateChanged(CityCore::PlayCity* city, int flags) override;

    vux::SettingsNode& GetSettings() const { return *m_settings; }
    vux::TObjectList& GetMarkerObjects() const { return *m_markerObjects; }
    vux::TObjectList& GetOverlayObjects() const { return *m_overlayObjects; }
    vux::TObjectList& GetAutohintObjects() const { return *m_autohintObjects; }
    vux::TObjectList& GetSoundObjects() const { return *m_soundObjects; }
    TutorScreen& GetHintPanel() const { return *m_hintPanel; }
    const vux::Color& GetFocusedBuildingAddColor() const { return m_focusedBuildingAddColor; }
    const std::map<int, vux::RefCounterPtr<vux::TImage>>& GetYearMarks() const { return m_yearMarks; }

private:
    void LoadYearMarks(vux::LoadProgress progress);
    void FillBuildingCache(vux::LoadProgress progress);
    BuildingTextures MakeBuildingTextures(const CityCore::BuildingInfo& type);
    // A new sprite on the texture, anchored by the type's anchor.
    void MakeSprite(const CityCore::BuildingInfo& type, const vux::RefCounterPtr<vux::Texture>& texture,
                    vux::RefCounterPtr<vux::Sprite>& out) const;
    bool IsTutorialRunning() const;

    vux::Screen* m_screen;
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    vux::RefCounterPtr<vux::SettingsNode> m_settings;
    vux::RefCounterPtr<vux::TObjectList> m_markerObjects;
    vux::RefCounterPtr<vux::TObjectList> m_overlayObjects;
    vux::RefCounterPtr<vux::TObjectList> m_autohintObjects;
    vux::RefCounterPtr<vux::TObjectList> m_soundObjects;
    vux::ScreenRefCounterPtr<TutorScreen> m_hintPanel;
    std::map<int, vux::RefCounterPtr<vux::TImage>> m_yearMarks;
    std::map<const CityCore::BuildingInfo*, BuildingTextures> m_buildingCache;
    vux::Color m_focusedBuildingAddColor{0, 0, 0, 255};
    LessonHintPresenter* m_lessonHintPresenter = nullptr;
};

} // namespace Tidewell
