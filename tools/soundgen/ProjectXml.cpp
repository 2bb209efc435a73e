// The sound project: master section, the Sfx, Environments and Music buses, volume automation and event graphs
#include "ProjectXml.h"

#include <vector>

#include "SoundEvents.h"

namespace SoundGen {

namespace {

// Fades of the looping sounds in milliseconds: music cross-fades slowly, the
// rest starts at once and dies away quickly.
constexpr int kMusicAttack = 400;
constexpr int kMusicRelease = 1500;
constexpr int kLoopAttack = 30;
constexpr int kLoopRelease = 250;

// The balance of the three buses at full slider volume: music and
// surroundings sit under the effects, and the sum of all three keeps its
// peaks under full scale.
const char* ChannelLevel(Bus bus) {
    switch (bus) {
    case Bus::Sfx:
        return "0.8";
    case Bus::Environments:
        return "0.55";
    case Bus::Music:
        return "0.6";
    }
    return "1.0";
}

class Writer {
public:
    void Patch(const std::string& name, const std::string& type, const std::string& body = std::string()) {
        mText += "  <PropertySet>\n    <Name>" + name + "</Name>\n    <PlayerType>" + type + "</PlayerType>\n";
        mText += body;
        mText += "  </PropertySet>\n";
    }
    std::string Done() const { return mText + "</Project>\n"; }
    std::string mText = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project>\n  <Name>Sounds</Name>\n";
};

std::string Key(const std::string& key, const std::string& value) {
    return "    <" + key + ">" + value + "</" + key + ">\n";
}

std::string List(const std::string& key, const std::vector<std::string>& names) {
    std::string text = "    <" + key + ">\n      <StringList>\n";
    for (const std::string& name : names) text += "        <String>" + name + "</String>\n";
    return text + "      </StringList>\n    </" + key + ">\n";
}

std::string ResourceName(const std::string& clip) { return "Clip " + clip; }

std::string Box(const SoundEvent& event, std::size_t frames, bool loop) {
    std::string body =
        Key("ResourceName", ResourceName(event.clip)) + Key("OutputBusMixerChannel", BusChannelName(event.bus));
    if (loop) {
        const std::string end = std::to_string(frames);
        body += Key("Stream", event.bus == Bus::Music ? "true" : "false") + Key("ResourceLoopEnabled", "true") +
                Key("ResourceLoopStartPosition", "0") + Key("ResourceLoopEndPosition", end) +
                Key("ResourceEndPosition", end);
    }
    return body;
}

} // namespace

std::string ClipUrl(const std::string& clip) { return clip + ".ogg"; }

std::string ProjectXml(const std::map<std::string, std::size_t>& clipFrames) {
    Writer w;
    w.Patch("Project Settings", "ProjectSettings", Key("LoadPriority", "0"));

    // The master section and one bus per volume slider of the game.
    w.Patch("Master Bus Bus", "Bus");
    w.Patch("Master Bus", "MixerChannel", Key("ChildName", "Master Bus Bus"));
    for (Bus bus : {Bus::Sfx, Bus::Environments, Bus::Music}) {
        const std::string channel = BusChannelName(bus);
        w.Patch(channel + " Bus", "Bus", Key("OutputBusMixerChannel", "Master Bus"));
        w.Patch(channel, "MixerChannel", Key("ChildName", channel + " Bus") + Key("Volume", ChannelLevel(bus)));
    }

    // "Sfx Volume" and its kin: the event's one value drives the channel's
    // volume through an automation clip of a track that ticks while it plays.
    for (Bus bus : {Bus::Sfx, Bus::Environments, Bus::Music}) {
        const std::string channel = BusChannelName(bus);
        const std::string event = channel + " Volume";
        w.Patch(event + " Value", "Parameter", Key("Index", "0"));
        w.Patch(event + " Automation", "AutomationClip",
                Key("AutomationTarget", channel) + Key("AutomationController", "Volume") +
                    List("ParameterList", {event + " Value"}));
        w.Patch(event + " Track", "TrackPlayer", List("Automation", {event + " Automation"}));
        w.Patch(event, "Arrangement",
                List("SoundList", {event + " Track"}) + List("ParameterList", {event + " Value"}));
    }

    for (const auto& [clip, frames] : clipFrames)
        w.Patch(ResourceName(clip), "SampleResource",
                Key("Url", ClipUrl(clip)) + Key("ResourceEndPosition", std::to_string(frames)));

    // A single shot is a loop box under the event's own name. A looping sound
    // is a group whose two channels exclude each other: the start channel
    // plays the envelope over the loop box, the stop channel, playing, stops
    // it (the envelope then fades it out).
    std::vector<std::string> groups;
    for (const SoundEvent& event : SoundEvents()) {
        const std::size_t frames = clipFrames.at(event.clip);
        if (event.stop.empty()) {
            w.Patch(event.name, "LoopBox", Box(event, frames, false));
            continue;
        }
        const bool music = event.bus == Bus::Music;
        w.Patch(event.name + " Box", "LoopBox", Box(event, frames, true));
        w.Patch(event.name + " Fade", "Envelope",
                Key("Enabled", "true") + Key("Attack", std::to_string(music ? kMusicAttack : kLoopAttack)) +
                    Key("Release", std::to_string(music ? kMusicRelease : kLoopRelease)) +
                    Key("ChildName", event.name + " Box"));
        w.Patch(event.name, "MixerChannel", Key("ChildName", event.name + " Fade"));
        w.Patch(event.stop, "MixerChannel");
        w.Patch(event.name + " Group", "Mixer",
                Key("MutualExclusionEnabled", "true") + List("SoundList", {event.name, event.stop}));
        groups.push_back(event.name + " Group");
    }
    // Built at start-up, so that every channel knows its group before the
    // first event arrives.
    w.Patch("Root Mixer", "Mixer", List("SoundList", groups));
    w.Patch("Root Control Mixer Channel", "MixerChannel", Key("ChildName", "Root Mixer"));
    return w.Done();
}

} // namespace SoundGen
