// Tidewell::MainMenuScreen: the main menu over the street scene, with the sliding board, neon signs and bulbs.
#include "game/screens/MainMenuScreen.h"

#include <algorithm>
#include <cmath>

#include "core/Conversions.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "display/graphics/Sprite.h"
#include "display/render/Renderer.h"
#include "game/screens/GameVersion.h"
#include "game/screens/mainmenu/MenuNora.h"
#include "game/screens/mainmenu/MenuObjectRow.h"
#include "game/screens/mainmenu/MenuPerspective.h"
#include "game/screens/mainmenu/MenuStreet.h"
#include "game/screens/mainmenu/MenuSun.h"
#include "game/screens/mainmenu/MenuTrees.h"
#include "game/screens/mainmenu/PerspectiveSprite.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TTiledImage.h"

namespace Tidewell {

namespace {

// Nora is placed beside the left-row object with this name. The constructor checks that
// "Animation/LeftObjects" lists it, and PlaceNora looks its sprite up by this name.
constexpr const wchar_t* kNoraAnchorObject = L"InProgress";

// A missing child is passed to RaiseMissingChild rather than returned quietly as an empty pointer.
vux::RefCounterPtr<vux::SettingsNode> RequireChild(const vux::SettingsNode& node, const std::wstring& path) {
    vux::RefCounterPtr<vux::SettingsNode> child;
    if (!node.GetChild(path, true, child)) node.RaiseMissingChild(path);
    return child;
}

// The match is against whole list items exactly as SplitCommaList yields them; a name that only
// contains the wanted one does not count.
bool ListsName(const std::wstring& names, const std::wstring& name) {
    std::vector<std::wstring> items;
    vux::SplitCommaList(names, items);
    return std::find(items.begin(), items.end(), name) != items.end();
}

// The play neon keeps every NeonSignDefaults value except FallbackPairs, which it switches on.
NeonSignDefaults PlayNeonDefaults() {
    NeonSignDefaults defaults;
    defaults.FallbackPairs = true;
    return defaults;
}

// The demolish neon uses its own timing: heat 3, off between 0 and 1.5, on between 3 and 7, at
// level 0.9 with a minimum of 0.5.
NeonSignDefaults DemolishNeonDefaults() {
    NeonSignDefaults defaults;
    defaults.HeatTime = 3.0f;
    defaults.OffTimeMin = 0.0f;
    defaults.OffTimeMax = 1.5f;
    defaults.OnTimeMin = 3.0f;
    defaults.OnTimeMax = 7.0f;
    defaults.OnLevel = 0.9f;
    defaults.OnLevelMin = 0.5f;
    return defaults;
}

} // namespace

// The order of steps matters. The perspective is built from the parameters before the street, rows
// and Nora, which take it. The scene list exists before those parts look their objects up in it.
// The board panel and caption are fetched before LoadSigns and LoadBulbs, which read the panel's
// children and layout node.
MainMenuScreen::MainMenuScreen(vux::ScreenManager& manager, vux::LoadProgress progress)
    : vux::MenuScreen(LayoutPath, manager, std::move(progress)), m_manager(&manager) {
    RefreshVersionText();
    const vux::RefCounterPtr<vux::SettingsNode> layout = vux::LoadSettingsNode(LayoutPath);
    const vux::RefCounterPtr<vux::SettingsNode> parameters = RequireChild(*layout, L"Animation/Parameters");
    m_interfaceSlideTime = vux::ReadSettingValue<float>(*parameters, L"InterfaceSlideTime", 1.0f);
    m_noraStopScale = vux::ReadSettingValue<float>(*parameters, L"NoraStopScale", 1.0f);
    m_noraPositionCoef = vux::ReadSettingValue<float>(*parameters, L"NoraPositionCoef", 1.0f);
    m_perspective = std::make_unique<MenuPerspective>(*this, *parameters);

    const vux::RefCounterPtr<vux::SettingsNode> objects = RequireChild(*layout, L"Animation/Objects");
    // "Animation/Objects" becomes a separate object list, apart from the screen's own
    // GetTObjectList. DrawScene draws its parts under the world projection.
    m_scene = vux::RefCounterPtr<vux::TObjectList>(
        vux::TObjectList::CreateFromNode(this, objects.Get(), vux::LoadProgress()));
    m_background = vux::RequireTObject<vux::TTiledImage>(*m_scene, L"Background");
    m_street = std::make_unique<MenuStreet>(*m_scene, *m_perspective);
    const std::wstring leftNames = layout->GetValue(L"Animation/LeftObjects", L"");
    const std::wstring rightNames = layout->GetValue(L"Animation/RightObjects", L"");
    m_leftRow = std::make_unique<MenuObjectRow>(MenuSide::Left, *m_perspective, leftNames, *m_scene);
    m_rightRow = std::make_unique<MenuObjectRow>(MenuSide::Right, *m_perspective, rightNames, *m_scene);
    m_nora = std::make_unique<MenuNora>(*m_scene, *m_perspective);
    m_sun = std::make_unique<MenuSun>(*m_scene, *parameters);
    m_trees = std::make_unique<MenuTrees>(*m_scene);
    if (!ListsName(leftNames, kNoraAnchorObject)) {
        // Nora is placed beside that object; without it the intro would run for ever behind a menu never shown.
        m_noraUnplaceable = true;
        vux::Log(vux::LogWarning) << L"Main menu: \"Animation/LeftObjects\" of " << LayoutPath << L" names no \""
                                  << kNoraAnchorObject << L"\" object, so Nora cannot be placed; the intro ends.";
    }

    m_menuInterface = vux::RequireTObject<vux::TPanel>(GetTObjectList(), L"MenuInterface");
    m_menuCaption = vux::RequireTObject<vux::TImage>(GetTObjectList(), L"MenuCaption");
    LoadSigns();
    LoadBulbs();
    // Both stay hidden until AnimateInterface, which runs only once the scene has stopped, enables
    // them.
    m_menuInterface->SetEnabled(false);
    m_menuCaption->SetEnabled(false);
}

MainMenuScreen::~MainMenuScreen() = default;

// ---------------------------------------------------------------------------------------------------------------
// Board decorations
// ---------------------------------------------------------------------------------------------------------------

void MainMenuScreen::LoadSigns() {
    const vux::TObjectList& board = m_menuInterface->GetChildList();
    m_playSign = vux::RequireTObject<vux::TImage>(board, L"Play");
    m_demolishSign = vux::RequireTObject<vux::TImage>(board, L"DemolishMode");
    const vux::SettingsNode& node = *m_menuInterface->GetLayoutNode();
    m_playNeon = NeonSign::Load(node, L"Parameters/PlayNeon", PlayNeonDefaults());
    m_demolishNeon = NeonSign::Load(node, L"Parameters/DemolishNeon", DemolishNeonDefaults());
}

void MainMenuScreen::LoadBulbs() {
    const vux::SettingsNode& node = *m_menuInterface->GetLayoutNode();
    vux::RefCounterPtr<vux::SettingsNode> bulbs;
    // Without a "Parameters/Bulbs" node no groups are loaded and UpdateBulbs returns at once. The
    // three timing values below are then never read.
    if (!node.GetChild(L"Parameters/Bulbs", true, bulbs)) return;
    const vux::TObjectList& board = m_menuInterface->GetChildList();
    const vux::RefCounterPtr<vux::SettingsNodeEnumerator> groups = bulbs->GetEnumerator();
    vux::RefCounterPtr<vux::SettingsNode> group;
    while (groups->Next(group)) {
        std::vector<std::wstring> names;
        // Each child's value is a comma list of board image names. Empty names are skipped and
        // groups left empty are dropped, so every kept group has at least one image, which
        // UpdateBulbs relies on when it reads front().front().
        vux::SplitCommaList(group->GetValue(L"", L""), names);
        std::vector<vux::RefCounterPtr<vux::TImage>> images;
        for (const std::wstring& name : names) {
            if (!name.empty()) images.push_back(vux::RequireTObject<vux::TImage>(board, name));
        }
        if (!images.empty()) m_bulbGroups.push_back(std::move(images));
    }
    m_bulbsGroupDelay = vux::ReadSettingValue<float>(node, L"Parameters/BulbsGroupDelay", 1.0f);
    m_bulbsBlinkRate = vux::ReadSettingValue<float>(node, L"Parameters/BulbsBlinkRate", 1.0f);
    m_bulbsBlinkCount = vux::ReadSettingValue<int>(node, L"Parameters/BulbsBlinkCount", 3);
}

// The bulbs run a cycle. First the groups are set one per group delay to the target m_bulbsLight.
// If that pass turned them dark, the target flips to lit and the pass repeats. Once all are lit,
// they blink together. With blink rate 2 they toggle every 0.25, and the counter rises on each
// switch-on. With blink count 3, the third switch-on ends blinking, and the groups go dark one by
// one before relighting.
void MainMenuScreen::UpdateBulbs(float dt) {
    if (m_bulbGroups.empty()) return;
    m_bulbsTimer += dt;
    if (m_bulbGroupIndex < m_bulbGroups.size()) {
        // The groups light up (or go dark) one after another.
        if (m_bulbsTimer >= m_bulbsGroupDelay) {
            for (const auto& bulb : m_bulbGroups[m_bulbGroupIndex]) bulb->SetEnabled(m_bulbsLight);
            ++m_bulbGroupIndex;
            m_bulbsTimer = 0.0f;
        }
    } else if (!m_bulbsLight) {
        m_bulbsLight = true;
        m_bulbGroupIndex = 0;
        m_bulbsTimer = 0.0f;
    } else if (m_bulbsTimer >= 0.5f / m_bulbsBlinkRate) {
        // The first bulb stands for all of them, because during blinking every bulb is toggled
        // together.
        const bool on = !m_bulbGroups.front().front()->IsEnabled();
        for (const auto& group : m_bulbGroups) {
            for (const auto& bulb : group) bulb->SetEnabled(on);
        }
        m_bulbsTimer = 0.0f;
        if (on) ++m_bulbsBlinkCounter;
        if (m_bulbsBlinkCounter >= m_bulbsBlinkCount) {
            m_bulbsLight = false;
            m_bulbGroupIndex = 0;
            m_bulbsBlinkCounter = 0;
        }
    }
}

// This is called only once the scene has stopped, so enabling the board here makes it appear at
// that point. As an example, with a slide time of 1 and 0.25 elapsed, left is 0.75. The board is
// then offset by 0.75 of its height and the caption by minus 0.75 of its frame height, so the two
// come in from opposite sides and sit in place when left reaches 0. After the slide, only the
// neons and bulbs animate.
void MainMenuScreen::AnimateInterface(float dt) {
    m_menuInterface->SetEnabled(true);
    m_menuCaption->SetEnabled(true);
    if (IsSlideOver()) {
        m_playNeon.Update(*m_playSign->GetSprite(), dt);
        m_demolishNeon.Update(*m_demolishSign->GetSprite(), dt);
        UpdateBulbs(dt);
        return;
    }
    // Clamping to the slide time keeps left from going below 0.
    m_slideElapsed = std::min(m_slideElapsed + dt, m_interfaceSlideTime);
    const float left = 1.0f - m_slideElapsed / m_interfaceSlideTime;
    m_menuInterface->GetPlacement().Translation.y = m_menuInterface->GetHeight() * left;
    vux::Sprite& caption = *m_menuCaption->GetSprite();
    caption.GetPlacement().Translation.y = -caption.GetFrameHeight() * left;
}

// ---------------------------------------------------------------------------------------------------------------
// Scene
// ---------------------------------------------------------------------------------------------------------------

bool MainMenuScreen::IsSceneStopped() const {
    if (m_noraUnplaceable) return true;
    const PerspectiveSprite& nora = m_nora->GetNora();
    // A depth of 0 or less means Nora is not placed yet, so her scale counts as 0 and the scene
    // keeps moving. The scene stops once her drawn x scale reaches NoraStopScale.
    const float scale = nora.GetDepth() > 0.0f ? nora.GetSprite().GetRenderState().Scale.x : 0.0f;
    return m_noraStopScale <= scale;
}

// This runs every moving frame but returns early once Nora has a depth, so placement happens once.
// A missing anchor leaves her unplaced and the next frame tries again. Depth is the anchor's depth
// times length to the power of the coefficient: depth 10, length 0.8 and coefficient 2 give 6.4.
// Body, eyes and mouth share that depth, so they stay together.
void MainMenuScreen::PlaceNora() {
    if (m_nora->GetNora().GetDepth() > 0.0f) return;
    const vux::RefCounterPtr<PerspectiveSprite> anchor = m_leftRow->FindSprite(kNoraAnchorObject);
    if (!anchor) return;
    const float length = m_perspective->GetLengthFactor(anchor->GetHeight(), anchor->GetWidth(), MenuSide::Left);
    const float depth = anchor->GetDepth() * std::pow(length, m_noraPositionCoef);
    for (PerspectiveSprite* sprite : {&m_nora->GetNora(), &m_nora->GetEyes(), &m_nora->GetMouth()}) {
        sprite->SetDepth(depth);
        MenuObjectRow::PlaceSprite(MenuSide::Left, *m_perspective, *sprite);
    }
}

// There are two phases. While Nora approaches, the rows and street move. Once the scene stops,
// Nora animates in place with the trees, the sun and the board. The base Update runs after either
// phase.
void MainMenuScreen::Update() {
    const float dt = GetClock().Delta;
    if (IsSceneStopped()) {
        m_nora->Animate(dt);
        m_trees->Update(dt);
        m_sun->Update(dt);
        AnimateInterface(dt);
    } else {
        PlaceNora();
        m_leftRow->Update(dt);
        m_street->Update(dt);
        m_nora->Approach(dt);
        m_rightRow->Update(dt);
    }
    vux::MenuScreen::Update();
}

// Parts are drawn back to front. Each row and Nora are drawn in two passes, true then false, with
// the sun and street drawn between them. The sun appears only after the board has slid in, and the
// trees appear only once the scene has stopped.
void MainMenuScreen::DrawScene() {
    const bool stopped = IsSceneStopped();
    m_background->Draw();
    m_leftRow->Draw(true);
    m_leftRow->Draw(false);
    m_nora->Draw(true);
    if (stopped && IsSlideOver()) {
        m_sun->GetBack().Draw();
        m_sun->GetFront().Draw();
    }
    m_rightRow->Draw(true);
    m_street->Draw();
    m_nora->Draw(false);
    m_rightRow->Draw(false);
    if (stopped) {
        for (MenuTrees::Image image : {MenuTrees::Image::TreeBack, MenuTrees::Image::TreeFront,
                                       MenuTrees::Image::LeafBack, MenuTrees::Image::LeafFront})
            m_trees->Get(image).GetImage().Draw();
    }
}

// The screen's own content is split around the scene by the two DrawContent calls. The world
// projection is swapped in only for the scene and then restored, so later content draws under the
// projection that was there before.
void MainMenuScreen::Draw() {
    vux::Screen::Draw();
    DrawContent(true, false);
    vux::Renderer& renderer = *GetContext().GetRenderer();
    const vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    DrawScene();
    renderer.SetWorldProjection(previous.Get());
    DrawContent(false, true);
}

// ---------------------------------------------------------------------------------------------------------------
// Input and the menu's hooks
// ---------------------------------------------------------------------------------------------------------------

void MainMenuScreen::KeyDown(vux::KeyboardInput& input, int code) {
    // After the base handles the key, any key switches the perspective to its fast speed, hurrying
    // the approach. A mouse button below does the same.
    vux::MenuScreen::KeyDown(input, code);
    m_perspective->Speed = m_perspective->FastSpeed;
}

void MainMenuScreen::ButtonDown(vux::MouseInput& input, const vux::MouseButtonEvent& event) {
    vux::MenuScreen::ButtonDown(input, event);
    m_perspective->Speed = m_perspective->FastSpeed;
}

// Reload builds a whole new menu from the layout and replaces this one with it, so the animation
// starts over.
void MainMenuScreen::Reload(vux::LoadProgress progress) {
    const vux::RefCounterPtr<MainMenuScreen> replacement(new MainMenuScreen(*m_manager, std::move(progress)));
    Replace(replacement.Get());
}

// Setting keepChecking to false stops the base from asking again.
bool MainMenuScreen::AllowNewPlayerPrompt(bool /*noPlayerYet*/, bool& keepChecking) {
    // The game's states ask for a player when one is needed; the menu itself never does.
    keepChecking = false;
    return false;
}

// These values come from the constants in GameVersion.h.
void MainMenuScreen::GetGameVersion(int& major, int& minor, int& build) {
    major = GameVersionMajor;
    minor = GameVersionMinor;
    build = GameVersionBuild;
}

} // namespace Tidewell
