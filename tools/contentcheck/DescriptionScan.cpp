// Reading xml/buildings_info.xml, xml/ground_elements.xml, the maps and xml/levels.xml for what they name.

#include "DescriptionScan.h"

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/ResourceLocator.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "core/XmlNode.h"
#include "model/base/EnumNames.h"
#include "model/content/BuildingInfo.h"

namespace ContentCheck {

namespace {

using vux::RefCounterPtr;
using vux::XmlNode;

// The descriptions the model reads; LoadDocument cuts off their ".xml" to form the locator.
constexpr const wchar_t* kBuildings = L"xml/buildings_info.xml";
constexpr const wchar_t* kGround = L"xml/ground_elements.xml";
constexpr const wchar_t* kLevels = L"xml/levels.xml";

// On success returns the root and records nothing; otherwise it adds a failed Description request
// for the file, carrying the exception message or "missing", and returns null so callers can skip
// that file.
RefCounterPtr<XmlNode> LoadDocument(DataFolder& data, const std::wstring& file, RequestList& out) {
    RefCounterPtr<XmlNode> root;
    // Assumes a name ending in ".xml": "xml/levels.xml" becomes "xml/levels".
    const std::wstring locator = file.substr(0, file.size() - 4);
    Request request = NamedRequest(ResourceKind::Description, file, L"the game model");
    try {
        if (data.GetSettingsCache().cache->Load(vux::ResourceLocator(locator), root, true) && root) return root;
    } catch (const vux::Exception& error) {
        request.ReadError = error.GetMessage();
    }
    if (request.ReadError.empty()) request.ReadError = L"missing";
    out.push_back(request);
    return RefCounterPtr<XmlNode>();
}

// Returns null when the node has no child of that name.
RefCounterPtr<XmlNode> Child(const XmlNode& node, const wchar_t* name) {
    RefCounterPtr<XmlNode> child;
    node.GetChild(name, child);
    return child;
}

// The fallback applies both when the child is absent and when its text is not an integer:
// "<Frames>abc</Frames>" gives the fallback.
int IntChild(const XmlNode& node, const wchar_t* name, int fallback) {
    bool missing = false;
    const std::wstring text = node.GetChildText(name, std::wstring(), &missing);
    int value = fallback;
    if (!missing && !vux::ParseInt(text, value)) value = fallback;
    return value;
}

// A strip of the given frame count whose anchor must lie inside one frame.
Request Picture(const std::wstring& locator, const std::wstring& who, int frames, int anchorX, int anchorY) {
    Request request = PictureRequest(locator, who, frames);
    request.Anchor = PixelSize{anchorX, anchorY};
    return request;
}

// A single-frame picture that must be exactly width by height.
Request SizedPicture(const std::wstring& locator, const std::wstring& who, int width, int height) {
    Request request = PictureRequest(locator, who, 1);
    request.FrameSize = PixelSize{width, height};
    return request;
}

// A request that has failed before it is checked: the Checker reports its ReadError as it stands.
Request DataFailure(const std::wstring& what, const std::wstring& who, const std::wstring& problem) {
    Request broken = NamedRequest(ResourceKind::Description, what, who);
    broken.ReadError = problem;
    return broken;
}

// Layout groups whose children name the demolition pictures, the ruin pictures and the landmark
// animation strips.
constexpr const wchar_t* kDemolishPictures = L"project/Screens/City/OverlayObjects/TImage";
constexpr const wchar_t* kRuinPictures = L"project/Screens/City/Disaster/Objects/TImage";
constexpr const wchar_t* kLandmarkStrips = L"project/Screens/City/DecadeBuildingAnimation/TSpriteAni";

// The shared demolition picture of a type, as the city view chooses it ("Demolish..."); its ruin is "Destroyed..."
// with the same ending.
std::wstring SharedDemolishEnding(const CityCore::BuildingInfo& type) {
    // Green overrides the size. Only 2x3 and 1x2 are Small and 3x3 is Medium; everything else, 2x2
    // or 3x2 included, is Big.
    if (type.demolish.DemolishGreen) return L"Green";
    const int x = type.BuildingSizeX;
    const int y = type.BuildingSizeY;
    if ((x == 2 && y == 3) || (x == 1 && y == 2)) return L"Small";
    if (x == 3 && y == 3) return L"Medium";
    return L"Big";
}

// Every footprint's demolition and ruin picture: the one drawn for the footprint ("<shared><columns>x<rows>") when
// the layout has it, else the shared one, must be there; and each footprint's own picture must serve a footprint
// of a type whose shared picture it stands in for. Their strips are checked with the layout's other pictures.
void CollectFootprintPictures(DataFolder& data, const std::map<std::wstring, std::wstring>& footprints,
                              RequestList& out) {
    // The same rules run once for the demolition group and once for the ruin group.
    for (const auto& [prefix, group] : {std::pair{std::wstring(L"Demolish"), std::wstring(kDemolishPictures)},
                                        std::pair{std::wstring(L"Destroyed"), std::wstring(kRuinPictures)}}) {
        // The footprint-specific pictures some type actually uses, for the leftover check below.
        std::set<std::wstring> used;
        for (const auto& [key, who] : footprints) {
            // key: "<ending> <columns>x<rows>"
            const std::size_t space = key.find(L' ');
            // Key "Small 2x3" with prefix "Demolish" gives the shared picture "DemolishSmall" and
            // the footprint's own "DemolishSmall2x3".
            const std::wstring shared = prefix + key.substr(0, space);
            const std::wstring own = shared + key.substr(space + 1);
            RefCounterPtr<vux::SettingsNode> node;
            // A footprint's own picture, when the layout has it, replaces the shared one; only
            // when it is absent must the shared picture's layout entry exist.
            if (vux::TryLoadSettingsNode(data.GetSettingsCache(), group + L"/" + own, node)) {
                used.insert(own);
                continue;
            }
            out.push_back(NamedRequest(ResourceKind::Layout, group + L"/" + shared, who + L" (" + key + L")"));
        }
        RefCounterPtr<vux::SettingsNode> pictures;
        if (!vux::TryLoadSettingsNode(data.GetSettingsCache(), group, pictures)) continue;
        // Matches whole names like "DemolishBig4x4"; shared names such as "DemolishBig" have no
        // size and never match.
        const std::wregex footprint(prefix + L"[A-Za-z]+[0-9]+x[0-9]+");
        RefCounterPtr<vux::SettingsNodeEnumerator> children = pictures->GetEnumerator();
        RefCounterPtr<vux::SettingsNode> child;
        while (children->Next(child)) {
            const std::wstring name = child->GetName();
            // An own picture no type's footprint uses is reported against the buildings
            // description.
            if (std::regex_match(name, footprint) && used.count(name) == 0)
                out.push_back(DataFailure(group + L"/" + name, std::wstring(kBuildings),
                                          L"drawn for a footprint no building type of that picture has"));
        }
    }
}

// Choice buttons and their looks are 112 × 84, the change popup's pictures 200 × 150.
void CollectBuildings(DataFolder& data, RequestList& out, int startYear) {
    // A missing or unreadable buildings file has already been recorded by LoadDocument, so the
    // scan just stops.
    const RefCounterPtr<XmlNode> root = LoadDocument(data, kBuildings, out);
    if (!root) return;
    const RefCounterPtr<XmlNode> paths = Child(*root, L"Paths");
    const RefCounterPtr<XmlNode> buildings = Child(*root, L"Buildings");
    // Both sections are required for any type to be built, so either one missing ends the scan
    // with a single failure.
    if (!paths || !buildings) {
        Request broken = NamedRequest(ResourceKind::Description, kBuildings, L"CityCore::BuildingInfoFactory");
        broken.ReadError = L"no Paths or no Buildings section";
        out.push_back(broken);
        return;
    }
    // One set of shared sections, carrying the levels' start year, serves every type constructed
    // below.
    CityCore::BuildingFileSections sections;
    sections.sizes = Child(*root, L"BuildingSizes");
    sections.PathToElements = paths->GetChildText(L"PathToElements", std::wstring());
    sections.PathToChoiceButtons = paths->GetChildText(L"PathToChoiceButtons", std::wstring());
    sections.StartYear = startYear;
    // Counts only Building elements, from 1, for the "#3" name of a type without InternalName.
    int index = 0;
    // "<shared picture's ending> <columns>x<rows>" of every type that can be demolished or ruined, with a type that has
    // it.
    std::map<std::wstring, std::wstring> footprints;
    for (RefCounterPtr<XmlNode> node = buildings->GetFirstChild(); node; node = node->GetNextSibling()) {
        if (node->GetName() != L"Building") continue;
        ++index;
        const std::wstring name = node->GetChildText(L"InternalName", L"#" + std::to_wstring(index));
        const std::wstring who = std::wstring(kBuildings) + L": Buildings/Building[" + name + L"]";
        vux::RefCounterPtr<CityCore::BuildingInfo> type;
        try {
            // A type whose description throws is reported with the message and skipped, so it adds
            // no footprint and no pictures.
            type = new CityCore::BuildingInfo(*node, sections);
        } catch (const vux::Exception& error) {
            Request broken = NamedRequest(ResourceKind::Description, who, who);
            broken.ReadError = error.GetMessage();
            out.push_back(broken);
            continue;
        }
        // emplace keeps the first type seen for each footprint, and that type is named if the
        // footprint's picture is missing.
        footprints.emplace(SharedDemolishEnding(*type) + L" " + std::to_wstring(type->BuildingSizeX) + L"x" +
                               std::to_wstring(type->BuildingSizeY),
                           who);
        // The build strip, its frame count (at least 1) and its anchor; the fancy strip only when
        // it has frames.
        const int frames = type->build.BuildFrames > 0 ? type->build.BuildFrames : 1;
        out.push_back(Picture(type->GetBuildAnimationName(), who, frames, type->AnchorX, type->AnchorY));
        if (type->fancy.FancyAnimationFrames > 0)
            out.push_back(Picture(type->GetFancyAnimationName(), who, type->fancy.FancyAnimationFrames, type->AnchorX,
                                  type->AnchorY));
        // One colored picture for each color value from ColorPurple through ColorBlue, inclusive.
        if (type->paint.PaintPossible)
            for (int color = CityCore::ColorPurple; color <= CityCore::ColorBlue; ++color)
                out.push_back(Picture(type->GetColoredElementName(static_cast<CityCore::BuildingColor>(color)), who, 1,
                                      type->AnchorX, type->AnchorY));
        // The choice button and its four looks, at the button size.
        const std::wstring button = type->GetChoiceButtonPath();
        out.push_back(SizedPicture(button, who, 112, 84));
        for (const wchar_t* look : {L"_s", L"_m", L"_p", L"_g"})
            out.push_back(SizedPicture(button + look, who, 112, 84));
        // The change popup's picture, one per color for paintable types, else a single one.
        const std::wstring selected = L"gfx/project/game/popup_selected/buildings/" + type->InternalName;
        if (type->paint.PaintPossible) {
            for (int color = CityCore::ColorPurple; color <= CityCore::ColorBlue; ++color)
                out.push_back(SizedPicture(selected + L"_" + CityCore::ColorToName(color), who, 200, 150));
        } else {
            out.push_back(SizedPicture(selected, who, 200, 150));
        }
        // Checked as text area "project" with id "Buildings/<name>", because TextProblems splits
        // at the first slash.
        out.push_back(NamedRequest(ResourceKind::Text, L"project/Buildings/" + type->BuildingName, who));
        // Only a named fancy sound needs its sound layout entry.
        if (!type->fancy.FancySound.empty())
            out.push_back(NamedRequest(ResourceKind::Layout,
                                       L"project/Screens/City/Sounds/TTavoSound/" + type->fancy.FancySound, who));
    }
    if (const RefCounterPtr<XmlNode> decade = Child(*root, L"DecadeBuildings"))
        for (RefCounterPtr<XmlNode> node = decade->GetFirstChild(); node; node = node->GetNextSibling()) {
            // InternalName when given, else the element's own name, names both the landmark's text
            // and its strip.
            const std::wstring name = node->GetChildText(L"InternalName", node->GetName());
            const std::wstring who = std::wstring(kBuildings) + L": DecadeBuildings/" + node->GetName();
            out.push_back(NamedRequest(ResourceKind::Text, L"project/DecadeBuildings/" + name, who));
            // The finished landmark moves: its strip has frames to play.
            const std::wstring strip = std::wstring(kLandmarkStrips) + L"/" + name;
            RefCounterPtr<vux::SettingsNode> stripNode;
            // A missing Frames value reads as "1", so a strip without one is reported as not
            // moving.
            if (!vux::TryLoadSettingsNode(data.GetSettingsCache(), strip, stripNode))
                out.push_back(DataFailure(strip, who, L"no animation strip for the landmark"));
            else if (stripNode->GetValue(L"Frames", std::wstring(L"1")) == L"1")
                out.push_back(DataFailure(strip, who, L"a strip of one frame does not move"));
        }
    // Runs after every type so that all footprints are known.
    CollectFootprintPictures(data, footprints, out);
}

// The image series of the slide shows: "SlideSource" P shows P, P0, then P1, P2, ... up to the first gap; each
// picture there is checked, and a series without any is a failure.
void CollectSlideSeries(DataFolder& data, RequestList& out) {
    // Looks for the series directly on disk below the data directory, trying the .png, .jpg and
    // .jpeg extensions.
    const std::filesystem::path root(data.GetDirectory());
    const auto exists = [&root](const std::wstring& locator) {
        for (const char* extension : {".png", ".jpg", ".jpeg"})
            if (std::filesystem::exists(root / (vux::WideToUtf8(locator) + extension))) return true;
        return false;
    };
    for (const wchar_t* show :
         {L"framework/Screens/Intro", L"framework/Screens/Instructions", L"framework/Screens/Credits"}) {
        RefCounterPtr<vux::SettingsNode> slides;
        if (!vux::TryLoadSettingsNode(data.GetSettingsCache(), std::wstring(show) + L"/SlideScreens", slides)) continue;
        RefCounterPtr<vux::SettingsNodeEnumerator> children = slides->GetEnumerator();
        RefCounterPtr<vux::SettingsNode> child;
        while (children->Next(child)) {
            const std::wstring source = child->GetValue(L"SlideSource", std::wstring());
            if (source.empty()) continue;
            const std::wstring who = child->GetPath() + L"/SlideSource";
            std::vector<std::wstring> series;
            // P and P0 are each taken when present; then P1, P2, ... stop at the first gap: with
            // P, P1, P2 and P4 on disk the series is P, P1, P2.
            for (const std::wstring& first : {source, source + L"0"})
                if (exists(first)) series.push_back(first);
            for (int number = 1; exists(source + std::to_wstring(number)); ++number)
                series.push_back(source + std::to_wstring(number));
            if (series.empty()) out.push_back(DataFailure(source, who, L"no picture of the series"));
            for (const std::wstring& picture : series) out.push_back(PictureRequest(picture, who));
        }
    }
}

// Ground element names, with their pictures; the maps may place only those.
std::set<std::wstring> CollectGround(DataFolder& data, RequestList& out) {
    // Every element name is collected, even one without Source, because the maps may place it all
    // the same.
    std::set<std::wstring> names;
    const RefCounterPtr<XmlNode> root = LoadDocument(data, kGround, out);
    const RefCounterPtr<XmlNode> types = root ? Child(*root, L"Types") : RefCounterPtr<XmlNode>();
    // Without the file or its Types section the set stays empty, so the maps' tiles are all
    // reported as unknown.
    if (!types) return names;
    for (RefCounterPtr<XmlNode> type = types->GetFirstChild(); type; type = type->GetNextSibling()) {
        const RefCounterPtr<XmlNode> elements = Child(*type, L"Elements");
        if (!elements) continue;
        for (RefCounterPtr<XmlNode> element = elements->GetFirstChild(); element; element = element->GetNextSibling()) {
            names.insert(element->GetName());
            const std::wstring who = std::wstring(kGround) + L": " + element->GetPath();
            const std::wstring source = element->GetChildText(L"Source", std::wstring());
            if (source.empty()) {
                Request broken = NamedRequest(ResourceKind::Description, who, who);
                broken.ReadError = L"no Source";
                out.push_back(broken);
                continue;
            }
            // Frames default to 1 and the anchor to 0,0 when absent or not a number.
            out.push_back(Picture(source, who, IntChild(*element, L"Frames", 1), IntChild(*element, L"AnchorX", 0),
                                  IntChild(*element, L"AnchorY", 0)));
        }
    }
    return names;
}

// The error_code form makes a missing or unreadable maps folder give no entries instead of
// throwing.
void CollectMaps(DataFolder& data, const std::set<std::wstring>& elements, RequestList& out) {
    const std::filesystem::path folder = std::filesystem::path(data.GetDirectory()) / "xml" / "maps";
    std::error_code error;
    // A set sorts the map names and drops duplicates, so maps are scanned in name order.
    std::set<std::wstring> bases;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".xml") bases.insert(entry.path().stem().wstring());
    for (const std::wstring& base : bases) {
        const std::wstring who = L"xml/maps/" + base + L".xml";
        const RefCounterPtr<XmlNode> root = LoadDocument(data, who, out);
        const RefCounterPtr<XmlNode> tiles = root ? Child(*root, L"Tiles") : RefCounterPtr<XmlNode>();
        if (!tiles) continue;
        std::set<std::wstring> reported;
        for (RefCounterPtr<XmlNode> tile = tiles->GetFirstChild(); tile; tile = tile->GetNextSibling()) {
            const std::wstring source = tile->GetChildText(L"Source", std::wstring());
            // An unknown ground element is reported once per map, on its first tile; known ones
            // pass.
            if (elements.count(source) != 0 || !reported.insert(source).second) continue;
            Request broken =
                NamedRequest(ResourceKind::Description, L"ground element " + source, who + L": Tiles/Tile");
            broken.ReadError = L"not in " + std::wstring(kGround);
            out.push_back(broken);
        }
    }
}

} // namespace

