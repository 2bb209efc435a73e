#pragma once
// Tidewell::ChangePanel: the base of the change-building popup's panels: one layout panel showing one building.

#include <string>

#include "core/RefCounter.h"
#include "display/graphics/BitmapFont.h"
#include "display/window/MouseOverInfo.h"
#include "model/buildings/Building.h"
#include "model/content/BuildingInfo.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {
class TImage;
class TPanel;
class TScreen;
class TText;
} // namespace vux

namespace Tidewell {

class ChangeBuildingCache;

class ChangePanel : public virtual vux::RefCounter {
public:
    // Disables the panel object; its "Building" picture is required, its "Properties/NormalFont" and
    // "Properties/NotAvailableFont" are optional.
    ChangePanel(ChangeBuildingCache& cache, vux::TPanel& panel);
    ~ChangePanel() override;
    ChangePanel(const ChangePanel&) = delete;
    ChangePanel& operator=(const ChangePanel&) = delete;

    // Whether the panel is shown and the event's window point lies on it.
    virtual bool ContainsPoint(const vux::MouseButtonEvent& event);
    virtual void Fill() = 0;
    virtual void ClearContent() {}
    // The colour the picture shows; -1 without a building.
    virtual int GetColour() const;
    // The type the picture shows (it may be none while the result is true); false without a building.
    virtual bool GetPictureType(vux::RefCounterPtr<CityCore::BuildingInfo>& type) const;
    virtual bool UseGreyPicture() const;

    // Holds and shows the building: figures, picture, and the panel object enabled.
    void SetBuilding(const vux::RefCounterPtr<CityCore::Building>& building);
    void ClearBuilding();
    void ShowPicture();
    // Places this sub-panel's object inside the change panel's, so that it moves and shows with it.
    void AttachTo(ChangePanel& changePanel);
    // The panel object is enabled, together with the panel it is attached to.
    bool IsShown() const;

    vux::TPanel& GetPanel() const { return *m_panel; }
    vux::TImage& GetPicture() const { return *m_picture; }
    const vux::RefCounterPtr<CityCore::Building>& GetBuilding() const { return m_building; }
    const vux::RefCounterPtr<vux::BitmapFont>& GetNormalFont() const { return m_normalFont; }
    const vux::RefCounterPtr<vux::BitmapFont>& GetNotAvailableFont() const { return m_notAvailableFont; }

protected:
    // The named panel among the popup's objects; a missing one raises the not-found error.
    static vux::TPanel& FindPopupPanel(ChangeBuildingCache& cache, const std::wstring& name);
    ChangeBuildingCache& GetCache() const { return *m_cache; }
    vux::TScreen& GetPopup() const { return *m_popup; }
    // A figure in NormalFont, or in NotAvailableFont when `available` is false; without that font the text
    // keeps its own.
    void SetFigure(vux::TText& text, const std::wstring& value, bool available) const;
    static void SetFigure(vux::TText& text, const std::wstring& value);

private:
    ChangeBuildingCache* m_cache;
    vux::TScreen* m_popup;
    vux::RefCounterPtr<vux::TPanel> m_panel;
    vux::RefCounterPtr<CityCore::Building> m_building;
    vux::RefCounterPtr<vux::TImage> m_picture;
    vux::RefCounterPtr<vux::BitmapFont> m_normalFont;
    vux::RefCounterPtr<vux::BitmapFont> m_notAvailableFont;
};

} // namespace Tidewell
