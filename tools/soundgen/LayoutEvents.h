#pragma once
// Collecting the sound event names that the settings and layouts of a data folder make the game send

#include <string>
#include <vector>

namespace SoundGen {

struct LayoutEvent {
    std::string name;
    std::string where; // file and element path
};

// Every event name of every sound description in data/xml/*.xml: the
// "TTavoSound" and "TTavoMusic" elements, buttons' "SoundPressed" and
// "SoundMouseover", the "Sound" of particle emitters and sprite animations,
// the HUD's "SlideTavoEvent", messages' "Sound" and text fields'
// "SoundSource". False with a reason when a file cannot be read.
bool CollectLayoutEvents(const std::string& dataFolder, std::vector<LayoutEvent>& events, std::string& error);

} // namespace SoundGen
