// Starting and stopping the audio runtime, and sending it events and volumes.
#include "display/sound/TavoSoundEngine.h"

#include "TavoAPI.h"
#include "core/Conversions.h"
#include "core/Log.h"
#include "core/ResourceLocator.h"

namespace vux {

namespace {

const char* const VolumeParameterNames[SoundChannelCount] = {"Sfx Volume", "Environments Volume", "Music Volume"};

// Layout sounds are not started at (almost) no effect volume.
constexpr float SilentSfxVolume = 0.01f;

bool IsSoundUsable(const Sound& sound) { return sound.IsHardwareAvailable() && sound.IsEnabled(); }

} // namespace

TavoSoundEngine::TavoSoundEngine(Window* window, const std::wstring& dataFolder, Sound& sound)
    : m_dataFolder(dataFolder), m_window(window), m_sound(sound) {
    m_initialized = IsSoundUsable(m_sound);
    if (m_initialized) {
        m_counted = true;
        if (s_instanceCount++ == 0) {
            InitRuntime();
            GetLogChannel("sound-debug", LogInfo) << L"Sound hardware is available and TavoSoundEngine is initialized.";
        } else {
            // The runtime is one per process: this engine sends to the one the first started.
            GetLogChannel("sound-debug", LogError)
                << L"Multiple instances of TavoSoundEngine are not supported by TAVO runtime.";
        }
    }
    m_sound.AddEventSink(this);
    if (m_window) m_window->AddEventSink(this);
}

TavoSoundEngine::~TavoSoundEngine() {
    m_sound.RemoveEventSink(this);
    if (m_window) m_window->RemoveEventSink(this);
    // An engine that did not count itself leaves the count alone; when sound
    // was switched on after its creation it started the runtime itself, and
    // with no counted engine left it must stop it too.
    if (m_counted) --s_instanceCount;
    if (s_instanceCount == 0 && m_initialized) {
        GetLogChannel("sound-debug", LogInfo) << L"TavoSoundEngine before shutdown.";
        TavoShutdown();
        GetLogChannel("sound-debug", LogInfo) << L"TavoSoundEngine shutdown.";
    }
}

void TavoSoundEngine::PlayEvent(const std::string& name, int flags) {
    if (!m_initialized) return;
    if (flags == (TavoEventLayoutSound | TavoEventStart) && m_sound.GetVolume(SoundChannelSfx) <= SilentSfxVolume)
        return;
    const std::string expanded = ExpandLanguagePlaceholderNarrow(std::string(), name);
    TavoEvent(expanded.c_str());
    GetLogChannel("sound-debug", LogInfo) << expanded;
}

void TavoSoundEngine::SetParameter(const std::string& name, double value) {
    if (!m_initialized) return;
    const std::string expanded = ExpandLanguagePlaceholderNarrow(std::string(), name);
    TavoEvent(expanded.c_str(), value);
    GetLogChannel("sound-debug", LogInfo) << expanded << "( " << value << " )";
}

void TavoSoundEngine::SendVolume(unsigned channel) {
    if (channel >= SoundChannelCount) return;
    SetParameter(VolumeParameterNames[channel], static_cast<double>(m_sound.GetVolume(channel)));
}

void TavoSoundEngine::InitRuntime() {
    // The window handle is opaque to the runtime on Linux: its output does not need it.
    void* handle = m_window ? static_cast<void*>(m_window->GetHandle()) : nullptr;
    TavoInit(WideToUtf8(m_dataFolder).c_str(), handle);
    for (unsigned channel = 0; channel < SoundChannelCount; ++channel) SendVolume(channel);
}

void TavoSoundEngine::StateChanged(Sound& sound) {
    const bool usable = IsSoundUsable(sound);
    if (usable == m_initialized) return;
    m_initialized = usable;
    if (usable)
        InitRuntime();
    else
        TavoShutdown();
}

void TavoSoundEngine::VolumeChanged(Sound& sound, unsigned channel) {
    (void)sound;
    SendVolume(channel);
}

} // namespace vux
