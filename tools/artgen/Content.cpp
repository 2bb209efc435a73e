// Reading the ground, building and grid descriptions of a data directory.
#include "Content.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {

// Returns the text of the first child element called name, or the fallback when the parent is
// null, the child is missing or the child has no text.
std::string Text(const TiXmlElement* parent, const char* name, const std::string& fallback = std::string()) {
    const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr;
    return e && e->GetText() ? std::string(e->GetText()) : fallback;
}

// An absent or empty element yields the fallback; text that std::stoi rejects, including an
// out-of-range value, becomes a runtime_error naming the element. A leading number followed by
// other characters, such as "12px", still parses as 12.
int Int(const TiXmlElement* parent, const char* name, int fallback) {
    const std::string t = Text(parent, name);
    if (t.empty()) return fallback;
    try {
        return std::stoi(t);
    } catch (const std::exception&) {
        throw std::runtime_error(std::string(name) + " is not a number: " + t);
    }
}

// A resource name becomes a file below the output folder: it must stay
// there (no absolute path, no "..", no backslash).
const std::string& SafeName(const std::string& name, const char* what) {
    // Rejects an empty name, a leading slash, any backslash, and ".." as the whole name, a leading
    // segment, a middle segment or a final segment. For example, "a/../b" and "a/.." fail, while
    // "..x" and "a..b" pass.
    const bool bad = name.empty() || name.front() == '/' || name.find('\\') != std::string::npos || name == ".." ||
                     name.rfind("../", 0) == 0 || name.find("/../") != std::string::npos ||
                     (name.size() >= 3 && name.compare(name.size() - 3, 3, "/..") == 0);
    if (bad) throw std::runtime_error(std::string(what) + " does not name a file below the data folder: " + name);
    return name;
}

// A frame must have room for its footprint and fit a 1024 x 1024 texture
// page; a strip holds at most 64 frames.
void CheckFrame(const Grid& grid, const std::string& name, int anchorX, int anchorY, int w, int h, int frames) {
    // With the default grid (ax and bx 64, ay 32), a 2 x 2 footprint with anchor (10, 0) gives a
    // frame of 10 + 128 + 128 = 266 by 0 + 64 = 64.
    const int fw = FrameWidth(grid, anchorX, w, h), fh = FrameHeight(grid, anchorY, w);
    if (w < 1 || h < 1 || frames < 1 || anchorX < 0 || anchorY < 0 || fw > 1024 || fh > 1024 || frames > 64)
        throw std::runtime_error(name + ": its size, anchor or frame count cannot make a picture");
}

// Only the exact text "true" counts as true; a missing element, "True" or "1" is false.
bool Bool(const TiXmlElement* parent, const char* name) { return Text(parent, name) == "true"; }

void Load(TiXmlDocument& doc, const std::string& path) {
    // Throws both when the file cannot be parsed and when it parses without a root element, so
    // callers can use RootElement() without a null check.
    if (!doc.LoadFile(path.c_str()) || !doc.RootElement()) throw std::runtime_error("cannot read " + path);
}

} // namespace

