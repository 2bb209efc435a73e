// vux::TScreen: a screen built from a layout, with its T-objects, rectangle and background.
#include "screens/core/TScreen.h"

#include "core/Locale.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "screens/core/ScreenTransitionFactory.h"
#include "screens/tobjects/TControlList.h"
#include "screens/tobjects/TObject.h"

namespace vux {

void TScreen::ScreenPositionCensor::AdjustPosition(std::int32_t horizontalAnchor, std::int32_t verticalAnchor,
                                                   Vec2F& point) {
    // A point anchored on neither axis stays as given; otherwise it is adjusted on the base
    // rectangle, not on this screen's own layout rectangle.
    if (horizontalAnchor == AnchorNone && verticalAnchor == AnchorNone) return;
    RectF rect;
    m_screen->GetBaseRect(rect);
    AdjustByRect(rect, horizontalAnchor, verticalAnchor, point);
}

TScreen::TScreen(const TScreenDescription& description, GameContext& context, LoadProgress progress)
    : Screen(context), m_description(description), m_censor(std::make_unique<ScreenPositionCensor>(this)) {
    const SettingsNode& node = *m_description.LayoutNode;
    RefCounterPtr<XmlNode> firstLayer;
    // The path of the first layer when the node has layers, else the node's own; it serves as the
    // screen's id in the log.
    m_layoutPath = node.GetFirstLayer(firstLayer) ? firstLayer->GetPath() : node.GetPath();
    Log(LogInfo) << L"TScreen creating. Id: " << m_layoutPath;

    // Defaults: priority 0, a transparent background that clears nothing, and a size of -1, which
    // GetRect reads as the base rectangle's.
    m_texturePriority = ReadSettingValue<int>(node, L"TexturePriority", 0);
    m_backgroundColor = ReadSettingValue<Color>(node, L"BackgroundColor", Color(0, 0, 0, 0));
    TObject::LoadPlacement(node, m_placement);
    // Set after the placement is loaded, so the screen's placement anchors through the censor.
    m_placement.ParentCensor = m_censor.get();
    m_width = ReadSettingValue<float>(node, L"Width", -1.0f);
    m_height = ReadSettingValue<float>(node, L"Height", -1.0f);

    m_objects = TObjectList::CreateFromNode(this, m_description.LayoutNode.Get(), progress);
    // The screen listens to its controls' events and reads transition 0 for opening and 1 for
    // closing, the indexes Append asks for.
    m_objects->GetControlList().AddEventSink(this);
    ReadScreenTransitionInfo(node, GetTransitionInfo(0), 0);
    ReadScreenTransitionInfo(node, GetTransitionInfo(1), 1);
    Locale::Instance().GetListeners().AddEventSink(this);
}

TScreen::~TScreen() {
    // The locale is looked up without creating it, since it may already be gone at shut-down; the
    // objects are released only after the screen stops listening to their controls.
    if (Locale* locale = SingletonHolderT<Locale>::TryGet()) locale->GetListeners().RemoveEventSink(this);
    m_objects->GetControlList().RemoveEventSink(this);
    Log(LogInfo) << L"TScreen destroyed. Id: " << m_layoutPath;
    m_objects.Reset();
}

void TScreen::Reload(LoadProgress progress) {
    // GetDescription loads the layout again, so the rebuilt screen takes up the current layout
    // files before it is passed to Replace.
    RefCounterPtr<TScreen> replacement(new TScreen(GetDescription(), GetContext(), progress));
    Replace(replacement.Get());
}

void TScreen::Update() { m_objects->UpdateAll(); }

void TScreen::Draw() {
    Screen::Draw();
    DrawContent(true, true);
}

void TScreen::DrawContent(bool clear, bool objects) {
    Renderer& renderer = *GetContext().GetRenderer();
    // The previous projection is restored afterwards, so drawing around this screen keeps its own.
    RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    const Color& c = m_backgroundColor;
    if (clear && (c.r != 0 || c.g != 0 || c.b != 0 || c.a != 0)) renderer.Clear(c);
    if (objects) m_objects->DrawAll();
    renderer.SetWorldProjection(previous.Get());
}

void TScreen::GetRect(RectF& rect) {
    RectF base;
    Screen::GetRect(base);
    // With a base rectangle of 800 by 600, Width 300 and Height -1 give a 300 by 600 rectangle at
    // the placement's top-left.
    const float width = m_width < 0.0f ? base.right - base.left : m_width;
    const float height = m_height < 0.0f ? base.bottom - base.top : m_height;
    const Vec2F topLeft = m_placement.GetTopLeft(width, height, true);
    rect = RectF(topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height);
}

void TScreen::LanguageChanged(Locale& /*locale*/, bool temporary) {
    if (!temporary) m_objects->ReloadAll();
}

TScreenDescription TScreen::GetDescription() const {
    return TScreenDescription::FromNode(*m_description.LayoutNode, m_description.Kind);
}

RefCounterPtr<SettingsNode> TScreen::GetProperties() const {
    RefCounterPtr<SettingsNode> properties;
    // Callers always get a node: a missing Properties child gives a fresh empty one.
    if (!m_description.LayoutNode->GetChild(L"Properties", true, properties)) properties = new SettingsNode();
    return properties;
}

void TScreen::OnOpened() { Log(LogInfo) << L"TScreen show. Id: " << m_layoutPath; }
void TScreen::OnClosed() { Log(LogInfo) << L"TScreen hide. Id: " << m_layoutPath; }
void TScreen::OnActivated() { Log(LogInfo) << L"TScreen activate. Id: " << m_layoutPath; }
void TScreen::OnDeactivated() { Log(LogInfo) << L"TScreen deactivate. Id: " << m_layoutPath; }

} // namespace vux
