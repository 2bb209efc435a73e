// Reading xml/buildings_info.xml, xml/ground_elements.xml, the maps and xml/levels.xml for what they name.

#include "DescriptionScan.h"

#include <filesystem>
#include <set>
#include <system_error>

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

constexpr const wchar_t* kBuildings = L"xml/buildings_info.xml";
constexpr const wchar_t* kGround = L"xml/ground_elements.xml";
constexpr const wchar_t* kLevels = L"xml/levels.xml";

RefCounterPtr<XmlNode> LoadDocument(DataFolder& data, const std::wstring& file, RequestList& out) {
    RefCounterPtr<XmlNode> root;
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

RefCounterPtr<XmlNode> Child(const XmlNode& node, const wchar_t* name) {
    RefCounterPtr<XmlNode> child;
    node.GetChild(name, child);
    return child;
}

int IntChild(const XmlNode& node, const wchar_t* name, int fallback) {
    bool missing = false;
    const std::wstring text = node.GetChildText(name, std::wstring(), &missing);
    int value = fallback;
    if (!missing && !vux::ParseInt(text, value)) value = fallback;
    return value;
}

Request Picture(const std::wstring& locator, const std::wstring& who, int frames, int anchorX, int anchorY) {
    Request request = PictureRequest(locator, who, frames);
    request.Anchor = PixelSize{anchorX, anchorY};
    return request;
}

Request SizedPicture(const std::wstring& locator, const std::wstring& who, int width, int height) {
    Request request = PictureRequest(locator, who, 1);
    request.FrameSize = PixelSize{width, height};
    return request;
}

// Choice buttons and their looks are 112 × 84, the change popup's pictures 200 × 150.
void CollectBuildings(DataFolder& data, RequestList& out, int startYear) {
    const RefCounterPtr<XmlNode> root = LoadDocument(data, kBuildings, out);
    if (!root) return;
    const RefCounterPtr<XmlNode> paths = Child(*root, L"Paths");
    const RefCounterPtr<XmlNode> buildings = Child(*root, L"Buildings");
    if (!paths || !buildings) {
        Request broken = NamedRequest(ResourceKind::Description, kBuildings, L"CityCore::BuildingInfoFactory");
        broken.ReadError = L"no Paths or no Buildings section";
        out.push_back(broken);
        return;
    }
    CityCore::BuildingFileSections sections;
    sections.sizes = Child(*root, L"BuildingSizes");
    sections.PathToElements = paths->GetChildText(L"PathToElements", std::wstring());
    sections.PathToChoiceButtons = paths->GetChildText(L"PathToChoiceButtons", std::wstring());
    sections.StartYear = startYear;
    int index = 0;
    for (RefCounterPtr<XmlNode> node = buildings->GetFirstChild(); node; node = node->GetNextSibling()) {
        if (node->GetName() != L"Building") continue;
        ++index;
        const std::wstring name = node->GetChildText(L"InternalName", L"#" + std::to_wstring(index));
        const std::wstring who = std::wstring(kBuildings) + L": Buildings/Building[" + name + L"]";
        vux::RefCounterPtr<CityCore::BuildingInfo> type;
        try {
            type = new CityCore::BuildingInfo(*node, sections);
        } catch (const vux::Exception& error) {
            Request broken = NamedRequest(ResourceKind::Description, who, who);
            broken.ReadError = error.GetMessage();
            out.push_back(broken);
            continue;
        }
        const int frames = type->build.BuildFrames > 0 ? type->build.BuildFrames : 1;
        out.push_back(Picture(type->GetBuildAnimationName(), who, frames, type->AnchorX, type->AnchorY));
        if (type->fancy.FancyAnimationFrames > 0)
            out.push_back(Picture(type->GetFancyAnimationName(), who, type->fancy.FancyAnimationFrames, type->AnchorX,
                                  type->AnchorY));
        if (type->paint.PaintPossible)
            for (int color = CityCore::ColorPurple; color <= CityCore::ColorBlue; ++color)
                out.push_back(Picture(type->GetColoredElementName(static_cast<CityCore::BuildingColor>(color)), who, 1,
                                      type->AnchorX, type->AnchorY));
        const std::wstring button = type->GetChoiceButtonPath();
        out.push_back(SizedPicture(button, who, 112, 84));
        for (const wchar_t* look : {L"_s", L"_m", L"_p", L"_g"})
            out.push_back(SizedPicture(button + look, who, 112, 84));
        const std::wstring selected = L"gfx/project/game/popup_selected/buildings/" + type->InternalName;
        if (type->paint.PaintPossible) {
            for (int color = CityCore::ColorPurple; color <= CityCore::ColorBlue; ++color)
                out.push_back(SizedPicture(selected + L"_" + CityCore::ColorToName(color), who, 200, 150));
        } else {
            out.push_back(SizedPicture(selected, who, 200, 150));
        }
        out.push_back(NamedRequest(ResourceKind::Text, L"project/Buildings/" + type->BuildingName, who));
        if (!type->fancy.FancySound.empty())
            out.push_back(NamedRequest(ResourceKind::Layout,
                                       L"project/Screens/City/Sounds/TTavoSound/" + type->fancy.FancySound, who));
    }
    if (const RefCounterPtr<XmlNode> decade = Child(*root, L"DecadeBuildings"))
        for (RefCounterPtr<XmlNode> node = decade->GetFirstChild(); node; node = node->GetNextSibling()) {
            const std::wstring name = node->GetChildText(L"InternalName", node->GetName());
            out.push_back(NamedRequest(ResourceKind::Text, L"project/DecadeBuildings/" + name,
                                       std::wstring(kBuildings) + L": DecadeBuildings/" + node->GetName()));
        }
}

// Ground element names, with their pictures; the maps may place only those.
std::set<std::wstring> CollectGround(DataFolder& data, RequestList& out) {
    std::set<std::wstring> names;
    const RefCounterPtr<XmlNode> root = LoadDocument(data, kGround, out);
    const RefCounterPtr<XmlNode> types = root ? Child(*root, L"Types") : RefCounterPtr<XmlNode>();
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
            out.push_back(Picture(source, who, IntChild(*element, L"Frames", 1), IntChild(*element, L"AnchorX", 0),
                                  IntChild(*element, L"AnchorY", 0)));
        }
    }
    return names;
}

