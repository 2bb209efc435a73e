/*
 * A rectangle T-object for the suites. It reads its size (10 × 10 by default), colour (opaque
 * white by default) and placement from the layout node, and asks the renderer's graphic factory
 * for a quad buffer. Each Draw recomputes the placed rectangle, writes its corners into the buffer
 * and draws one quad in the stored colour. The owner's context must already have a renderer when
 * it is constructed.
 */
#pragma once
// A T-object for the suites that draws a plain coloured rectangle: "Width", "Height", "Color" and placement.

#include <cstring>

#include "core/SettingValue.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObject.h"

namespace vux::test {

class ProbeRect : public TObject {
public:
    ProbeRect(Screen* owner, SettingsNode* node) : TObject(owner, node) {
        m_width = ReadSettingValue<float>(*node, L"Width", 10.0f);
        m_height = ReadSettingValue<float>(*node, L"Height", 10.0f);
        m_state.Color = ReadSettingValue<Color>(*node, L"Color", Color(255, 255, 255, 255));
        LoadPlacement(*node, m_placement);
        m_placement.ParentCensor = this;
        owner->GetContext().GetRenderer()->GetGraphicFactory().CreatePrimitiveRenderer(4, 12, VertexPosition, m_quad);
    }

    void Reload() override {}
    TObject* Clone() override { return new ProbeRect(GetOwner(), GetLayoutNode()); }
    void Update() override {}
    void Draw() override {
        // The rect is recomputed on every draw, so a change to the placement shows on the next
        // frame.
        const RectF r = m_placement.GetRect(m_width, m_height, true);
        // Corners run top-left, top-right, bottom-right, bottom-left, all at z = 0.
        const float corners[4][3] = {
            {r.left, r.top, 0.0f}, {r.right, r.top, 0.0f}, {r.right, r.bottom, 0.0f}, {r.left, r.bottom, 0.0f}};
        // Three floats per corner matches VertexPosition: 4 corners × 3 floats × 4 bytes = 48
        // bytes.
        std::memcpy(m_quad->LockVertices(0, 4, false), corners, sizeof corners);
        m_quad->UnlockVertices();
        m_quad->DrawQuads(0, 4, m_state);
    }
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out.Reset(); }

private:
    float m_width;
    float m_height;
    GraphicPlacement m_placement;
    RefCounterPtr<PrimitiveRenderer> m_quad;
    RenderState m_state;
};

} // namespace vux::test
