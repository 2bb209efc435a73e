#pragma once
// vux::ParticleEmitterEventSink: listeners of an emitter's start and restarts.

namespace vux {

class ParticleEmitter;

class ParticleEmitterEventSink {
public:
    virtual void Started(ParticleEmitter&) {}
    virtual void Restarted(ParticleEmitter&) {}

protected:
    ~ParticleEmitterEventSink() = default;
};

} // namespace vux