// The levels file is read first for its StartYear (1920 when absent or unreadable); the buildings,
// slides, ground and maps are scanned even without it, and only the per-level part needs it.
void CollectDescriptionRequests(DataFolder& data, RequestList& out) {
    const RefCounterPtr<XmlNode> levels = LoadDocument(data, kLevels, out);
    const int startYear = levels ? IntChild(*levels, L"StartYear", 1920) : 1920;
    CollectBuildings(data, out, startYear);
    CollectSlideSeries(data, out);
    CollectMaps(data, CollectGround(data, out), out);
    if (!levels) return;

    // Level n plays in StartYear + n - 1; its year mark is the layout's Source + year (64 × 32).
    const std::wstring yearWho = L"CityCore::CityObjects (project/Screens/Interface/YearMarks/TImage/Year)";
    RefCounterPtr<vux::SettingsNode> yearNode;
    // Without the year layout entry or its Source, no year marks are requested.
    const std::wstring yearSource =
        vux::TryLoadSettingsNode(data.GetSettingsCache(), L"project/Screens/Interface/YearMarks/TImage/Year", yearNode)
            ? yearNode->GetValue(L"Source", std::wstring())
            : std::wstring();
    std::set<int> decades;
    int count = 0;
    for (RefCounterPtr<XmlNode> level = levels->GetFirstChild(); level; level = level->GetNextSibling()) {
        if (level->GetName() != L"level") continue;
        ++count;
        // LevelIndex defaults to the level's position among the "level" elements.
        const int index = IntChild(*level, L"LevelIndex", count);
        const int year = startYear + index - 1;
        // Each block of ten levels gives the decade of its first year: start 1920 with level 15
        // gives 1930; start 1925 with level 1 gives 1920, and with level 11, 1930.
        decades.insert((startYear + 10 * ((index - 1) / 10)) / 10 * 10);
        // The year is appended to the layout's Source: Source "gfx/year_" in 1934 gives
        // "gfx/year_1934".
        if (!yearSource.empty()) out.push_back(SizedPicture(yearSource + std::to_wstring(year), yearWho, 64, 32));
        const RefCounterPtr<XmlNode> todo = Child(*level, L"TodoList");
        if (!todo) continue;
        for (RefCounterPtr<XmlNode> task = todo->GetFirstChild(); task; task = task->GetNextSibling()) {
            const std::wstring id = task->GetChildText(L"Id", std::wstring());
            const std::wstring who =
                std::wstring(kLevels) + L": level " + std::to_wstring(index) + L"/TodoList/Task[" + id + L"]";
            const std::wstring prefix = L"levels/level_" + std::to_wstring(index) + L"/TodoTask_" + id + L"/";
            out.push_back(NamedRequest(ResourceKind::Text, prefix + L"TaskTip", who));
            // The tutor text is needed only when UseTaskTutor is exactly "true".
            if (task->GetChildText(L"UseTaskTutor", std::wstring()) == L"true")
                out.push_back(NamedRequest(ResourceKind::Text, prefix + L"TaskTutor", who));
        }
    }
    // The decade pictures the code names with "{decade}": the tutor's portrait in every decade and
    // in the demolish mode (120 × 120), the newspaper of every decade after the first.
    for (const int decade : decades) {
        out.push_back(SizedPicture(L"gfx/project/tutor/nora_" + std::to_wstring(decade),
                                   L"Tidewell::TodoTutorPopup (project/Popups/TodoTutor)", 120, 120));
        // The decades are sorted, so the earliest one is skipped and every later one needs a
        // newspaper.
        if (decade != *decades.begin())
            out.push_back(PictureRequest(L"gfx/project/newspaper/paper_" + std::to_wstring(decade),
                                         L"Tidewell::NewspaperPreprocessor (project/Popups/Newspaper)"));
    }
    // The demolish portrait is needed once, apart from the decades.
    out.push_back(SizedPicture(L"gfx/project/tutor/nora_demolish",
                               L"Tidewell::TodoTutorPopup (project/Popups/TodoTutor)", 120, 120));
}

} // namespace ContentCheck
