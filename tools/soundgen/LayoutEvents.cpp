// Walking the data's XML files for sound descriptions and the event names they hold
#include "LayoutEvents.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>

namespace SoundGen {

namespace {

// Strips spaces, tabs, carriage returns and newlines from both ends only. A null pointer and an
// all-whitespace text both give an empty string, so "  ui_click\n" becomes "ui_click" and "\t\n"
// becomes "".
std::string Trimmed(const char* text) {
    std::string s = text ? text : "";
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Only the first text child counts, trimmed. Later text nodes and text inside child elements are
// ignored, so <Sound>ding<Start>x</Start></Sound> gives "ding". An element with no text child
// gives "".
std::string OwnText(const TiXmlElement& element) {
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling())
        if (child->ToText()) return Trimmed(child->Value());
    return std::string();
}

// Appends to the caller's vector through a reference, so that vector must outlive the collector.
// Each entry's location is the file label plus the element path from the root.
class Collector {
public:
    Collector(std::string file, std::vector<LayoutEvent>& out) : mFile(std::move(file)), mOut(out) {}

    // The type of a layout object is the element two levels above its
    // keys (TParticleEmitter/Name/Sound), so the walk carries two tags.
    void WalkRoot(const TiXmlElement& root) { WalkTyped(root, std::string(), std::string(), std::string()); }

private:
    // The parent and grandparent tags shift down one level per call. At
    // TParticleEmitter/Name/Sound the Sound call sees parent "Name" and grandparent
    // "TParticleEmitter". Each handled case returns, so nothing below a recognised sound element
    // is walked again.
    void WalkTyped(const TiXmlElement& element, const std::string& path, const std::string& parent,
                   const std::string& grandparent) {
        const std::string tag = element.Value();
        const std::string here = path.empty() ? tag : path + "/" + tag;
        // Every child element of a TTavoSound or TTavoMusic is one description, whatever its tag,
        // and its tag is appended to the path.
        if (tag == "TTavoSound" || tag == "TTavoMusic") {
            for (const TiXmlElement* sound = element.FirstChildElement(); sound; sound = sound->NextSiblingElement())
                Description(*sound, here + "/" + sound->Value());
            return;
        }
        // A "Sound" under any other grandparent, apart from TMessage below, is not a description
        // and falls through to the plain walk of its children.
        if (tag == "SoundPressed" || tag == "SoundMouseover" || tag == "SlideTavoEvent" ||
            (tag == "Sound" && (grandparent == "TParticleEmitter" || grandparent == "TSpriteAni"))) {
            Description(element, here);
            return;
        }
        // These carry the event name as their own text only, so any Start, Stop or list children
        // are not read.
        if ((tag == "Sound" && grandparent == "TMessage") || tag == "SoundSource") {
            Add(OwnText(element), here);
            return;
        }
        for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
            WalkTyped(*child, here, tag, parent);
    }

    // A sound description: "Start" (or the element's own text), "StartList",
    // "Stop" and "StopList".
    void Description(const TiXmlElement& element, const std::string& where) {
        // A missing Start, or one that trims to empty, falls back to the element's own text. Only
        // the first Start, Stop, StartList and StopList child is read. Every Event inside the two
        // lists is added.
        const TiXmlElement* start = element.FirstChildElement("Start");
        const std::string first = start ? Trimmed(start->GetText()) : std::string();
        Add(first.empty() ? OwnText(element) : first, where);
        if (const TiXmlElement* stop = element.FirstChildElement("Stop")) Add(Trimmed(stop->GetText()), where);
        for (const char* list : {"StartList", "StopList"})
            if (const TiXmlElement* events = element.FirstChildElement(list))
                for (const TiXmlElement* e = events->FirstChildElement("Event"); e; e = e->NextSiblingElement("Event"))
                    Add(Trimmed(e->GetText()), where);
    }

    // Empty names are dropped. Duplicates are kept in discovery order, each with its own location.
    void Add(const std::string& name, const std::string& where) {
        if (!name.empty()) mOut.push_back({name, mFile + ": " + where});
    }

    std::string mFile;
    std::vector<LayoutEvent>& mOut;
};

} // namespace

// Appends to `events` without clearing it. When a later file fails, the entries from earlier files
// stay in `events` while false is returned. Only direct entries of <data>/xml are read, with the
// extension compared exactly as ".xml".
bool CollectLayoutEvents(const std::string& dataFolder, std::vector<LayoutEvent>& events, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dataFolder) / "xml";
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
    if (ec) {
        error = "cannot list " + folder.string() + ": " + ec.message();
        return false;
    }
    // Sorting the paths makes the order of the collected events the same on every run, whatever
    // order the directory listing gives.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        TiXmlDocument document;
        if (!document.LoadFile(file.string())) {
            error = file.string() + ": " + document.ErrorDesc();
            return false;
        }
        if (const TiXmlElement* root = document.RootElement())
            Collector("xml/" + file.filename().string(), events).WalkRoot(*root);
    }
    return true;
}

} // namespace SoundGen
