// Tidewell::TutorArrowsScreen: the arrow samples, making and swinging arrows, and drawing the control arrows.
#include "game/screens/tutorial/TutorArrowsScreen.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/render/Renderer.h"
#include "game/cityview/CityScreen.h"
#include "screens/tobjects/PositionExpression.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// Any value outside the eight cases falls back to the East name, the same direction that
// SwingOffset falls back to, so an unknown direction gets an East picture with an East swing.
const wchar_t* PlainSampleName(ArrowDirection direction) {
    switch (direction) {
    case ArrowDirection::North:
        return L"North";
    case ArrowDirection::NorthEast:
        return L"NorthEast";
    case ArrowDirection::East:
        return L"East";
    case ArrowDirection::SouthEast:
        return L"SouthEast";
    case ArrowDirection::South:
        return L"South";
    case ArrowDirection::SouthWest:
        return L"SouthWest";
    case ArrowDirection::West:
        return L"West";
    case ArrowDirection::NorthWest:
        return L"NorthWest";
    }
    return L"East";
}

// Click samples carry the plain name with a "Click" prefix. For example, Click with North looks up
// "ClickNorth" and Plain with North looks up "North".
std::wstring SampleName(ArrowKey key) {
    const std::wstring plain = PlainSampleName(key.direction);
    return key.kind == ArrowKind::Click ? L"Click" + plain : plain;
}

// Away from where the arrow points (y grows downwards), so that it swings back onto its mark.
vux::Vec2F SwingOffset(ArrowDirection direction, float shift) {
    // Straight directions move the full shift along one axis. Diagonals use d on both axes, so the
    // swing runs along the diagonal. With the default shift of 5, East gives {-5, 0} and North
    // gives {0, 5}.
    const float s = shift;
    const auto d = static_cast<float>(shift * std::sin(0.785398163375));
    switch (direction) {
    case ArrowDirection::North:
        return {0.0f, s};
    case ArrowDirection::NorthEast:
        return {-d, d};
    case ArrowDirection::East:
        return {-s, 0.0f};
    case ArrowDirection::SouthEast:
        return {-d, -d};
    case ArrowDirection::South:
        return {0.0f, -s};
    case ArrowDirection::SouthWest:
        return {d, -d};
    case ArrowDirection::West:
        return {s, 0.0f};
    case ArrowDirection::NorthWest:
        return {d, d};
    }
    return {-s, 0.0f};
}

// The clone is held while it is cast and wrapped. The result is null when the cloned object is not
// a TImage.
vux::RefCounterPtr<vux::TImage> CloneImage(vux::TImage& sample) {
    const vux::RefCounterPtr<vux::TObject> clone(sample.Clone());
    return vux::RefCounterPtr<vux::TImage>(dynamic_cast<vux::TImage*>(clone.Get()));
}

// Writes through a reference into the sprite's own placement, so the image itself moves and no
// copy is made.
void Place(vux::TImage& image, std::int32_t horizontalAnchor, std::int32_t verticalAnchor, vux::Vec2F position) {
    vux::GraphicPlacement& placement = image.GetSprite()->GetPlacement();
    placement.HorizontalAnchor = horizontalAnchor;
    placement.VerticalAnchor = verticalAnchor;
    placement.Position = position;
}

} // namespace

TutorArrowsScreen::TutorArrowsScreen(CityScreen* cityScreen, vux::LoadProgress progress)
    : vux::TScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindScreen), cityScreen->GetContext(), progress),
      m_cityScreen(cityScreen) {
    // Each key that is missing from the layout's properties keeps its default from the header.
    const vux::RefCounterPtr<vux::SettingsNode> properties = GetProperties();
    m_animationShift = vux::ReadSettingValue<float>(*properties, L"AnimationShift", kDefaultAnimationShift);
    m_animationSpeed = vux::ReadSettingValue<float>(*properties, L"AnimationSpeed", kDefaultAnimationSpeed);

    // Every image in m_samples is looked up in this list. It is loaded before the loop, and each
    // lookup fails unless the name is present.
    m_sampleList = vux::TObjectList::LoadFromResource(SamplesPath, this, progress);
    // Fills one entry per kind and direction pair, which is what CreateArrow's at() expects to
    // find.
    for (const ArrowKind kind : {ArrowKind::Plain, ArrowKind::Click}) {
        for (const ArrowDirection direction : kArrowDirections) {
            const ArrowKey key{kind, direction};
            m_samples[key] = vux::RequireTObject<vux::TImage>(*m_sampleList, SampleName(key));
        }
    }
    m_mouseImage = vux::RequireTObject<vux::TImage>(*m_sampleList, L"Mouse");
}

TutorArrowsScreen::~TutorArrowsScreen() { ReleaseMapDrawers(); }

void TutorArrowsScreen::ReleaseMapDrawers() {
    // The map drawer is fetched from the city screen on each call, so removal happens on whichever
    // map drawer the city holds now.
    CityCore::MapDrawer& mapDrawer = m_cityScreen->GetCityDrawer().GetMapDrawer();
    for (const vux::RefCounterPtr<MapArrowDrawer>& drawer : m_mapDrawers) {
        mapDrawer.RemoveItemDrawer(drawer.Get());
        // A map drawer that the city has since replaced may still hold it.
        drawer->ReleaseArrow();
    }
    // Clearing after the releases means a second call, such as the destructor after
    // ClearMapArrows, finds nothing left to release.
    m_mapDrawers.clear();
}

