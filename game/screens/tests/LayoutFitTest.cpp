// Every screen and popup layout of the product's data loaded with the real object loader at the window sizes and
// scale modes the display offers, in English and German: nothing leaves the screen, no two controls or texts
// overlap, no text is wider than its box; and the expert statistics' figures stand on their rows.
//
// The rules:
// - A layout is a node below "Screens" or "Popups" of framework.xml or project.xml that holds T-objects and either
//   sits in a collection of screens ("Screens", "Popups", "SlideScreens") or carries a screen's own keys ("Position",
//   "Width", "Height", "BackgroundColor", "Properties"). Object sets that code places one by one (the heroine's clips,
//   the map's overlays, samples, fireworks) carry neither and are left out.
// - Inside: every object that draws, and a popup's own rectangle, lies inside the part of the world the window shows.
//   A backdrop (a picture or panel that is neither a control nor a text, spanning the shown area from edge to edge
//   along one axis) may run past the edges: it is cut, never missed.
// - Overlap: controls (buttons, check boxes, sliders, edits, click areas) and texts, a text counted by the lines it
//   shows, must not overlap unless one contains the other (a text on its button or field). Objects that start
//   disabled are states the screen's code shows in place of others: they are compared only among themselves.
// - Texts: a text of the data must exist in the language and its widest line must fit the width of its box; a
//   button's caption must fit the button, in width and in height. A text that code fills in (no "TextId" and no
//   "Text") is checked only for its box staying inside, when the layout gives the box a width.
// - Rolls: a scroll panel that rolls its content (a credits roll) shows it only through its own rectangle, which
//   counts as a text of its layout (inside the screen, clear of the controls and texts). What it rolls must fit the
//   panel's width and must not overlap among itself; where it stands in the roll is the roll's business.
// - Placed by code: message boxes (layouts with "SourceTop" or "SourceBottom") stack their text and buttons
//   themselves, and the few objects in kPlacedByCode follow what the screen's code moves; their places are not
//   checked, their texts are.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "core/SettingsLoader.h"
#include "core/TextTable.h"
#include "display/graphics/Sprite.h"
#include "display/image/WorldProjection.h"
#include "screens/core/TScreen.h"
#include "screens/core/TScreenDescription.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TControl.h"
#include "screens/tobjects/TEdit.h"
#include "screens/tobjects/TObjectContainer.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TObjectRegistry.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TScrollPanel.h"
#include "screens/tobjects/TText.h"

// After the screen's header, which it needs.
#include "game/screens/testing/ProductPictureFixture.h"