void CollectMaps(DataFolder& data, const std::set<std::wstring>& elements, RequestList& out) {
    const std::filesystem::path folder = std::filesystem::path(data.GetDirectory()) / "xml" / "maps";
    std::error_code error;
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
            if (elements.count(source) != 0 || !reported.insert(source).second) continue;
            Request broken =
                NamedRequest(ResourceKind::Description, L"ground element " + source, who + L": Tiles/Tile");
            broken.ReadError = L"not in " + std::wstring(kGround);
            out.push_back(broken);
        }
    }
}

} // namespace

void CollectDescriptionRequests(DataFolder& data, RequestList& out) {
    const RefCounterPtr<XmlNode> levels = LoadDocument(data, kLevels, out);
    const int startYear = levels ? IntChild(*levels, L"StartYear", 1920) : 1920;
    CollectBuildings(data, out, startYear);
    CollectMaps(data, CollectGround(data, out), out);
    if (!levels) return;

    // Level n plays in StartYear + n - 1; its year mark is the layout's Source + year (64 × 32).
    const std::wstring yearWho = L"CityCore::CityObjects (project/Screens/Interface/YearMarks/TImage/Year)";
    RefCounterPtr<vux::SettingsNode> yearNode;
    const std::wstring yearSource =
        vux::TryLoadSettingsNode(data.GetSettingsCache(), L"project/Screens/Interface/YearMarks/TImage/Year", yearNode)
            ? yearNode->GetValue(L"Source", std::wstring())
            : std::wstring();
    std::set<int> decades;
    int count = 0;
    for (RefCounterPtr<XmlNode> level = levels->GetFirstChild(); level; level = level->GetNextSibling()) {
        if (level->GetName() != L"level") continue;
        ++count;
        const int index = IntChild(*level, L"LevelIndex", count);
        const int year = startYear + index - 1;
        decades.insert((startYear + 10 * ((index - 1) / 10)) / 10 * 10);
        if (!yearSource.empty()) out.push_back(SizedPicture(yearSource + std::to_wstring(year), yearWho, 64, 32));
        const RefCounterPtr<XmlNode> todo = Child(*level, L"TodoList");
        if (!todo) continue;
        for (RefCounterPtr<XmlNode> task = todo->GetFirstChild(); task; task = task->GetNextSibling()) {
            const std::wstring id = task->GetChildText(L"Id", std::wstring());
            const std::wstring who =
                std::wstring(kLevels) + L": level " + std::to_wstring(index) + L"/TodoList/Task[" + id + L"]";
            const std::wstring prefix = L"levels/level_" + std::to_wstring(index) + L"/TodoTask_" + id + L"/";
            out.push_back(NamedRequest(ResourceKind::Text, prefix + L"TaskTip", who));
            if (task->GetChildText(L"UseTaskTutor", std::wstring()) == L"true")
                out.push_back(NamedRequest(ResourceKind::Text, prefix + L"TaskTutor", who));
        }
    }
    // The decade pictures the code names with "{decade}": the tutor's portrait in every decade and
    // in the demolish mode (120 × 120), the newspaper of every decade after the first.
    for (const int decade : decades) {
        out.push_back(SizedPicture(L"gfx/project/tutor/nora_" + std::to_wstring(decade),
                                   L"Tidewell::TodoTutorPopup (project/Popups/TodoTutor)", 120, 120));
        if (decade != *decades.begin())
            out.push_back(PictureRequest(L"gfx/project/newspaper/paper_" + std::to_wstring(decade),
                                         L"Tidewell::NewspaperPreprocessor (project/Popups/Newspaper)"));
    }
    out.push_back(SizedPicture(L"gfx/project/tutor/nora_demolish",
                               L"Tidewell::TodoTutorPopup (project/Popups/TodoTutor)", 120, 120));
}

} // namespace ContentCheck