TutorArrow TutorArrowsScreen::CreateArrow(std::int32_t horizontalAnchor, std::int32_t verticalAnchor,
                                          vux::Vec2F position, ArrowKey key) const {
    // at() throws when the key is missing rather than inserting an empty sample.
    vux::TImage& sample = *m_samples.at(key);
    TutorArrow arrow;
    // Each arrow gets its own clone, so arrows made from the same sample move independently.
    arrow.arrow = CloneImage(sample);
    Place(*arrow.arrow, horizontalAnchor, verticalAnchor, position);
    // Only click arrows get a mouse picture. It shares the arrow's anchors and position, then
    // takes the sample's "MouseOffset" as its translation, read as an empty string when absent.
    if (key.kind == ArrowKind::Click) {
        arrow.mouse = CloneImage(*m_mouseImage);
        Place(*arrow.mouse, horizontalAnchor, verticalAnchor, position);
        vux::ParsePositionPair(
            vux::ReadSettingValue<std::wstring>(*sample.GetLayoutNode(), L"MouseOffset", std::wstring()),
            arrow.mouse->GetSprite()->GetPlacement().Translation);
    }
    return arrow;
}

vux::RefCounterPtr<vux::AnimateTraveling> TutorArrowsScreen::CreateArrowAnimator(const TutorArrow& arrow,
                                                                                 ArrowDirection direction) const {
    // The travel starts from the arrow's placed position and cycles both ways toward the single
    // offset point, at the screen's configured speed.
    return vux::RefCounterPtr<vux::AnimateTraveling>(
        new vux::AnimateTraveling(arrow.arrow->GetSprite()->GetPlacement().Position, vux::TravelTwoWayCycle,
                                  m_animationSpeed, {SwingOffset(direction, m_animationShift)}));
}

void TutorArrowsScreen::AddControlArrow(std::int32_t horizontalAnchor, std::int32_t verticalAnchor, ArrowKind kind,
                                        ArrowDirection direction, vux::Vec2F position) {
    TutorArrow arrow = CreateArrow(horizontalAnchor, verticalAnchor, position, ArrowKey{kind, direction});
    // The animator and arrow vectors are pushed in pairs so that index i of each refers to the
    // same arrow, which Swing relies on.
    m_controlAnimators.push_back(CreateArrowAnimator(arrow, direction));
    m_controlArrows.push_back(std::move(arrow));
}

void TutorArrowsScreen::AddMapArrow(ArrowKind kind, ArrowDirection direction, vux::Vec2F worldPosition) {
    // With no anchors, the position is taken as is, as a world point of the map.
    TutorArrow arrow = CreateArrow(vux::AnchorNone, vux::AnchorNone, worldPosition, ArrowKey{kind, direction});
    m_mapAnimators.push_back(CreateArrowAnimator(arrow, direction));
    // The copy kept here shares its image pointers with the local arrow, so the animator swings
    // the same sprite that is handed to the drawer.
    m_mapArrows.push_back(arrow);
    PlayCityDrawer& cityDrawer = m_cityScreen->GetCityDrawer();
    const vux::RefCounterPtr<MapArrowDrawer> drawer(new MapArrowDrawer(&cityDrawer.GetDrawingContext(), arrow));
    cityDrawer.GetMapDrawer().AddItemDrawer(drawer.Get());
    // The drawer is kept so that ReleaseMapDrawers can take it off the map and make it drop the
    // arrow later.
    m_mapDrawers.push_back(drawer);
}

void TutorArrowsScreen::ClearControlArrows() {
    // Both vectors are cleared together so that the index pairing holds for the next additions.
    m_controlArrows.clear();
    m_controlAnimators.clear();
}

void TutorArrowsScreen::ClearMapArrows() {
    // The layer is cleared first, then each kept drawer is removed and released.
    m_cityScreen->GetCityDrawer().GetMapDrawer().ClearOverlayLayer();
    // Drawers left in a map drawer that the city has since replaced must not keep the pictures either.
    ReleaseMapDrawers();
    m_mapArrows.clear();
    m_mapAnimators.clear();
}

void TutorArrowsScreen::Reload(vux::LoadProgress progress) {
    // The temporary pointer holds the new screen until Replace has taken it. The new screen starts
    // with empty arrow lists.
    Replace(vux::RefCounterPtr<TutorArrowsScreen>(new TutorArrowsScreen(m_cityScreen.Get(), progress)).Get());
}

void TutorArrowsScreen::Swing(const Animators& animators, const std::vector<TutorArrow>& arrows, float elapsed) {
    // The loop stops at the shorter of the two vectors, so a mismatch in length cannot index past
    // either one.
    for (std::size_t i = 0; i < animators.size() && i < arrows.size(); ++i)
        animators[i]->Update(*arrows[i].arrow->GetSprite(), elapsed);
}

void TutorArrowsScreen::Update() {
    // The base update runs first, and the arrows then move by the frame's delta.
    vux::TScreen::Update();
    const float elapsed = GetClock().Delta;
    Swing(m_controlAnimators, m_controlArrows, elapsed);
    Swing(m_mapAnimators, m_mapArrows, elapsed);
}

void TutorArrowsScreen::Draw() {
    vux::Screen::Draw();
    DrawContent(true, false);
    vux::Renderer& renderer = *GetContext().GetRenderer();
    // SetWorldProjection returns the projection it replaces. That projection is restored right
    // after the control arrows are drawn, so the remaining content draws as before.
    const vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    for (const TutorArrow& arrow : m_controlArrows) arrow.Draw();
    renderer.SetWorldProjection(previous.Get());
    DrawContent(false, true);
}

// Arrows share the head-up display's projection through the city screen rather than using one of
// their own.
vux::WorldProjection* TutorArrowsScreen::GetWorldProjection() { return m_cityScreen->GetInterfaceProjection(); }

} // namespace Tidewell
