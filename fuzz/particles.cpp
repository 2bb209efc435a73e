// Fuzz target "particles": a particle effect file loaded by the particle library, each emitter stepped and drawn.
#include <cstdint>
#include <string>

#include "BytesInputStream.h"
#include "FuzzRenderer.h"
#include "FuzzWorld.h"
#include "core/Exception.h"
#include "display/particles/ParticleEffectsFile.h"
#include "display/particles/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld::Instance();
    vux::test::RecordingRenderer& renderer = FuzzRenderer::Instance();
    try {
        vux::RefCounterPtr<vux::ParticleEffectsFile> file(
            new vux::ParticleEffectsFile(&renderer, new BytesInputStream(L"input.pyro", AsText(data, size))));
        const int count = file->GetEmitterCount();
        for (int index = 0; index < count && index < 16; ++index) {
            const std::string name = file->GetEmitterName(index);
            vux::RefCounterPtr<vux::ParticleEmitter> emitter(new vux::ParticleEmitter(file, name));
            emitter->SetRestartPeriod(0.5f);
            // A second of the effect in steps of a game frame, drawn every other step.
            for (int step = 0; step < 20; ++step) {
                emitter->Update(0.05f, true);
                if (step % 2 == 1) emitter->Render();
                if (emitter->GetLibraryEmitter().GetLiveParticleCount() >
                    emitter->GetLibraryEmitter().GetMaxParticles())
                    Fail("an emitter holds more live particles than its maximum");
            }
        }
    } catch (const vux::Exception&) {
    }
    return 0;
}