namespace Tidewell {
namespace {

struct WindowSize {
    int Width;
    int Height;
};

struct ScaleMode {
    vux::WorldScaleMode Mode;
    const char* Name;
};

constexpr WindowSize kWindowSizes[] = {{800, 600}, {1024, 768}, {1280, 1024}, {1920, 1080}};
constexpr ScaleMode kScaleModes[] = {{vux::WorldScaleStretch, "stretch"},
                                     {vux::WorldScaleStripes, "stripes"},
                                     {vux::WorldScaleCut, "cut"},
                                     {vux::WorldScaleWindow, "window"}};
constexpr const char* kLanguages[] = {"EN", "DE"};
// Objects whose place the screen's code sets (path prefixes), with the reason.
struct PlacedByCode {
    const wchar_t* Prefix;
    const char* Reason;
};
constexpr PlacedByCode kPlacedByCode[] = {
    {L"project/Popups/ChangeBuilding/TPanel/Upgrade", "the popup hangs the tab on the building's panel"},
    {L"project/Popups/ChangeBuilding/TPanel/Paint", "the popup hangs the tab on the building's panel"},
    {L"project/Popups/ExpertStatistics/TImage/BackgroundBottom", "stands under the rows the popup stacks"},
    {L"project/Popups/ExpertStatistics/TButton/Close", "stands under the rows the popup stacks"},
    {L"project/Screens/Interface/Screens/Minimap/TImage/Pointer", "follows the view on the map"},
    {L"project/Screens/Interface/Screens/Minimap/TImage/CharacterPointer", "follows the heroine on the map"},
    {L"project/Screens/Interface/Screens/Minimap/TImage/HurricanePointer", "follows the hurricane on the map"},
    {L"project/Screens/Tutor/Screens/Guard/TSpriteAni/Denied", "follows the mouse"},
};
// Half a world unit: edges that touch or round are not faults.
constexpr float kSlack = 0.5f;

bool IsTObjectType(const std::wstring& name) {
    return std::find(vux::TObjectTypeNames.begin(), vux::TObjectTypeNames.end(), name) != vux::TObjectTypeNames.end();
}

std::vector<vux::RefCounterPtr<vux::SettingsNode>> Children(const vux::SettingsNode& node) {
    std::vector<vux::RefCounterPtr<vux::SettingsNode>> children;
    vux::RefCounterPtr<vux::SettingsNodeEnumerator> enumerator = node.GetEnumerator();
    vux::RefCounterPtr<vux::SettingsNode> child;
    while (enumerator->Next(child)) children.push_back(child);
    return children;
}

bool IsLayout(const vux::SettingsNode& node) {
    bool holdsObjects = false;
    bool screenKeys = false;
    for (const auto& child : Children(node)) {
        const std::wstring name = child->GetName();
        if (IsTObjectType(name)) holdsObjects = true;
        if (name == L"Position" || name == L"Width" || name == L"Height" || name == L"BackgroundColor" ||
            name == L"Properties")
            screenKeys = true;
    }
    if (!holdsObjects) return false;
    const vux::SettingsNode* parent = node.GetParent();
    const std::wstring collection = parent ? parent->GetName() : std::wstring();
    return screenKeys || collection == L"Screens" || collection == L"Popups" || collection == L"SlideScreens";
}

// Layouts below `node`; T-object groups are objects of their layout, never layouts of their own.
void CollectLayouts(const vux::SettingsNode& node, std::vector<std::wstring>& out) {
    for (const auto& child : Children(node)) {
        if (IsTObjectType(child->GetName())) continue;
        if (IsLayout(*child)) out.push_back(child->GetPath());
        CollectLayouts(*child, out);
    }
}

std::vector<std::wstring> ProductLayouts() {
    std::vector<std::wstring> layouts;
    for (const auto& root : {vux::GetFrameworkSettings(), vux::GetProjectSettings()}) {
        for (const wchar_t* area : {L"Screens", L"Popups"}) {
            vux::RefCounterPtr<vux::SettingsNode> node;
            if (root->GetChild(area, false, node)) CollectLayouts(*node, layouts);
        }
    }
    return layouts;
}

enum class Role { Decoration, Control, Text, Roll };

// The rolling panel an object rolls in, with the rectangle it is seen through.
struct RollWindow {
    std::wstring Path;
    vux::RectF Clip;
};

// One object of a loaded layout as the checks see it.
struct Placed {
    std::wstring Path;
    Role Kind = Role::Decoration;
    vux::RefCounterPtr<vux::Graphic> Shape;
    // The text it shows (texts and button captions), with the box that holds it.
    vux::RefCounterPtr<vux::Text> Shown;
    bool Caption = false;
    // A text that code fills in: only its box is checked.
    bool CodeFilled = false;
    bool PlacedByCode = false;
    bool HasWidth = false;
    // The outermost object that starts disabled, itself included; empty when it shows as the layout opens.
    std::wstring DisabledGroup;
    // Set for what a rolling panel rolls (Path empty otherwise); for a rolling panel itself, Clip is its window.
    RollWindow InRoll;
    vux::RectF Clip;
};

// What shows of a text: its laid-out lines; nothing for an empty text.
bool TextInk(vux::Text& text, vux::RectF& ink) {
    const vux::TextLayout& layout = text.GetLayout();
    bool any = false;
    const vux::Vec2F topLeft = text.GetPlacement().GetTopLeft(text.GetBoxWidth(), text.GetBoxHeight(), true);
    for (const vux::TextLine& line : layout.GetLines()) {
        if (line.Rect.Width() <= 0.0f) continue;
        vux::RectF rect = line.Rect;
        rect.Offset(topLeft.x, topLeft.y);
        if (!any) {
            ink = rect;
            any = true;
        } else {
            ink = vux::RectF(std::min(ink.left, rect.left), std::min(ink.top, rect.top),
                             std::max(ink.right, rect.right), std::max(ink.bottom, rect.bottom));
        }
    }
    return any;
}

void CollectObjects(const vux::TObjectList& list, const std::wstring& disabledGroup, const RollWindow& roll,
                    std::vector<Placed>& out) {
    for (const auto& object : list.GetObjects()) {
        Placed placed;
        placed.Path = object->GetLayoutNode()->GetPath();
        placed.InRoll = roll;
        placed.DisabledGroup = disabledGroup.empty() && !object->GetOwnEnabled() ? placed.Path : disabledGroup;
        object->GetGraphic(placed.Shape);
        for (const PlacedByCode& entry : kPlacedByCode)
            if (placed.Path.starts_with(entry.Prefix)) placed.PlacedByCode = true;
        if (auto* text = dynamic_cast<vux::TText*>(object.Get())) {
            const vux::SettingsNode& node = *object->GetLayoutNode();
            placed.Kind = Role::Text;
            placed.Shown = text->GetText();
            placed.CodeFilled =
                node.GetValue(L"TextId", std::wstring()).empty() && node.GetValue(L"Text", std::wstring()).empty();
            placed.HasWidth = !node.GetValue(L"Width", std::wstring()).empty();
        } else if (auto* rolling = dynamic_cast<vux::TScrollPanel*>(object.Get());
                   rolling != nullptr && rolling->GetScrollSpeed() != 0.0f) {
            // Its rectangle stands still; only the content moves by the offset.
            placed.Kind = Role::Roll;
            rolling->GetRect(placed.Clip, true);
            placed.Clip.top -= rolling->GetOffset();
            placed.Clip.bottom -= rolling->GetOffset();
        } else if (auto* panel = dynamic_cast<vux::TPanel*>(object.Get())) {
            placed.Kind = panel->IsClickArea() ? Role::Control : Role::Decoration;
        } else if (dynamic_cast<vux::TControl*>(object.Get())) {
            placed.Kind = Role::Control;
        }
        if (auto* button = dynamic_cast<vux::TButton*>(object.Get())) {
            vux::RefCounterPtr<vux::TText> caption;
            button->GetCaption(caption);
            if (caption) {
                Placed captionPlaced;
                captionPlaced.Path = caption->GetLayoutNode()->GetPath();
                captionPlaced.Kind = Role::Text;
                captionPlaced.Shown = caption->GetText();
                captionPlaced.Caption = true;
                captionPlaced.DisabledGroup = placed.DisabledGroup;
                captionPlaced.InRoll = roll;
                out.push_back(captionPlaced);
            }
        }
        out.push_back(placed);
        if (auto* container = dynamic_cast<vux::TObjectContainer*>(object.Get())) {
            const RollWindow inner = placed.Kind == Role::Roll ? RollWindow{placed.Path, placed.Clip} : roll;
            CollectObjects(container->GetChildList(), placed.DisabledGroup, inner, out);
        }
    }
}

std::string RectText(const vux::RectF& r) {
    std::ostringstream text;
    text << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
    return text.str();
}

bool Contains(const vux::RectF& outer, const vux::RectF& inner) {
    return inner.left >= outer.left - kSlack && inner.top >= outer.top - kSlack &&
           inner.right <= outer.right + kSlack && inner.bottom <= outer.bottom + kSlack;
}

bool Overlap(const vux::RectF& a, const vux::RectF& b) {
    return std::min(a.right, b.right) - std::max(a.left, b.left) > kSlack &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > kSlack;
}

// The rectangle the checks use: a text's lines, anything else's drawn rectangle; false when nothing shows.
bool ShownRect(const Placed& placed, vux::RectF& rect) {
    if (placed.Caption || placed.PlacedByCode) return false;
    if (placed.Kind == Role::Roll) {
        rect = placed.Clip;
        return true;
    }
    if (placed.CodeFilled) {
        placed.Shown->GetRect(rect, true);
        return placed.HasWidth;
    }
    if (placed.Shown) return TextInk(*placed.Shown, rect);
    if (!placed.Shape) return false;
    // Pictures draw at their scale.
    if (auto* sprite = dynamic_cast<vux::Sprite*>(placed.Shape.Get()))
        sprite->GetScaledRect(rect, true);
    else
        placed.Shape->GetRect(rect, true);
    return rect.Width() > kSlack && rect.Height() > kSlack;
}

// Failures keyed by what failed, each with the cases it failed in.
class Findings {
public:
    void Add(const std::string& what, const std::string& where, const std::string& detail) {
        Entry& entry = m_entries[what];
        if (entry.Cases.empty()) entry.Detail = detail;
        entry.Cases.push_back(where);
    }
    std::size_t Count() const { return m_entries.size(); }
    std::string Report() const {
        std::ostringstream report;
        for (const auto& [what, entry] : m_entries) {
            report << what << " (" << entry.Detail << ") in " << entry.Cases.size() << " case(s):";
            for (std::size_t i = 0; i < entry.Cases.size() && i < 6; ++i) report << " " << entry.Cases[i] << ";";
            if (entry.Cases.size() > 6) report << " ...";
            report << "\n";
        }
        return report.str();
    }

private:
    struct Entry {
        std::string Detail;
        std::vector<std::string> Cases;
    };
    std::map<std::string, Entry> m_entries;
};

class LayoutFitTest : public test::ProductPictureTest {
protected:
    LayoutFitTest() { m_context = &BuildContext(1024, 768); }

