// The landmark's order button and the marks of its ordered part.
#include "game/cityview/landmarks/DecadeBuildingDrawer.h"

#include "display/graphics/SpriteAnimation.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "game/cityview/CityObjects.h"
#include "model/city/BuildingOffice.h"
#include "model/level/DecadeBuildingTodoVerifier.h"
#include "model/level/Level.h"
#include "model/work/DecadeBuildingTask.h"

namespace Tidewell {

namespace {

// The decade building's ground tile as cells (right and bottom exclusive).
vux::RectI TileCells(const CityCore::DecadeBuilding& building) {
    const vux::RefCounterPtr<CityCore::GroundTile>& site = building.GetSite();
    // A landmark without a site gives empty bounds.
    if (!site) return vux::RectI(0, 0, 0, 0);
    return vux::RectI(site->X, site->Y, site->X + site->element->Width, site->Y + site->element->Height);
}

} // namespace

DecadeBuildingDrawer::DecadeBuildingDrawer(CityCore::MapDrawingContext* context, PlayCityContext* cityContext)
    : MapItemDrawer(context), m_cityContext(cityContext), m_actor(cityContext->GetPlayCity().GetActor()) {
    // The button is set up before the marks because RefreshMarks reads the m_decadeBuilding that
    // RefreshButton chooses.
    RefreshButton();
    RefreshMarks();
    // City and actor events refresh the button and marks; the destructor removes both sinks.
    m_cityContext->GetPlayCity().AddEventSink(this);
    if (m_actor) m_actor->AddEventSink(this);
}

DecadeBuildingDrawer::~DecadeBuildingDrawer() {
    m_cityContext->GetPlayCity().RemoveEventSink(this);
    if (m_actor) m_actor->RemoveEventSink(this);
    // Only the current button still has this sink; DropButton already removed it from retired
    // buttons.
    if (m_button) m_button->RemoveEventSink(this);
}

void DecadeBuildingDrawer::GetBounds(vux::RectI& bounds) {
    bounds = m_decadeBuilding ? TileCells(*m_decadeBuilding) : vux::RectI(0, 0, 0, 0);
}

void DecadeBuildingDrawer::GetMapHit(MapHit& hit) const {
    if (!m_decadeBuilding) return;
    // Without a chosen landmark, the hit is left as it was.
    hit.kind = MapHitKind::DecadeBuilding;
    hit.decadeBuilding = m_decadeBuilding;
}

CityCore::FloatPair DecadeBuildingDrawer::GetButtonPoint() const {
    // Without a landmark or site, the point is (0, 0).
    if (!m_decadeBuilding || !m_decadeBuilding->GetSite()) return {};
    const CityCore::GroundTile& site = *m_decadeBuilding->GetSite();
    const CityCore::FloatPair offset = m_decadeBuilding->GetButtonPosition();
    // The button sits at the tile's cell plus the landmark's offset in cells. For example, a tile
    // at (10, 4) with offset (1.5, 0.5) projects cell (11.5, 4.5).
    const CityCore::MapPoint point = GetContext()->GetGrid().CellToPoint(static_cast<double>(site.X) + offset.first,
                                                                         static_cast<double>(site.Y) + offset.second);
    return {point.x, point.y};
}

bool DecadeBuildingDrawer::HasDecadeTask() const { return m_actor && m_actor->HasDecadeBuildingTask(); }

void DecadeBuildingDrawer::DropButton() {
    if (!m_button) return;
    m_button->RemoveEventSink(this);
    // The dropped button is kept until the next Update clears m_retired, so a button dropped from
    // inside its own Click or Update is not released while still in use.
    m_retired.push_back(m_button);
    m_button = nullptr;
}

void DecadeBuildingDrawer::RefreshButton() {
    // The landmark and button are cleared first, so every early return leaves neither.
    m_decadeBuilding = nullptr;
    DropButton();
    CityCore::PlayCity& city = m_cityContext->GetPlayCity();
    // In demolish mode no landmark is chosen, so neither button nor marks show.
    if (city.IsDemolishMode()) return;
    const vux::RefCounterPtr<CityCore::Level>& level = city.GetLevel();
    if (level) {
        const CityCore::DecadeBuildingTodoVerifier* verifier = level->FindDecadeBuildingVerifier();
        if (verifier != nullptr && !verifier->IsDone() && city.GetBuildingOffice())
            m_decadeBuilding = city.GetBuildingOffice()->GetDecadeBuilding((level->GetLevelIndex() - 1) / 10 + 1);
    }
    // No button while a decade task is already held; the marks show it instead.
    if (!m_decadeBuilding || HasDecadeTask()) return;
    m_button = CloneRequiredOverlayObject<vux::TButton>(m_cityContext->GetCityObjects().GetOverlayObjects(),
                                                        L"DecadeBuilding");
    PlaceOverlayGraphic(m_button->GetPlacement(), GetButtonPoint());
    m_button->AddEventSink(this);
    // Listeners are told only when a button is created, not when one is dropped.
    FireEvent(&CityCore::MapItemDrawerEventSink::ItemDrawerChanged, this);
}

void DecadeBuildingDrawer::RefreshMarks() {
    // All three marks are cloned again on each refresh, so they restart hidden.
    m_plannedImage = nullptr;
    m_checkMark = nullptr;
    m_disappear = nullptr;
    if (!m_decadeBuilding || m_cityContext->GetPlayCity().IsDemolishMode()) return;
    const vux::TObjectList& templates = m_cityContext->GetCityObjects().GetOverlayObjects();
    const CityCore::FloatPair point = GetButtonPoint();
    // The check mark is required. The planned image and its disappear clip are optional and stay
    // null when their templates are absent.
    m_checkMark = CloneRequiredOverlayObject<vux::TSpriteAni>(templates, L"PlannedCheckMark");
    PlaceOverlayGraphic(m_checkMark->GetSprite()->GetPlacement(), point);
    m_checkMark->SetEnabled(false);
    if (CloneOverlayObject(templates, L"PlannedDecade", m_plannedImage)) {
        PlaceOverlayGraphic(m_plannedImage->GetSprite()->GetPlacement(), point);
        m_plannedImage->SetEnabled(false);
    }
    if (CloneOverlayObject(templates, L"PlannedDecade_Disappear", m_disappear)) {
        PlaceOverlayGraphic(m_disappear->GetSprite()->GetPlacement(), point);
        m_disappear->SetEnabled(false);
    }
    // With a task already held, the check mark and planned image show at once. The disappear clip
    // stays hidden until building starts.
    if (HasDecadeTask()) {
        m_checkMark->SetEnabled(true);
        if (m_plannedImage) m_plannedImage->SetEnabled(true);
    }
}

void DecadeBuildingDrawer::Update(bool& /*finished*/) {
    // Buttons dropped since the last update are released here, once nothing runs inside them.
    m_retired.clear();
    if (m_button) {
        m_button->Update();
        // A grayed button that has faded out shows nothing any more.
        if (m_button && !m_button->GetCore().GetAnimation().IsVisible()) DropButton();
    }
    if (!m_decadeBuilding) return;
    // Once the building has progress, the ordered marks hide. The disappear clip shows until its
    // animation finishes and is then disabled, which also stops its updates.
    if (m_decadeBuilding->GetProgress() > 0.0f) {
        if (m_checkMark) m_checkMark->SetEnabled(false);
        if (m_plannedImage) m_plannedImage->SetEnabled(false);
        if (m_disappear) m_disappear->SetEnabled(!m_disappear->GetAnimation()->IsFinished());
    }
    if (m_checkMark && m_checkMark->IsEnabled()) m_checkMark->Update();
    if (m_plannedImage && m_plannedImage->IsEnabled()) m_plannedImage->Update();
    if (m_disappear && m_disappear->IsEnabled()) m_disappear->Update();
}

void DecadeBuildingDrawer::Draw(bool plain) {
    // The plain pass draws none of these overlays.
    if (plain) return;
    if (m_button) m_button->Draw();
    if (m_plannedImage && m_plannedImage->IsEnabled()) m_plannedImage->Draw();
    if (m_disappear && m_disappear->IsEnabled()) m_disappear->Draw();
    // The check mark is drawn last, above the planned image and the disappear clip.
    if (m_checkMark && m_checkMark->IsEnabled()) m_checkMark->Draw();
}

// Any city state change rebuilds the button and marks, whatever the flags.
void DecadeBuildingDrawer::StateChanged(CityCore::PlayCity* /*city*/, int /*flags*/) {
    RefreshButton();
    RefreshMarks();
}

void DecadeBuildingDrawer::TaskRemoved(CityCore::PlayActor* /*actor*/, vux::RefCounterPtr<CityCore::PlayTask> task) {
    // Only a removed decade-building task matters; other tasks leave the button as it is.
    if (!dynamic_cast<CityCore::DecadeBuildingTask*>(task.Get())) return;
    RefreshButton();
    RefreshMarks();
}

void DecadeBuildingDrawer::Click(vux::TButton* button) {
    // Clicks from a retired button, or with no landmark chosen, are ignored.
    if (button != m_button.Get() || !m_decadeBuilding) return;
    // The running game decides: it orders the part when the player can pay for it.
    if (!m_decadeBuilding->RequestPart()) return;
    DropButton();
    // The marks are enabled directly here; RefreshMarks would enable them only once the actor
    // holds the task.
    if (m_checkMark) m_checkMark->SetEnabled(true);
    if (m_plannedImage) m_plannedImage->SetEnabled(true);
}

} // namespace Tidewell
