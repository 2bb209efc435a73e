// TCursor: the click point, following the mouse, and the click effects of a cursor.
#include "screens/tobjects/TCursor.h"

#include <algorithm>

#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/particles/ParticleEmitter.h"
#include "display/window/MouseInput.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/PositionExpression.h"
#include "screens/tobjects/TObjectRegistry.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TSpriteAni.h"

namespace vux {

TCursor::TCursor(Screen* owner, SettingsNode* layoutNode) : TObject(owner, layoutNode) {
    // The image reads the same layout node as the cursor itself.
    m_image = RefCounterPtr<TSpriteAni>(new TSpriteAni(owner, layoutNode));

    // The click point, in pixels of the image, becomes the placement's centre.
    Vec2F click{0.0f, 0.0f};
    const std::wstring clickPoint = layoutNode->GetValue(L"ClickPoint", std::wstring());
    if (!clickPoint.empty()) ParsePositionPair(clickPoint, click);
    Sprite& sprite = *m_image->GetSprite();
    // The size comes from frame 0 of the texture; without a texture it stays zero and the centre
    // falls back to the corner. Example: ClickPoint "8,4" on a 32 by 16 frame gives a centre of
    // (0.25, 0.25).
    RectI frame{};
    if (sprite.GetTexture()) sprite.GetTexture()->GetFrameRect(frame, 0);
    const float width = static_cast<float>(frame.right - frame.left);
    const float height = static_cast<float>(frame.bottom - frame.top);
    GraphicPlacement& placement = sprite.GetPlacement();
    // The anchors are cleared so that only Center decides where the sprite sits around Position.
    placement.HorizontalAnchor = AnchorNone;
    placement.VerticalAnchor = AnchorNone;
    placement.Center = Vec2F{width > 0.0f ? click.x / width : 0.0f, height > 0.0f ? click.y / height : 0.0f};

    RefCounterPtr<SettingsNode> effect;
    // The template is never drawn or updated itself; each mouse press gets a clone of it in
    // ButtonDown.
    if (layoutNode->GetChild(L"ClickParticleEffect", true, effect))
        m_template = RefCounterPtr<TParticleEmitter>(new TParticleEmitter(owner, effect.Get()));

    // The owner is dereferenced here, so a cursor needs an owning screen.
    m_mouse = &owner->GetContext().GetWindow().GetMouseInput();
    m_mouse->AddEventSink(this);
}

TCursor::~TCursor() {
    if (m_mouse != nullptr) m_mouse->RemoveEventSink(this);
}

void TCursor::Update() {
    GameContext& context = GetOwner()->GetContext();
    const MouseInput& mouse = context.GetWindow().GetMouseInput();
    // Raw window pixels are used unless the screen has a world projection; in that case they are
    // converted into world coordinates.
    Vec2F point{static_cast<float>(mouse.Position.X), static_cast<float>(mouse.Position.Y)};
    if (WorldProjection* projection = GetOwner()->GetWorldProjection()) {
        const ProjectionMapping mapping = WorldProjection::GetMapping(context.GetWindow(), *projection);
        point = WorldProjection::ScreenToWorld(mouse.Position.X, mouse.Position.Y, mapping);
    }
    m_image->GetSprite()->GetPlacement().Position = point;
    m_image->Update();

    // Every running effect is moved to the current cursor point before its update, so effects
    // follow the mouse.
    for (const RefCounterPtr<TParticleEmitter>& effect : m_effects) {
        effect->GetEmitter()->GetPlacement().Position = point;
        effect->Update();
    }
    // An effect goes only once it has started and is no longer alive, so a clone added since the
    // last frame survives until it has run.
    std::erase_if(m_effects, [](const RefCounterPtr<TParticleEmitter>& effect) {
        const ParticleEmitter& emitter = *effect->GetEmitter();
        return emitter.IsStarted() && !emitter.IsAlive();
    });
}

void TCursor::Draw() {
    for (const RefCounterPtr<TParticleEmitter>& effect : m_effects) effect->Draw();
    m_image->Draw();
}

// Without a "ClickParticleEffect" template, presses do nothing. The clone's anchors are cleared so
// that the Position set in the next Update places it at the cursor point.
void TCursor::ButtonDown(MouseInput&, const MouseButtonEvent&) {
    if (!m_template) return;
    RefCounterPtr<TParticleEmitter> clone(static_cast<TParticleEmitter*>(m_template->Clone()));
    GraphicPlacement& placement = clone->GetEmitter()->GetPlacement();
    placement.HorizontalAnchor = AnchorNone;
    placement.VerticalAnchor = AnchorNone;
    m_effects.push_back(clone);
}

void TCursor::RegisterType() { RegisterTObjectType<TCursor>(L"TCursor"); }

} // namespace vux
