// The OpenGL primitive renderer: render state to fixed-function OpenGL, quads through client arrays.

#include "display/render/opengl/GLPrimitiveRenderer.h"

#include <algorithm>
#include <cstring>

#include "display/render/PrimitiveRendererEvents.h"
#include "display/render/RenderState.h"
#include "display/render/opengl/GLRenderer.h"
#include "display/render/opengl/GLTexture.h"

namespace vux::impl {

namespace {

// Factors are normalised first. Any factor not listed here becomes GL_ZERO.
GLenum BlendFunction(std::int32_t factor) {
    switch (NormalizeBlendFactor(factor)) {
    case BlendOne:
        return GL_ONE;
    case BlendDestColor:
        return GL_DST_COLOR;
    case BlendInvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendSrcAlpha:
        return GL_SRC_ALPHA;
    case BlendInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendDestAlpha:
        return GL_DST_ALPHA;
    case BlendInvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendSrcAlphaSaturate:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ZERO;
    }
}

// glTexEnv applies to the texture unit that is active when it is called.
void SetTexEnv(GLenum name, GLint value) { glTexEnvi(GL_TEXTURE_ENV, name, value); }

// One combiner function of two or three sources, for colour and alpha alike.
void SetCombine(GLint function, GLint source0, GLint source1, GLint source2 = 0, GLint operand2 = 0) {
    SetTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    SetTexEnv(GL_COMBINE_RGB, function);
    SetTexEnv(GL_COMBINE_ALPHA, function);
    SetTexEnv(GL_SOURCE0_RGB, source0);
    SetTexEnv(GL_SOURCE1_RGB, source1);
    SetTexEnv(GL_SOURCE0_ALPHA, source0);
    SetTexEnv(GL_SOURCE1_ALPHA, source1);
    SetTexEnv(GL_OPERAND0_RGB, GL_SRC_COLOR);
    SetTexEnv(GL_OPERAND1_RGB, GL_SRC_COLOR);
    SetTexEnv(GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    SetTexEnv(GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    // The third source is set only for three-source functions, so two-source calls leave whatever
    // an earlier call put there.
    if (source2 != 0) {
        SetTexEnv(GL_SOURCE2_RGB, source2);
        SetTexEnv(GL_SOURCE2_ALPHA, source2);
        SetTexEnv(GL_OPERAND2_RGB, operand2);
        SetTexEnv(GL_OPERAND2_ALPHA, operand2);
    }
}

// The colour read by a GL_CONSTANT source on the active unit, with components in 0..1.
void SetEnvColor(float r, float g, float b, float a) {
    const GLfloat color[4] = {r, g, b, a};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
}

// The vertex-format bits that give stage 0 and stage 1 their coordinates, indexed by stage.
const std::int32_t StageFormat[2] = {VertexTexture0, VertexTexture1};

} // namespace

// The scratch buffer is as large as the store, so any lockable range fits. Example: capacity 400
// at stride 24 gives 9600 bytes each.
GLPrimitiveRenderer::GLPrimitiveRenderer(GLRenderer* renderer, int capacity, int stride, std::int32_t vertexFormat)
    : m_renderer(renderer),
      m_capacity(std::max(capacity, 0)),
      m_stride(std::max(stride, 0)),
      m_format(vertexFormat),
      m_store(static_cast<std::size_t>(m_capacity) * static_cast<std::size_t>(m_stride)),
      m_scratch(m_store.size()) {}

void GLPrimitiveRenderer::PrepareVertices(void* vertices, int count, ColorOrder colorOrder) {
    // OpenGL's colour array reads the bytes as R, G, B, A, so any other order is rewritten before
    // use.
    if (colorOrder != ColorOrderRGBA) SwapVertexColorBytes(vertices, count, m_stride, m_format);
}

// The store is plain memory that keeps its contents, so keepContents changes nothing. Example:
// with capacity 100, first 96 and count 8 gives null.
void* GLPrimitiveRenderer::LockVertices(int first, int count, bool /*keepContents*/) {
    if (first < 0 || count < 0 || first + count > m_capacity) return nullptr;
    return m_store.data() + static_cast<std::ptrdiff_t>(first) * m_stride;
}

// Example: with position, colour and both texture stages, stage 0 sits at 12 + 4 = 16 and stage 1
// at 16 + 8 = 24.
int GLPrimitiveRenderer::StageOffset(int stage) const {
    int offset = 0;
    if (m_format & VertexPosition) offset += 12;
    if (m_format & VertexNormal) offset += 12;
    if (m_format & VertexColor) offset += 4;
    if (stage == 1 && (m_format & VertexTexture0)) offset += 8;
    return offset;
}

void GLPrimitiveRenderer::SetTextureEnvironment(const RenderState& state, const Color& color, bool twoTextures,
                                                bool addable) {
    m_renderer->ActiveTexture(GL_TEXTURE0);
    if (twoTextures) {
        glColor4ub(color.r, color.g, color.b, color.a);
        // first × (1 - mix) + second × mix, then the primary colour on top.
        SetCombine(GL_INTERPOLATE, GL_TEXTURE0, GL_TEXTURE1, GL_CONSTANT, GL_ONE_MINUS_SRC_ALPHA);
        SetEnvColor(0.0f, 0.0f, 0.0f, state.TextureMix);
        m_renderer->ActiveTexture(GL_TEXTURE1);
        SetCombine(GL_MODULATE, GL_PREVIOUS, GL_PRIMARY_COLOR);
        m_renderer->ActiveTexture(GL_TEXTURE0);
    } else if (state.AddColor && addable) {
        // SetCombine sets alpha to ADD as well; the next line turns alpha back to MODULATE, so
        // only colour is added. Example: a component of 128 becomes about 0.502.
        SetCombine(GL_ADD, GL_TEXTURE0, GL_CONSTANT);
        SetTexEnv(GL_COMBINE_ALPHA, GL_MODULATE);
        SetEnvColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    } else {
        // Texture colour times the current colour; without a texture, the current colour alone.
        glColor4ub(color.r, color.g, color.b, color.a);
        SetTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
}

void GLPrimitiveRenderer::PrepareScratch(int first, int count, const RenderState& state, const Color& color,
                                         GLTexture* const* textures) {
    const std::size_t bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(m_stride);
    // The adjustments below work on a copy, so the locked vertices stay as written for later
    // draws.
    std::memcpy(m_scratch.data(), m_store.data() + static_cast<std::ptrdiff_t>(first) * m_stride, bytes);
    m_drawnCount = count;
    for (int stage = 0; stage < 2; ++stage) {
        GLTexture* texture = textures[stage];
        // Only rectangle textures are rescaled. Example: u = 0.5, v = 0.5 on a 200 × 100 page
        // become 100 and 50.
        if (texture == nullptr || texture->GetTargetInfo().Target != GL_TEXTURE_RECTANGLE_ARB) continue;
        // Rectangle textures are addressed in texels.
        int width = 0;
        int height = 0;
        texture->GetPageSize(width, height, state.TextureFrames[stage]);
        const int offset = StageOffset(stage);
        for (int i = 0; i < count; ++i) {
            float uv[2];
            std::uint8_t* at = m_scratch.data() + static_cast<std::ptrdiff_t>(i) * m_stride + offset;
            std::memcpy(uv, at, sizeof uv);
            uv[0] *= static_cast<float>(width);
            uv[1] *= static_cast<float>(height);
            std::memcpy(at, uv, sizeof uv);
        }
    }
    // Vertex colours are scaled per channel by the state colour in integer arithmetic. Example:
    // 200 × 128 / 255 = 100. White changes nothing, so it is skipped.
    const int colorOffset = VertexColorOffset(m_format);
    if (colorOffset >= 0 && !(color == Color(255, 255, 255, 255))) {
        const std::uint8_t factor[4] = {color.r, color.g, color.b, color.a};
        for (int i = 0; i < count; ++i) {
            std::uint8_t* at = m_scratch.data() + static_cast<std::ptrdiff_t>(i) * m_stride + colorOffset;
            for (int c = 0; c < 4; ++c) at[c] = static_cast<std::uint8_t>(at[c] * factor[c] / 255);
        }
    }
}

void GLPrimitiveRenderer::DrawQuads(int first, int count, const RenderState& state) {
    // The event fires before the range check, so rejected draws also fire it.
    PrimitiveRendererEvents::Instance().FireBeforeDraw(*this);
    if (first < 0 || count <= 0 || first + count > m_capacity) return;
    // The renderer's context must be current before any GL call below.
    m_renderer->MakeCurrent();

    Color color = state.Color;
    // Example: alpha 200 with global alpha 0.5 gives 100; the clamp keeps the product within a
    // byte.
    const float alpha = static_cast<float>(color.a) * m_renderer->GetGlobalAlpha();
    color.a = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 255.0f));

    if (state.BlendEnabled)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glBlendFunc(BlendFunction(state.SourceBlend), BlendFunction(state.DestBlend));
    // Without vertex colours, flat shading is chosen.
    glShadeModel((m_format & VertexColor) ? GL_SMOOTH : GL_FLAT);

    // Only this back end's textures can be bound; a stage without coordinates is not textured.
    GLTexture* textures[2] = {nullptr, nullptr};
    for (int stage = 0; stage < 2; ++stage) {
        // dynamic_cast gives null for a texture of another back end, which is then drawn
        // untextured.
        if (m_format & StageFormat[stage]) textures[stage] = dynamic_cast<GLTexture*>(state.Textures[stage].Get());
    }
    // Without the active-texture entry point only unit 0 can be used.
    if (!m_renderer->HasActiveTexture()) textures[1] = nullptr;
    const bool twoTextures = textures[0] != nullptr && textures[1] != nullptr;
    // The colour is added only to one texture of a quad without vertex colours.
    const bool addable = textures[0] != nullptr && !(m_format & VertexColor);
    SetTextureEnvironment(state, color, twoTextures, addable);

    // The modelview is rebuilt from identity on each draw, so no transform carries over between
    // draws.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (!state.HasIdentityTransform()) {
        // Applied to a vertex from the last call up: move by Shift − RotationPivot, rotate by
        // −Rotation degrees, move by RotationPivot − ScaleCenter, scale, then move by ScaleCenter.
        glTranslatef(state.ScaleCenter.x, state.ScaleCenter.y, 0.0f);
        glScalef(state.Scale.x, state.Scale.y, 1.0f);
        glTranslatef(state.RotationPivot.x - state.ScaleCenter.x, state.RotationPivot.y - state.ScaleCenter.y, 0.0f);
        glRotatef(-state.Rotation, 0.0f, 0.0f, 1.0f);
        glTranslatef(state.Shift.x - state.RotationPivot.x, state.Shift.y - state.RotationPivot.y, 0.0f);
    }