// The grid must be read first, because CheckFrame measures every ground element and building
// against content.grid.
Content ReadContent(const std::string& data) {
    Content content;
    {
        TiXmlDocument doc;
        Load(doc, data + "/xml/maps/Varno.xml");
        // A missing Traits element is passed on as null; Text then returns nothing and each grid
        // value keeps its default.
        const TiXmlElement* traits = doc.RootElement()->FirstChildElement("Traits");
        content.grid.ax = Int(traits, "GridPointAX", 64);
        content.grid.ay = Int(traits, "GridPointAY", 32);
        content.grid.bx = Int(traits, "GridPointBX", 64);
        content.grid.by = Int(traits, "GridPointBY", 32);
    }
    {
        TiXmlDocument doc;
        Load(doc, data + "/xml/ground_elements.xml");
        const TiXmlElement* types = doc.RootElement()->FirstChildElement("Types");
        for (const TiXmlElement* type = types ? types->FirstChildElement() : nullptr; type;
             type = type->NextSiblingElement()) {
            const TiXmlElement* elements = type->FirstChildElement("Elements");
            for (const TiXmlElement* e = elements ? elements->FirstChildElement() : nullptr; e;
                 e = e->NextSiblingElement()) {
                GroundElementDesc d;
                // Each child of Types names a type, and each child of that type's Elements is one
                // element; their tag names become the type and the name.
                d.type = type->Value();
                d.name = e->Value();
                d.source = Text(e, "Source");
                d.width = Int(e, "Width", 1);
                d.height = Int(e, "Height", 1);
                d.anchorX = Int(e, "AnchorX", 0);
                d.anchorY = Int(e, "AnchorY", 0);
                d.frames = Int(e, "Frames", 1);
                // An element with no Source fails here, because an empty name is rejected.
                SafeName(d.source, "Source");
                CheckFrame(content.grid, d.name, d.anchorX, d.anchorY, d.width, d.height, d.frames);
                content.ground.push_back(d);
            }
        }
    }
    {
        TiXmlDocument doc;
        Load(doc, data + "/xml/buildings_info.xml");
        const TiXmlElement* root = doc.RootElement();
        // A missing Paths element leaves both folders at their defaults.
        const std::string path = Text(root->FirstChildElement("Paths"), "PathToElements", "project/Buildings");
        const std::string choices =
            Text(root->FirstChildElement("Paths"), "PathToChoiceButtons", "project/BuildingChoice");
        const TiXmlElement* list = root->FirstChildElement("Buildings");
        for (const TiXmlElement* b = list ? list->FirstChildElement("Building") : nullptr; b;
             b = b->NextSiblingElement("Building")) {
            BuildingDesc d;
            d.name = Text(b, "InternalName");
            d.category = Text(b, "BuildingCategory");
            d.year = Int(b, "AvailableDecade", 1920);
            d.sizeX = Int(b, "BuildingSizeX", 1);
            d.sizeY = Int(b, "BuildingSizeY", 1);
            d.element = path + "/" + Text(b, "ElementPath");
            d.choiceButton = choices + "/" + d.name;
            d.anchorX = Int(b, "AnchorX", 0);
            d.anchorY = Int(b, "AnchorY", 0);
            d.buildFrames = Int(b, "BuildFrames", 1);
            d.paintable = Bool(b, "PaintPossible");
            // A building is beach-only only if CanBuildOnLand is explicitly "false"; if that
            // element is missing, the building is not beach-only.
            d.beachOnly = Bool(b, "CanBuildOnBeach") && Text(b, "CanBuildOnLand") == "false";
            d.fancySuffix = Text(b, "FancyAnimationSuffix");
            d.fancyFrames = Int(b, "FancyAnimationFrames", 0);
            // The element path and the fancy suffix are checked together, since their joined text
            // is the name that becomes a file.
            SafeName(d.element + d.fancySuffix, "ElementPath");
            // The name is also a file name of the build menu's and the change popup's pictures.
            if (d.name.find('/') != std::string::npos)
                throw std::runtime_error("InternalName does not name a file below the data folder: " + d.name);
            // This also rejects an empty InternalName.
            SafeName(d.name, "InternalName");
            SafeName(d.choiceButton, "PathToChoiceButtons");
            // The longest strip is checked against the 64-frame limit: with BuildFrames 3 and
            // FancyAnimationFrames 12, the check uses 12. With neither set, it uses 1.
            CheckFrame(content.grid, d.name, d.anchorX, d.anchorY, d.sizeX, d.sizeY,
                       std::max({d.buildFrames, d.fancyFrames, 1}));
            if (d.fancySuffix.find('/') != std::string::npos)
                throw std::runtime_error(d.name + ": FancyAnimationSuffix names a folder: " + d.fancySuffix);
            content.buildings.push_back(d);
        }
    }
    {
        TiXmlDocument doc;
        Load(doc, data + "/xml/levels.xml");
        const TiXmlElement* root = doc.RootElement();
        int levels = 0;
        // Only the count of level elements is used here, not their contents.
        for (const TiXmlElement* l = root->FirstChildElement("level"); l; l = l->NextSiblingElement("level")) ++levels;
        content.firstYear = Int(root, "StartYear", 1920);
        // One year mark per level year; a century of them is already far more than a game holds.
        if (levels < 1 || levels > 200 || content.firstYear < 1 || content.firstYear > 9999 - levels)
            throw std::runtime_error("xml/levels.xml: its start year and level count cannot make year marks");
        content.lastYear = content.firstYear + levels - 1;
    }
    return content;
}

int FrameWidth(const Grid& grid, int anchorX, int w, int h) {
    // The frame spans the footprint's full horizontal extent, w steps along axis A plus h steps
    // along axis B, plus the anchor offset, rounded to whole pixels.
    return anchorX + static_cast<int>(std::lround(w * grid.ax + h * grid.bx));
}

// The height covers the anchor offset plus w steps of A's vertical component. The footprint's
// depth h does not enter the height.
int FrameHeight(const Grid& grid, int anchorY, int w) { return anchorY + static_cast<int>(std::lround(w * grid.ay)); }

} // namespace artgen
