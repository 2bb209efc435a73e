#pragma once
// The particle library's interface: entry points, library, effect file, emitter, file reader and exception.

#include <cstdint>
#include <string>

#include "PyroExport.h"
#include "PyroGraphics.h"

namespace PyroParticles {

// The one version a host may ask CreateParticleLibrary for.
constexpr std::uint32_t PYRO_SDK_VERSION = 0x1010A;

// Every failure of the library: a narrow message naming the place.
class PYRO_API CPyroException {
public:
    explicit CPyroException(std::string message) : m_message(std::move(message)) {}
    const char* GetExceptionMessage() const { return m_message.c_str(); }

private:
    std::string m_message;
};

// Implemented by the host over its own streams.
class PYRO_API IPyroFileIO {
public:
    // Bytes read, fewer at the end, 0 on an error.
    virtual std::uint32_t Read(void* buffer, std::uint32_t size) = 0;
    virtual std::uint32_t Write(const void* buffer, std::uint32_t size) = 0;
    // origin: 0 from the start, 1 from the current position, 2 from the end.
    // Returns the position afterwards.
    virtual std::int32_t Seek(std::int32_t offset, int origin) = 0;
    virtual std::int32_t Tell() = 0;
    virtual ~IPyroFileIO() = default;
};

// Particle states of GetParticleState.
enum ParticleState : int {
    ParticlesNone = 0,
    ParticlesLive = 1,
};

class PYRO_API IPyroParticleEmitter {
public:
    // Back to its start: no particles, emission from the beginning, the seed's
    // first number next.
    virtual void Restart() = 0;
    virtual int GetLiveParticleCount() const = 0;
    // Draws the live particles through the library's device.
    virtual void Render() = 0;
    // Moves the source to (x, y, z) × scale and, with emitNew, emits what
    // falls due in elapsed seconds.
    virtual void Move(float time, float elapsed, float x, float y, float z, bool emitNew) = 0;
    virtual void GetPosition(float& x, float& y, float& z) const = 0;
    // Ages and moves the particles; called before Move.
    virtual void Prepare(float time, float elapsed) = 0;
    virtual int GetTotalEmitted() const = 0;
    virtual const char* GetName() const = 0;
    virtual float GetDuration() const = 0;
    virtual float GetStartTime() const = 0;
    virtual std::uint32_t GetSeed() const = 0;
    virtual int GetMaxParticles() const = 0;
    virtual bool IsFinished() const = 0;
    // Mean particle life in seconds.
    virtual float GetLifeTime() const = 0;
    // ParticlesLive while live particles remain, else ParticlesNone.
    virtual int GetParticleState() const = 0;
    virtual float GetEmissionRate() const = 0;
    virtual void SetEmissionRate(float rate) = 0;
    virtual int GetBurst() const = 0;
    virtual float GetAge() const = 0;
    virtual void SetScale(float scale) = 0;
    virtual float GetScale() const = 0;

protected:
    ~IPyroParticleEmitter() = default;
};

class PYRO_API IPyroFile {
public:
    // Makes the device objects (textures); once, after loading.
    virtual void CreateTextures() = 0;
    // Gives the device objects back; before destruction.
    virtual void DestroyTextures() = 0;
    // Throws CPyroException when there is no emitter of that name.
    virtual IPyroParticleEmitter* GetFileEmitter(const char* name) = 0;
    virtual int GetNumEmitters() const = 0;
    virtual int GetNumTextures() const = 0;
    // Null past the end.
    virtual IPyroParticleEmitter* GetFileEmitter(int index) = 0;
    virtual const char* GetFileName() const = 0;
    // Deletes the file object when flags has bit 1.
    virtual void Destroy(int flags) = 0;

protected:
    ~IPyroFile() = default;
};

class PYRO_API IPyroParticleLibrary {
public:
    // Reads the whole effect file through the reader during the call.
    virtual IPyroFile* LoadPyroFile(IPyroFileIO* file) = 0;
    virtual std::uint32_t GetVersion() const = 0;
    virtual void Init(PyroGraphics::IDevice* device) = 0;
    virtual void Done() = 0;

protected:
    ~IPyroParticleLibrary() = default;
};

} // namespace PyroParticles

extern "C" {
// Null unless version is PYRO_SDK_VERSION.
PYRO_API PyroParticles::IPyroParticleLibrary* CreateParticleLibrary(std::uint32_t version);
PYRO_API void DestroyParticleLibrary(PyroParticles::IPyroParticleLibrary* library);
}