    vux::RefCounterPtr<vux::TScreen> Load(const std::wstring& path) {
        const std::int32_t kind =
            path.find(L"/Popups/") != std::wstring::npos ? vux::TScreenKindPopup : vux::TScreenKindScreen;
        return vux::RefCounterPtr<vux::TScreen>(
            new vux::TScreen(vux::TScreenDescription(path, kind), *m_context, vux::LoadProgress()));
    }

    // The window at `size` with the world shown in `mode`; the part of the world it shows.
    vux::RectF ShowWorld(const WindowSize& size, const ScaleMode& mode) {
        m_context->GetWindow().SetMode(vux::VideoMode{size.Width, size.Height, 32}, false);
        vux::WorldProjection& projection = *m_context->GetWorldProjection();
        projection.GetViewport().ScaleMode = mode.Mode;
        projection.ViewportChanged(projection.GetViewport());
        return vux::WorldProjection::GetMapping(m_context->GetWindow(), projection).World;
    }

    void CheckTexts(const std::vector<Placed>& objects, const std::string& language, Findings& findings) {
        for (const Placed& placed : objects) {
            if (!placed.Shown || placed.CodeFilled) continue;
            vux::Text& text = *placed.Shown;
            const std::wstring shown = text.GetText();
            if (shown.empty()) continue;
            const std::string path = vux::WideToUtf8(placed.Path);
            if (shown.size() > 2 && shown.front() == L'?' && shown.back() == L'?') {
                findings.Add(path + ": no text in the language", language, vux::WideToUtf8(shown));
                continue;
            }
            const vux::TextLayout& layout = text.GetLayout();
            float widest = 0.0f;
            for (const vux::TextLine& line : layout.GetLines()) widest = std::max(widest, line.Rect.Width());
            if (widest > text.GetBoxWidth() + kSlack) {
                findings.Add(path + ": text wider than its box", language,
                             std::to_string(widest) + " > " + std::to_string(text.GetBoxWidth()) + ": \"" +
                                 vux::WideToUtf8(shown) + "\"");
            }
            if (placed.Caption && layout.GetMeasuredSize().y > text.GetBoxHeight() + kSlack) {
                findings.Add(path + ": caption taller than its button", language,
                             std::to_string(layout.GetMeasuredSize().y) + " > " + std::to_string(text.GetBoxHeight()) +
                                 ": \"" + vux::WideToUtf8(shown) + "\"");
            }
        }
    }

