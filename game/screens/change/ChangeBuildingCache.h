#pragma once
// Tidewell::ChangeBuildingCache: the change-building popup's pictures of building types, per colour and grey.

#include <map>
#include <string>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "display/render/Texture.h"
#include "model/content/BuildingInfo.h"
#include "model/play/PlayCity.h"

namespace vux {
class TScreen;
} // namespace vux

namespace Tidewell {

// Textures are made for every type of the current decade (and the types they upgrade to) while the game loads
// and again at each new decade or loaded game, so that opening the popup never loads a picture. Entries are
// only ever added.
class ChangeBuildingCache : public CityCore::PlayCityEventSink {
public:
    static constexpr const wchar_t* kPicturePath = L"gfx/project/game/popup_selected/buildings/";

    // `owner` (the popup, not held) supplies the graphic cache and the renderer; listens to the running game.
    ChangeBuildingCache(vux::TScreen& owner, CityCore::PlayCity* playCity, vux::LoadProgress progress);
    ~ChangeBuildingCache() override;
    ChangeBuildingCache(const ChangeBuildingCache&) = delete;
    ChangeBuildingCache& operator=(const ChangeBuildingCache&) = delete;

    // The picture of a type in a colour: a paintable type carries the colour's name ("blue" for none), any other
    // type none.
    static std::wstring MakePath(const CityCore::BuildingInfo& type, int colour);

    // The stored texture; one that is missing is logged and made now, without being stored.
    vux::RefCounterPtr<vux::Texture> Get(const vux::RefCounterPtr<CityCore::BuildingInfo>& type, int colour, bool grey);
    // Adds the types of the running game's decade that have no textures yet.
    void Fill(vux::LoadProgress progress);
    // Whether the type's textures are stored.
    bool IsFilled(const CityCore::BuildingInfo& type) const;
    vux::TScreen& GetOwner() const { return *m_owner; }
    CityCore::PlayCity& GetPlayCity() const { return *m_playCity; }

    // A new decade or a loaded game adds the types of its decade.
    void StateChanged(CityCore::PlayCity* city, int flags) override;

private:
    struct Entry {
        vux::RefCounterPtr<CityCore::BuildingInfo> type;
        vux::RefCounterPtr<vux::Texture> grey;
        std::map<int, vux::RefCounterPtr<vux::Texture>> colours;
    };

    Entry& GetEntry(const vux::RefCounterPtr<CityCore::BuildingInfo>& type);
    void FillType(const vux::RefCounterPtr<CityCore::BuildingInfo>& type);
    vux::RefCounterPtr<vux::Texture> MakeTexture(const CityCore::BuildingInfo& type, int colour, bool grey);

    vux::TScreen* m_owner;
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    std::map<const CityCore::BuildingInfo*, Entry> m_entries;
};

} // namespace Tidewell
