// Emitter simulation: emission by rate and burst, motion under gravity, and quads written for the device.

#include "EmitterImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "LibraryImpl.h"

namespace PyroParticles::impl {

namespace {

// Angles in the description and in particles are in degrees; this converts them to radians for the
// trigonometric calls.
constexpr float Pi = 3.14159265358979f;
// Rates are summed step by step; this keeps 10 steps of 0.1 s at rate 50 from
// falling one particle short through rounding.
constexpr float DueSlack = 1.0e-4f;

// Linear blend from start to end at t, clamped to 0..255 and rounded; for example start 255, end 0
// and t 0.25 give 191.25, written as 191.
std::uint8_t Channel(float start, float end, float t) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(start + (end - start) * t, 0.0f, 255.0f)));
}

} // namespace

// The rate is copied so SetEmissionRate can change it without touching the description, which is
// held by reference and must outlive the emitter.
EmitterImpl::EmitterImpl(LibraryImpl& library, const EmitterDescription& description)
    : m_library(library), m_description(description), m_random(description.Seed), m_rate(description.Rate) {}

EmitterImpl::~EmitterImpl() = default;

// The next Render makes a new buffer, because it creates one whenever none is held.
void EmitterImpl::ReleaseDeviceObjects() { m_buffer.reset(); }

// Reseeding makes a replay draw the same particles as the first run; the rate and the scale are
// kept as they were.
void EmitterImpl::Restart() {
    m_particles.clear();
    m_random.Seed(m_description.Seed);
    m_age = 0.0f;
    m_due = 0.0f;
    m_burstDone = false;
    m_totalEmitted = 0;
}

void EmitterImpl::GetPosition(float& x, float& y, float& z) const {
    x = m_x;
    y = m_y;
    z = m_z;
}

// With a positive Duration, emission ends at Delay + Duration (Delay 1 and Duration 2 end it at
// age 3); otherwise it ends only once the rate is zero and the burst is spent or empty.
bool EmitterImpl::IsFinished() const {
    const EmitterDescription& d = m_description;
    const bool emissionOver =
        d.Duration > 0.0f ? m_age >= d.Delay + d.Duration : (m_rate <= 0.0f && (m_burstDone || d.Burst == 0));
    return emissionOver && m_particles.empty();
}

void EmitterImpl::Prepare(float, float elapsed) {
    // Written as a negation so a NaN step is skipped as well as zero or negative ones.
    if (!(elapsed > 0.0f)) return;
    const float gx = m_description.GravityX * m_scale;
    const float gy = m_description.GravityY * m_scale;
    // Expired particles are removed before the motion pass, so no dying particle is moved.
    std::erase_if(m_particles, [elapsed](Particle& p) {
        p.Age += elapsed;
        return p.Age >= p.Life;
    });
    // Velocity is updated before position, so position uses the new velocity: gy of -10 over 0.1 s
    // gives velocity -1, then Y moves by -0.1.
    for (Particle& p : m_particles) {
        p.VelocityX += gx * elapsed;
        p.VelocityY += gy * elapsed;
        p.X += p.VelocityX * elapsed;
        p.Y += p.VelocityY * elapsed;
        p.Angle += p.Spin * elapsed;
    }
    // Move treats m_age as the end of the current step, so Prepare has to run before Move in each
    // frame.
    m_age += elapsed;
}

// The position is always stored, scaled; particles are emitted only when emitNew is set and the
// age has reached Delay.
void EmitterImpl::Move(float, float elapsed, float x, float y, float z, bool emitNew) {
    m_x = x * m_scale;
    m_y = y * m_scale;
    m_z = z * m_scale;
    if (!emitNew) return;
    const EmitterDescription& d = m_description;
    if (m_age < d.Delay) return;
    int count = 0;
    // The burst goes out once, on the first emitting call after Delay, and again only after
    // Restart.
    if (!m_burstDone) {
        m_burstDone = true;
        count += d.Burst;
    }
    // The part of this step, which ended at m_age, that lies in the emission window.
    const float end = d.Duration > 0.0f ? std::min(m_age, d.Delay + d.Duration) : m_age;
    // Clamping to Delay counts only the time after the delay: Delay 1, age 1.05 and elapsed 0.1
    // give the window 1 to 1.05, which is 5 particles at rate 100.
    const float begin = std::max(m_age - std::max(elapsed, 0.0f), d.Delay);
    if (end > begin && m_rate > 0.0f) {
        m_due += m_rate * (end - begin);
        // Fractions carry over between steps: rate 25 over 0.1 s owes 2.5, so 2 are emitted and
        // 0.5 is kept, and the next step's 3.0 emits 3.
        const float whole = std::floor(m_due + DueSlack);
        // The slack can make whole slightly larger than the amount owed, so the remainder is
        // clamped at zero.
        m_due = std::max(m_due - whole, 0.0f);
        count += static_cast<int>(whole);
    }
    Emit(count);
}

