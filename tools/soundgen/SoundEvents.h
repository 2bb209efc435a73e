#pragma once
// The game's sound events: every name the program sends, the clip that answers it and its bus

#include <string>
#include <vector>

namespace SoundGen {

// The three mix buses; the game's volume sliders act on them.
enum class Bus { Sfx, Environments, Music };

struct SoundEvent {
    std::string name; // the event name, verbatim as the game sends it
    std::string stop; // the event that stops it (a looping sound), or empty for a single shot
    std::string clip; // the synthesised clip (tavgen effect or music name)
    Bus bus = Bus::Sfx;
    std::string sender; // where the game sends it from
};

// Every sound event of the game in a fixed order, single shots and loops.
const std::vector<SoundEvent>& SoundEvents();

// The three volume events the program's sound engine sends with one value each.
const std::vector<std::string>& VolumeEvents();

const char* BusChannelName(Bus bus);

// Every clip the events use, each once, in first-use order.
std::vector<std::string> ClipsInUse();

} // namespace SoundGen