    PrepareScratch(first, count, state, color, textures);
    const std::uint8_t* base = m_scratch.data();
    int offset = 0;
    if (m_format & VertexPosition) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, m_stride, base + offset);
        offset += 12;
    }
    if (m_format & VertexNormal) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, m_stride, base + offset);
        offset += 12;
    }
    // Texture offsets come from StageOffset, which follows the same position, normal, colour
    // order, so the offset stops here.
    if (m_format & VertexColor) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, m_stride, base + offset);
    }

    const GLint filter = state.Filter == TextureFilterLinear ? GL_LINEAR : GL_NEAREST;
    for (int stage = 0; stage < 2; ++stage) {
        if (stage == 1 && !m_renderer->HasActiveTexture()) break;
        const auto unit = static_cast<GLenum>(GL_TEXTURE0 + stage);
        m_renderer->ActiveTexture(unit);
        GLTexture* texture = textures[stage];
        // The renderer's target is disabled on an unused unit, so a texture left enabled by an
        // earlier draw does not apply.
        if (texture == nullptr) {
            glDisable(m_renderer->GetTargetInfo(false).Target);
            continue;
        }
        const GLenum target = texture->GetTargetInfo().Target;
        glEnable(target);
        texture->BindFrame(state.TextureFrames[stage]);
        // Wrap and filter are per texture object, so they are set after binding and on every draw.
        // No mipmaps are used.
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
        // The client-active unit chooses which unit's coordinate array the pointer call sets.
        m_renderer->ClientActiveTexture(unit);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, m_stride, base + StageOffset(stage));
    }

    // The indices are built once, for every quad the capacity holds. They start at 0 because the
    // scratch buffer holds the drawn range from its start.
    if (m_indices.empty()) m_indices = BuildQuadIndices(m_capacity / 4);
    // Six indices draw two triangles per quad. Example: 10 vertices give 2 quads and 12 indices;
    // the last 2 vertices are not drawn.
    glDrawElements(GL_TRIANGLES, count / 4 * 6, GL_UNSIGNED_SHORT, m_indices.data());
    m_renderer->CountDraw(count / 4);

    // The client states are switched off so that a later draw with another format cannot read
    // stale pointers into the scratch buffer.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    for (int stage = 1; stage >= 0; --stage) {
        if (textures[stage] == nullptr) continue;
        m_renderer->ClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + stage));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // Unit 0 is left active, the unit that SetTextureEnvironment starts from.
    m_renderer->ActiveTexture(GL_TEXTURE0);
}

} // namespace vux::impl