// Each particle starts at a random point in a disc around the emitter (the square root spreads
// them evenly over its area) and moves at a random speed in a random direction given in degrees.
// Its life is at least 0.001 s, so Age / Life stays finite.
void EmitterImpl::Emit(int count) {
    const EmitterDescription& d = m_description;
    for (int i = 0; i < count; ++i) {
        // Every particle draws the same numbers whether it is kept or not, so
        // the sequence does not depend on the particle limit.
        const float radius = d.Radius * std::sqrt(m_random.Unit()) * m_scale;
        const float place = m_random.Unit() * 2.0f * Pi;
        const float angle = (d.Angle.Base + d.Angle.Spread * m_random.Signed()) * Pi / 180.0f;
        const float speed = (d.Speed.Base + d.Speed.Spread * m_random.Signed()) * m_scale;
        const float life = std::max(d.Life.Base + d.Life.Spread * m_random.Signed(), 0.001f);
        const float spin = d.SpinSpread * m_random.Signed();
        const float turn = m_random.Unit() * 360.0f;
        ++m_totalEmitted;
        // Particles over MaxParticles are counted in the total but dropped, which also keeps the
        // live count within the vertex buffer that Render sizes.
        if (static_cast<int>(m_particles.size()) >= d.MaxParticles) continue;
        // The random starting rotation is used only when particles spin; otherwise each starts
        // unrotated.
        m_particles.push_back({m_x + radius * std::cos(place), m_y + radius * std::sin(place), speed * std::cos(angle),
                               speed * std::sin(angle), 0.0f, life, d.SpinSpread > 0.0f ? turn : 0.0f, spin});
    }
}

// Each particle becomes four vertices, with corners in the order (-1,-1), (1,-1), (1,1), (-1,1),
// rotated by the particle's angle. A vertex is its position (12 or 16 bytes), four colour bytes
// and two texture floats, which makes 24 or 28 bytes.
void EmitterImpl::WriteQuads(std::vector<std::uint8_t>& vertices, int colorOrder) const {
    const EmitterDescription& d = m_description;
    const std::size_t vertexSize = d.FourthPositionFloat ? 28u : 24u;
    // The size is exactly the live particles times four vertices, zero-filled before it is
    // written.
    vertices.assign(m_particles.size() * 4u * vertexSize, 0);
    static constexpr float CornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static constexpr float CornerY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    static constexpr float U[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float V[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    std::uint8_t* out = vertices.data();
    for (const Particle& p : m_particles) {
        const float t = std::clamp(p.Age / p.Life, 0.0f, 1.0f);
        // For example, SizeStart 10, SizeEnd 2, t 0.5 and scale 1 give a size of 6 and a
        // half-width of 3.
        const float half = (d.SizeStart + (d.SizeEnd - d.SizeStart) * t) * m_scale / 2.0f;
        const float cosA = std::cos(p.Angle * Pi / 180.0f);
        const float sinA = std::sin(p.Angle * Pi / 180.0f);
        const std::uint8_t r = Channel(d.ColorStart.r, d.ColorEnd.r, t);
        const std::uint8_t g = Channel(d.ColorStart.g, d.ColorEnd.g, t);
        const std::uint8_t b = Channel(d.ColorStart.b, d.ColorEnd.b, t);
        const std::uint8_t a = Channel(d.ColorStart.a, d.ColorEnd.a, t);
        // Colour order 1 writes red first and any other value writes blue first; green and alpha
        // keep their places.
        const std::uint8_t color[4] = {colorOrder == 1 ? r : b, g, colorOrder == 1 ? b : r, a};
        for (int corner = 0; corner < 4; ++corner) {
            const float cx = CornerX[corner] * half;
            const float cy = CornerY[corner] * half;
            // The fourth float, 1, is copied only when FourthPositionFloat is set.
            const float position[4] = {p.X + cx * cosA - cy * sinA, p.Y + cx * sinA + cy * cosA, m_z, 1.0f};
            const float uv[2] = {U[corner], V[corner]};
            const std::size_t positionBytes = d.FourthPositionFloat ? 16u : 12u;
            std::memcpy(out, position, positionBytes);
            out += positionBytes;
            std::memcpy(out, color, 4);
            out += 4;
            std::memcpy(out, uv, 8);
            out += 8;
        }
    }
}

// Does nothing without a device or particles. The buffer is made on first use, holds MaxParticles
// quads and is reused in later frames until ReleaseDeviceObjects.
void EmitterImpl::Render() {
    PyroGraphics::IDevice* device = m_library.GetDevice();
    if (device == nullptr || m_particles.empty()) return;
    const EmitterDescription& d = m_description;
    const std::uint32_t vertexSize = d.FourthPositionFloat ? 28u : 24u;
    if (!m_buffer) {
        std::uint32_t flags = PyroGraphics::VertexXYZ | PyroGraphics::VertexDiffuse | PyroGraphics::VertexTex1;
        if (d.FourthPositionFloat) flags |= PyroGraphics::VertexXYZW;
        PyroGraphics::IVertexBuffer2* buffer = nullptr;
        const std::uint32_t vertexCount = static_cast<std::uint32_t>(d.MaxParticles) * 4u;
        // On failure no buffer is kept, so the next Render tries to create it again.
        if (device->CreateVertexBuffer2(&buffer, vertexCount, vertexSize, flags, 0) != 0 || buffer == nullptr) return;
        m_buffer.reset(buffer);
    }
    std::vector<std::uint8_t> vertices;
    WriteQuads(vertices, m_library.GetColorOrder());
    // If filling fails, the frame is not drawn and no device state is changed.
    if (m_buffer->Fill(vertices.data(), 0, static_cast<std::uint32_t>(vertices.size()), true) != 0) return;
    device->SetRenderState(PyroGraphics::RenderStateBlending, 1);
    device->SetBlendFunc(d.BlendSource, d.BlendDestination);
    device->SetTexture(0, m_texture);
    // Only the live particles' quads are drawn, starting from the first.
    device->DrawQuads(m_buffer.get(), 0, static_cast<std::uint32_t>(m_particles.size()), 0);
}

} // namespace PyroParticles::impl
