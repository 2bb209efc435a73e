/*
 * Runs one emitter of an effect: Prepare ages and moves the existing particles, Move sets the
 * emitter position and emits any burst or rate-owed particles, and Render writes quads to a vertex
 * buffer and draws them. The emitter reads its settings from an EmitterDescription it does not
 * own. Its random generator and counters are reset by Restart, so a replay from the same seed
 * repeats the effect.
 */
#pragma once
// One emitter of a loaded effect file: its particles, their simulation and their drawing.

#include <memory>
#include <vector>

#include "EffectDescription.h"
#include "ParticleRandom.h"
#include "PyroParticles.h"

namespace PyroParticles::impl {

class LibraryImpl;

class EmitterImpl final : public IPyroParticleEmitter {
public:
    EmitterImpl(LibraryImpl& library, const EmitterDescription& description);
    ~EmitterImpl();
    EmitterImpl(const EmitterImpl&) = delete;
    EmitterImpl& operator=(const EmitterImpl&) = delete;

    void Restart() override;
    int GetLiveParticleCount() const override { return static_cast<int>(m_particles.size()); }
    void Render() override;
    void Move(float time, float elapsed, float x, float y, float z, bool emitNew) override;
    void GetPosition(float& x, float& y, float& z) const override;
    void Prepare(float time, float elapsed) override;
    int GetTotalEmitted() const override { return m_totalEmitted; }
    const char* GetName() const override { return m_description.Name.c_str(); }
    float GetDuration() const override { return m_description.Duration; }
    float GetStartTime() const override { return m_description.Delay; }
    std::uint32_t GetSeed() const override { return m_description.Seed; }
    int GetMaxParticles() const override { return m_description.MaxParticles; }
    bool IsFinished() const override;
    float GetLifeTime() const override { return m_description.Life.Base; }
    // The state is only ever none or live, depending on whether any particle exists.
    int GetParticleState() const override { return m_particles.empty() ? ParticlesNone : ParticlesLive; }
    float GetEmissionRate() const override { return m_rate; }
    // Negative rates become zero, which stops rate emission; the burst is not affected.
    void SetEmissionRate(float rate) override { m_rate = rate > 0.0f ? rate : 0.0f; }
    int GetBurst() const override { return m_description.Burst; }
    float GetAge() const override { return m_age; }
    // The scale multiplies gravity, speed, spawn radius, size and the emitter position given to
    // Move.
    void SetScale(float scale) override { m_scale = scale; }
    float GetScale() const override { return m_scale; }

    // The texture made by the file, or null; not owned.
    void SetTexture(PyroGraphics::ITexture* texture) { m_texture = texture; }
    // Gives the vertex buffer back to the device.
    void ReleaseDeviceObjects();

private:
    struct Particle {
        float X, Y, VelocityX, VelocityY, Age, Life, Angle, Spin;
    };

    void Emit(int count);
    void WriteQuads(std::vector<std::uint8_t>& vertices, int colorOrder) const;

    LibraryImpl& m_library;
    // This is a reference into the owning file's description, so that description must stay in
    // place while the emitter exists.
    const EmitterDescription& m_description;
    PyroGraphics::ITexture* m_texture = nullptr;
    std::unique_ptr<PyroGraphics::IVertexBuffer2> m_buffer;
    std::vector<Particle> m_particles;
    ParticleRandom m_random;
    float m_rate;
    float m_scale = 1.0f;
    // The seconds simulated since construction or Restart, advanced only by Prepare.
    float m_age = 0.0f;
    float m_due = 0.0f; // particles owed by the rate, fractions kept
    bool m_burstDone = false;
    int m_totalEmitted = 0;
    // The emitter position after scaling, set by Move; new particles start around it and every
    // quad uses m_z.
    float m_x = 0.0f, m_y = 0.0f, m_z = 0.0f;
};

} // namespace PyroParticles::impl