    void CheckPlacement(const std::vector<Placed>& objects, const vux::RectF& world, const std::string& where,
                        Findings& findings) {
        std::vector<std::pair<const Placed*, vux::RectF>> shown;
        for (const Placed& placed : objects) {
            vux::RectF rect;
            if (!ShownRect(placed, rect)) continue;
            const std::string path = vux::WideToUtf8(placed.Path);
            if (!placed.InRoll.Path.empty()) {
                const vux::RectF& clip = placed.InRoll.Clip;
                if (rect.left < clip.left - kSlack || rect.right > clip.right + kSlack)
                    findings.Add(path + ": wider than its roll", where, RectText(rect) + " outside " + RectText(clip));
                if (placed.Kind != Role::Decoration && !placed.CodeFilled) shown.emplace_back(&placed, rect);
                continue;
            }
            const bool backdrop = placed.Kind == Role::Decoration &&
                                  ((rect.left <= world.left + kSlack && rect.right >= world.right - kSlack) ||
                                   (rect.top <= world.top + kSlack && rect.bottom >= world.bottom - kSlack));
            if (!backdrop && !Contains(world, rect))
                findings.Add(path + ": leaves the screen", where, RectText(rect) + " outside " + RectText(world));
            if (placed.Kind != Role::Decoration && !placed.CodeFilled) shown.emplace_back(&placed, rect);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const auto& [a, ra] = shown[i];
                const auto& [b, rb] = shown[j];
                if (a->DisabledGroup != b->DisabledGroup || a->InRoll.Path != b->InRoll.Path) continue;
                if (!Overlap(ra, rb) || Contains(ra, rb) || Contains(rb, ra)) continue;
                findings.Add(vux::WideToUtf8(a->Path) + " overlaps " + vux::WideToUtf8(b->Path), where,
                             RectText(ra) + " and " + RectText(rb));
            }
        }
    }

    vux::GameContext* m_context = nullptr;
};

TEST_F(LayoutFitTest, TheLayoutsAreFoundInBothSettingsFiles) {
    const std::vector<std::wstring> layouts = ProductLayouts();
    std::set<std::wstring> areas;
    for (const std::wstring& path : layouts) {
        const std::size_t second = path.find(L'/', path.find(L'/') + 1);
        areas.insert(path.substr(0, second));
    }
    // Screens and popups of both files; the object sets of the city are no layouts of their own.
    EXPECT_EQ(areas, (std::set<std::wstring>{L"framework/Popups", L"framework/Screens", L"project/Popups",
                                             L"project/Screens"}));
    for (const wchar_t* expected : {L"framework/Popups/Settings", L"framework/Screens/Instructions/SlideScreens/Goals",
                                    L"project/Screens/MainMenu", L"project/Screens/Interface/Screens/Statistics",
                                    L"project/Popups/LevelSolved"}) {
        EXPECT_NE(std::find(layouts.begin(), layouts.end(), expected), layouts.end()) << vux::WideToUtf8(expected);
    }
    for (const wchar_t* objectSet : {L"project/Screens/City/OverlayObjects", L"project/Popups/LevelSolved/Firework",
                                     L"project/Screens/Interface/Screens/PlannedTasks/Samples"}) {
        EXPECT_EQ(std::find(layouts.begin(), layouts.end(), objectSet), layouts.end()) << vux::WideToUtf8(objectSet);
    }
}

TEST_F(LayoutFitTest, EveryLayoutFitsEveryWindowInEveryScaleModeAndLanguage) {
    const std::vector<std::wstring> layouts = ProductLayouts();
    ASSERT_FALSE(layouts.empty());
    Findings findings;
    // Each language's texts, to be sure the second pass really shows another language.
    std::map<std::string, std::set<std::wstring>> textsByLanguage;
    for (const char* language : kLanguages) {
        vux::ResourceLoader::Instance().SetLanguageId(vux::Utf8ToWide(language));
        for (const std::wstring& path : layouts) {
            SCOPED_TRACE(vux::WideToUtf8(path) + " " + language);
            vux::RefCounterPtr<vux::TScreen> screen;
            try {
                screen = Load(path);
            } catch (const vux::Exception& error) {
                ADD_FAILURE() << "cannot load: " << vux::WideToUtf8(error.GetMessage());
                continue;
            }
            std::vector<Placed> objects;
            CollectObjects(screen->GetTObjectList(), std::wstring(), RollWindow(), objects);
            for (const Placed& placed : objects)
                if (placed.Shown) textsByLanguage[language].insert(placed.Shown->GetText());
            CheckTexts(objects, language, findings);
            const vux::RefCounterPtr<vux::SettingsNode> layoutNode = screen->GetDescription().LayoutNode;
            const vux::SettingsNode& node = *layoutNode;
            if (!node.GetValue(L"SourceTop", std::wstring()).empty() ||
                !node.GetValue(L"SourceBottom", std::wstring()).empty())
                continue;
            const bool sized =
                !node.GetValue(L"Width", std::wstring()).empty() && !node.GetValue(L"Height", std::wstring()).empty();
            for (const WindowSize& size : kWindowSizes) {
                for (const ScaleMode& mode : kScaleModes) {
                    const vux::RectF world = ShowWorld(size, mode);
                    const std::string where = std::to_string(size.Width) + "x" + std::to_string(size.Height) + " " +
                                              mode.Name + " " + language;
                    CheckPlacement(objects, world, where, findings);
                    vux::RectF own;
                    screen->GetRect(own);
                    if (sized && !Contains(world, own))
                        findings.Add(vux::WideToUtf8(path) + ": leaves the screen", where,
                                     RectText(own) + " outside " + RectText(world));
                }
            }
        }
    }
    EXPECT_NE(textsByLanguage["EN"], textsByLanguage["DE"]);
    EXPECT_EQ(findings.Count(), 0u) << findings.Report();
}

// A text the code fills in holds nothing as its layout loads, so the check above sees only its box. Filled at its
// longest, in both languages, it must still fit the screen and keep clear of the texts and controls around it.
struct LongestFill {
    const wchar_t* Layout;
    const wchar_t* Object;
    // The lines it shows at most: a text id of the project with its "{value}" and "{goal}".
    std::vector<const wchar_t*> LineIds;
};

TEST_F(LayoutFitTest, TextsTheCodeFillsInFitAtTheirLongest) {
    const LongestFill fills[] = {
        {L"project/Popups/LevelLost",
         L"MissedGoals",
         {L"Popups/LevelLost/MissedGuests", L"Popups/LevelLost/MissedBank", L"Popups/LevelLost/MissedAttractivity",
          L"Popups/LevelLost/MissedDailyIncome", L"Popups/LevelLost/MissedTodos"}},
    };
    Findings findings;
    for (const LongestFill& fill : fills) {
        for (const char* language : kLanguages) {
            vux::ResourceLoader::Instance().SetLanguageId(vux::Utf8ToWide(language));
            const vux::RefCounterPtr<vux::TScreen> screen = Load(fill.Layout);
            std::vector<Placed> objects;
            CollectObjects(screen->GetTObjectList(), std::wstring(), RollWindow(), objects);
            const auto filled = std::find_if(objects.begin(), objects.end(), [&](const Placed& placed) {
                return placed.Shown && placed.Path.ends_with(std::wstring(L"/") + fill.Object);
            });
            ASSERT_NE(filled, objects.end()) << vux::WideToUtf8(fill.Object);
            std::wstring lines;
            for (const wchar_t* id : fill.LineIds) {
                std::wstring line = vux::GetProjectText(id);
                vux::ReplaceAllWide(line, L"{value}", L"$1,234,567");
                vux::ReplaceAllWide(line, L"{goal}", L"$9,876,543");
                lines += (lines.empty() ? L"" : L"\n") + line;
            }
            filled->Shown->SetText(lines);
            filled->CodeFilled = false;
            CheckTexts(objects, language, findings);
            for (const WindowSize& size : kWindowSizes) {
                for (const ScaleMode& mode : kScaleModes) {
                    const vux::RectF world = ShowWorld(size, mode);
                    CheckPlacement(objects, world,
                                   std::to_string(size.Width) + "x" + std::to_string(size.Height) + " " + mode.Name +
                                       " " + language,
                                   findings);
                }
            }
            // Inside the popup's own rectangle as well: its backdrop ends there.
            vux::RectF own;
            screen->GetRect(own);
            vux::RectF ink;
            ASSERT_TRUE(TextInk(*filled->Shown, ink));
            if (!Contains(own, ink))
                findings.Add(vux::WideToUtf8(fill.Object) + ": leaves its popup", language,
                             RectText(ink) + " outside " + RectText(own));
        }
    }
    EXPECT_EQ(findings.Count(), 0u) << findings.Report();
}

// The expert statistics' figures are empty until the popup fills them in; filled, each stands on its caption's row
// (the tops of their first lines level), as the rows stand in the layout before the popup stacks them.
TEST_F(LayoutFitTest, TheExpertStatisticsFiguresStandOnTheirRows) {
    const vux::RefCounterPtr<vux::TScreen> popup = Load(L"project/Popups/ExpertStatistics");
    const auto rows = [&](const wchar_t* child) {
        return vux::RefCounterPtr<vux::TObjectList>(vux::TObjectList::LoadFromResource(
            std::wstring(L"project/Popups/ExpertStatistics/") + child, popup.Get(), vux::LoadProgress()));
    };
    const vux::RefCounterPtr<vux::TObjectList> captions = rows(L"Captions");
    const vux::RefCounterPtr<vux::TObjectList> values = rows(L"Values");
    ASSERT_TRUE(captions && values);
    int compared = 0;
    for (const auto& object : values->GetObjects()) {
        auto* value = dynamic_cast<vux::TText*>(object.Get());
        if (value == nullptr) continue;
        vux::RefCounterPtr<vux::TText> caption;
        ASSERT_TRUE(vux::FindTObject(*captions, value->GetName(), caption)) << vux::WideToUtf8(value->GetName());
        value->GetText()->SetText(L"$1,234");
        vux::RectF figure;
        vux::RectF label;
        ASSERT_TRUE(TextInk(*value->GetText(), figure));
        ASSERT_TRUE(TextInk(*caption->GetText(), label));
        const float captionToValue =
            value->GetText()->GetPlacement().Position.y - caption->GetText()->GetPlacement().Position.y;
        // Where the popup puts them, each pair moves by the same amount: compare against the layout's own offset.
        EXPECT_NEAR(figure.top - label.top, captionToValue, 2.0f) << vux::WideToUtf8(value->GetName());
        ++compared;
    }
    EXPECT_EQ(compared, 9);
}

// A layout draws its objects in their order: effects (a profit day's sparkles over the bank and income lines) go
// under the figures they celebrate, never over them.
TEST_F(LayoutFitTest, EffectsAreDrawnUnderTheTextsOfTheirLayout) {
    for (const std::wstring& path : ProductLayouts()) {
        const vux::RefCounterPtr<vux::TScreen> screen = Load(path);
        vux::TObject* firstText = nullptr;
        for (const auto& object : screen->GetTObjectList().GetObjects()) {
            if (firstText == nullptr && dynamic_cast<vux::TText*>(object.Get()) != nullptr) firstText = object.Get();
            if (firstText != nullptr && dynamic_cast<vux::TParticleEmitter*>(object.Get()) != nullptr) {
                ADD_FAILURE() << vux::WideToUtf8(path) << ": " << vux::WideToUtf8(object->GetName())
                              << " is drawn over " << vux::WideToUtf8(firstText->GetName());
            }
        }
    }
}

} // namespace
} // namespace Tidewell
