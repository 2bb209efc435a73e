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
//   button's caption must fit the button, in width and in height.
// - Figures: a text that code fills in (no "TextId" and no "Text"), or whose text code swaps for another, is measured
//   with the widest it can show (WidestTable: the largest sum or count, the longest time, the longest of the texts it
//   takes), and then checked as the texts of the data are; one that the table leaves out must say why.
// - Rules: the shown lines of a text must not be crossed by a rule of its layout: a thin picture or panel, or a
//   line drawn inside a picture (a run of pixels unlike the rows above and below it, found in the picture's file).
// - Rolls: a scroll panel that rolls its content (a credits roll) shows it only through its own rectangle, which
//   counts as a text of its layout (inside the screen, clear of the controls and texts). What it rolls must fit the
//   panel's width and must not overlap among itself; where it stands in the roll is the roll's business.
// - Placed by code: message boxes (layouts with "SourceTop" or "SourceBottom") stack their text and buttons
//   themselves, and the few objects in kPlacedByCode follow what the screen's code moves: their places on the screen
//   are not checked, their texts are, and so is how they lie among the objects that move with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "core/SettingsLoader.h"
#include "core/TextTable.h"
#include "display/graphics/BitmapFont.h"
#include "display/graphics/BitmapFontDescription.h"
#include "display/graphics/BitmapFontDrawer.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/TextLayout.h"
#include "display/image/Image.h"
#include "display/image/WorldProjection.h"
#include "display/media/ImageLoader.h"
#include "game/screens/hud/snapshot/StatisticsPanelScreen.h"
#include "model/base/CityTime.h"
#include "model/content/BuildingInfo.h"
#include "model/content/BuildingInfoFactory.h"
#include "runtime/standard/VideoModeText.h"
#include "screens/core/TScreen.h"
#include "screens/core/TScreenDescription.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TControl.h"
#include "screens/tobjects/TEdit.h"
#include "screens/tobjects/TImage.h"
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
// Panels of which the screen's code shows one at a time; each is compared only with itself, as a disabled one is.
constexpr PlacedByCode kAlternatives[] = {
    {L"project/Popups/ChangeBuilding/TPanel/Lodging", "the popup shows the panel of the building's category"},
    {L"project/Popups/ChangeBuilding/TPanel/Leisure", "the popup shows the panel of the building's category"},
    {L"project/Popups/ChangeBuilding/TPanel/Recreation", "the popup shows the panel of the building's category"},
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
    // For an object placed by code: the object of kPlacedByCode it moves with (objects compare only within one).
    std::wstring PlacedGroup;
    // A picture's file, whose rules the checks look for.
    std::wstring Source;
    bool HasWidth = false;
    // The outermost object that starts disabled, itself included; empty when it shows as the layout opens.
    std::wstring DisabledGroup;
    // Set for what a rolling panel rolls (Path empty otherwise); for a rolling panel itself, Clip is its window.
    RollWindow InRoll;
    vux::RectF Clip;
};

// The band of a line that its letters cover, from the top of the highest glyph to the bottom of the lowest (a
// line's box also holds the font's space above and below them); empty for a line without a drawn glyph.
vux::RectF LetterBand(const vux::TextLayout& layout, const vux::TextLine& line) {
    const vux::impl::BitmapFontImpl& font = layout.GetDrawer().GetFontImpl();
    float top = line.Rect.Height();
    float bottom = 0.0f;
    for (const std::int32_t reference : line.Run) {
        const vux::BitmapGlyph& glyph = font.GetGlyph(reference);
        if (glyph.Page < 0 || glyph.Rect.Height() <= 0 || glyph.Rect.Width() <= 0) continue;
        top = std::min(top, glyph.Offset.y);
        bottom = std::max(bottom, glyph.Offset.y + static_cast<float>(glyph.Rect.Height()));
    }
    if (bottom <= top) return vux::RectF(line.Rect.left, line.Rect.top, line.Rect.right, line.Rect.top);
    return vux::RectF(line.Rect.left, line.Rect.top + top, line.Rect.right, line.Rect.top + bottom);
}

// The shown lines of a text, each the band its letters cover where the screen draws it.
std::vector<vux::RectF> TextLines(vux::Text& text) {
    std::vector<vux::RectF> lines;
    const vux::TextLayout& layout = text.GetLayout();
    const vux::Vec2F topLeft = text.GetPlacement().GetTopLeft(text.GetBoxWidth(), text.GetBoxHeight(), true);
    for (const vux::TextLine& line : layout.GetLines()) {
        if (line.Rect.Width() <= 0.0f) continue;
        vux::RectF rect = LetterBand(layout, line);
        if (rect.Height() <= 0.0f) continue;
        rect.Offset(topLeft.x, topLeft.y);
        lines.push_back(rect);
    }
    return lines;
}

// What shows of a text: the letters of its laid-out lines; nothing for an empty text.
bool TextInk(vux::Text& text, vux::RectF& ink) {
    const std::vector<vux::RectF> lines = TextLines(text);
    if (lines.empty()) return false;
    ink = lines.front();
    for (const vux::RectF& rect : lines)
        ink = vux::RectF(std::min(ink.left, rect.left), std::min(ink.top, rect.top), std::max(ink.right, rect.right),
                         std::max(ink.bottom, rect.bottom));
    return true;
}

void CollectObjects(const vux::TObjectList& list, const std::wstring& disabledGroup, const RollWindow& roll,
                    std::vector<Placed>& out) {
    for (const auto& object : list.GetObjects()) {
        Placed placed;
        placed.Path = object->GetLayoutNode()->GetPath();
        placed.InRoll = roll;
        placed.DisabledGroup = disabledGroup.empty() && !object->GetOwnEnabled() ? placed.Path : disabledGroup;
        for (const PlacedByCode& entry : kAlternatives)
            if (placed.DisabledGroup.empty() && placed.Path == entry.Prefix) placed.DisabledGroup = placed.Path;
        object->GetGraphic(placed.Shape);
        for (const PlacedByCode& entry : kPlacedByCode) {
            const std::wstring prefix = entry.Prefix;
            if (!placed.Path.starts_with(prefix)) continue;
            placed.PlacedByCode = true;
            placed.PlacedGroup = placed.Path.substr(0, placed.Path.find(L'/', prefix.size()));
        }
        if (dynamic_cast<vux::TImage*>(object.Get()) != nullptr)
            placed.Source = object->GetLayoutNode()->GetValue(L"Source", std::wstring());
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
                captionPlaced.PlacedByCode = placed.PlacedByCode;
                captionPlaced.PlacedGroup = placed.PlacedGroup;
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
    if (placed.Caption) return false;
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

// Objects are compared when they show together and move together.
bool SameGroup(const Placed& a, const Placed& b) {
    return a.DisabledGroup == b.DisabledGroup && a.InRoll.Path == b.InRoll.Path && a.PlacedGroup == b.PlacedGroup;
}

// [SECTION] Rules: the lines a layout draws across its rows

// A rule in picture pixels: row y from x0 to x1 (exclusive).
struct PixelRule {
    int Y;
    int X0;
    int X1;
};

// The pixel as a grey level over a mid-grey ground, so that a line shows against transparent rows too.
float GreyOverGround(const vux::Image& image, int x, int y) {
    const std::uint8_t* pixel = image.GetPixelPtr(x, y);
    const float alpha = image.PixelType == vux::PixelRGBA ? static_cast<float>(pixel[3]) / 255.0f : 1.0f;
    const float grey = 0.30f * pixel[0] + 0.59f * pixel[1] + 0.11f * pixel[2];
    return grey * alpha + 128.0f * (1.0f - alpha);
}

// The horizontal lines of a picture: runs of at least kMinRun pixels of one or two rows that are all darker, or all
// lighter, than both the row above and the row below them. Gradients and flat paint have none; a ruled line does.
std::vector<PixelRule> FindPixelRules(const vux::Image& image) {
    constexpr float kStep = 6.0f;
    constexpr int kMinRun = 24;
    std::vector<PixelRule> rules;
    if (image.PixelType != vux::PixelRGBA && image.PixelType != vux::PixelRGB) return rules;
    if (image.Width < kMinRun || image.Height < 3) return rules;
    const auto lineAt = [&](int x, int y, int thickness) {
        const float above = GreyOverGround(image, x, y - 1);
        const float below = GreyOverGround(image, x, y + thickness);
        const float first = GreyOverGround(image, x, y);
        const float last = GreyOverGround(image, x, y + thickness - 1);
        if (std::fabs(first - last) > kStep / 2) return false;
        const float line = (first + last) / 2;
        return (line <= above - kStep && line <= below - kStep) || (line >= above + kStep && line >= below + kStep);
    };
    for (int y = 1; y + 1 < image.Height; ++y) {
        for (int thickness = 1; thickness <= 2 && y + thickness < image.Height; ++thickness) {
            int start = -1;
            for (int x = 0; x <= image.Width; ++x) {
                const bool on = x < image.Width && lineAt(x, y, thickness);
                if (on && start < 0) start = x;
                if (!on && start >= 0) {
                    if (x - start >= kMinRun) rules.push_back({y, start, x});
                    start = -1;
                }
            }
        }
    }
    return rules;
}

// The rules of each picture file, found once.
const std::vector<PixelRule>& PictureRules(const std::wstring& source, int& width, int& height) {
    struct Found {
        std::vector<PixelRule> Rules;
        int Width = 0;
        int Height = 0;
    };
    static std::map<std::wstring, Found> cache;
    auto it = cache.find(source);
    if (it == cache.end()) {
        Found found;
        vux::RefCounterPtr<vux::Image> image;
        vux::LoadImageResource(source, image);
        if (image) {
            found.Rules = FindPixelRules(*image);
            found.Width = image->Width;
            found.Height = image->Height;
        }
        it = cache.emplace(source, std::move(found)).first;
    }
    width = it->second.Width;
    height = it->second.Height;
    return it->second.Rules;
}

// A rule as the screen shows it, with the object that draws it.
struct ShownRule {
    const Placed* Owner;
    vux::RectF Rect;
};

// The rules of a layout's pictures and panels: a thin panel or picture is a rule itself; a larger picture may hold
// lines of its own.
std::vector<ShownRule> CollectRules(const std::vector<Placed>& objects) {
    constexpr float kThin = 4.0f;
    std::vector<ShownRule> rules;
    for (const Placed& placed : objects) {
        if (placed.Kind != Role::Decoration || !placed.Shape || placed.Shown) continue;
        vux::RectF rect;
        auto* sprite = dynamic_cast<vux::Sprite*>(placed.Shape.Get());
        if (sprite != nullptr)
            sprite->GetScaledRect(rect, true);
        else
            placed.Shape->GetRect(rect, true);
        if (rect.Width() <= kSlack || rect.Height() <= 0.0f) continue;
        if (rect.Height() <= kThin) {
            rules.push_back({&placed, rect});
            continue;
        }
        if (sprite == nullptr || placed.Source.empty()) continue;
        int width = 0;
        int height = 0;
        const std::vector<PixelRule>& lines = PictureRules(placed.Source, width, height);
        // A strip of frames is an animation, not a ground.
        if (width <= 0 || std::fabs(static_cast<float>(width) - sprite->GetFrameWidth()) > kSlack) continue;
        const float sx = rect.Width() / static_cast<float>(width);
        const float sy = rect.Height() / static_cast<float>(height);
        for (const PixelRule& line : lines) {
            rules.push_back({&placed, vux::RectF(rect.left + static_cast<float>(line.X0) * sx,
                                                 rect.top + static_cast<float>(line.Y) * sy,
                                                 rect.left + static_cast<float>(line.X1) * sx,
                                                 rect.top + static_cast<float>(line.Y + 1) * sy)});
        }
    }
    return rules;
}

// A rule crosses a line when it runs through the line's letters (a pixel's slack at their top and bottom edges).
bool Crosses(const vux::RectF& letters, const vux::RectF& rule) {
    const float middle = (rule.top + rule.bottom) / 2;
    return std::min(letters.right, rule.right) - std::max(letters.left, rule.left) > 4.0f &&
           middle > letters.top + 1.0f && middle < letters.bottom - 1.0f;
}

// [SECTION] Figures: the widest a text that code fills in can show

// What a filled text can show, in the current language; empty for a text the table leaves out.
using Candidates = std::function<std::vector<std::wstring>()>;

Candidates Money(std::vector<std::int64_t> amounts) {
    return [amounts] {
        std::vector<std::wstring> texts;
        for (const std::int64_t amount : amounts) texts.push_back(vux::FormatMoney(amount, false));
        return texts;
    };
}

Candidates Count(int most) {
    return [most] { return std::vector<std::wstring>{std::to_wstring(most)}; };
}

// The project's texts of the ids.
Candidates ProjectTexts(std::vector<std::wstring> ids) {
    return [ids] {
        std::vector<std::wstring> texts;
        for (const std::wstring& id : ids) texts.push_back(vux::GetProjectText(id));
        return texts;
    };
}

// The longest play time the stop watch is expected to show: an hour and forty minutes.
Candidates PlayTime() {
    return [] { return std::vector<std::wstring>{CityCore::FormatPlayTime(5999.99f)}; };
}

// Display modes as the settings name them, their sizes or their ratios: the largest screens of today among them.
Candidates VideoModes(bool sizes) {
    return [sizes] {
        std::vector<std::wstring> texts;
        for (const vux::VideoMode& mode : {vux::VideoMode{7680, 4320, 32}, vux::VideoMode{3840, 2160, 32},
                                           vux::VideoMode{2560, 1600, 32}, vux::VideoMode{1366, 768, 32}}) {
            std::wstring size;
            std::wstring ratio;
            vux::FormatVideoMode(mode, size, ratio);
            texts.push_back(sizes ? size : ratio);
        }
        return texts;
    };
}

// The months' names the calendar shows.
Candidates Months() {
    return [] {
        std::vector<std::wstring> texts;
        for (int month = 1; month <= 12; ++month)
            texts.push_back(vux::GetProjectText(L"Screens/Interface/Screens/Statistics/TText/CurrentMonth" +
                                                std::to_wstring(month)));
        return texts;
    };
}

// The names of the building types, as the change popup shows them.
Candidates BuildingNames() {
    return [] {
        std::vector<std::wstring> texts;
        for (const auto& info : CityCore::BuildingInfoFactory::Instance().GetAll())
            texts.push_back(info->GetDisplayName());
        return texts;
    };
}

struct Widest {
    const wchar_t* Path;
    Candidates Shows;
    // Why a text is left out (Shows empty).
    const char* Reason = nullptr;
};

Widest LeftOut(const wchar_t* path, const char* reason) { return {path, Candidates(), reason}; }

// The largest figures of the shipped data: the catalogue's (the Grand Hotel's upgrade, the Resort's beds, the
// Dance Hall's rent, ...); for the town's totals a digit more than a whole game of the greedy player reaches (a bank
// of $2.1 million before the tax of the 1990s, a bank goal of $940,631, $30,210 per payday, 2,215 guests).
const std::vector<Widest>& WidestTable() {
    static const std::vector<Widest> table = {
        LeftOut(L"framework/Screens/HighScores/TText/Positions",
                "a template of the table\'s rows, cloned and placed by the screen"),
        LeftOut(L"framework/Screens/HighScores/TText/Names",
                "a template of the table\'s rows, cloned and placed by the screen"),
        LeftOut(L"framework/Screens/HighScores/TText/Values",
                "a template of the table\'s rows, cloned and placed by the screen"),
        LeftOut(L"framework/Screens/HighScores/TText/Values1",
                "a template of the table\'s rows, cloned and placed by the screen"),
        LeftOut(L"framework/Screens/HighScores/TText/Values2",
                "a template of the table\'s rows, cloned and placed by the screen"),
        LeftOut(L"framework/Popups/Message/TText/Header", "a message box stacks its texts itself"),
        LeftOut(L"framework/Popups/Message/TText/Message", "a message box stacks its texts itself"),
        {L"framework/Popups/Settings/TText/ResolutionLabel", VideoModes(true)},
        {L"framework/Popups/Settings/TText/ResolutionRatioLabel", VideoModes(false)},
        {L"framework/Popups/Settings/ResolutionDropdown/TPanel/Resolution/TText/Dropdown", VideoModes(true)},
        {L"framework/Popups/Settings/ResolutionDropdown/TPanel/Resolution/TText/RatioDropdown", VideoModes(false)},
        LeftOut(L"project/Screens/StoryIntro/TText/Subtitle", "the subtitles, wrapped in their box"),
        LeftOut(L"project/Screens/StoryIntro/TText/FrameIndex", "the debug mode's frame counter"),
        LeftOut(L"project/Screens/StoryOutro/TText/Subtitle", "the subtitles, wrapped in their box"),
        LeftOut(L"project/Screens/StoryOutro/TText/FrameIndex", "the debug mode's frame counter"),
        {L"project/Screens/DemolishMode/StopWatch/TText/ItemsRemaining", Count(999)},
        {L"project/Screens/DemolishMode/StopWatch/TText/SpentTime", PlayTime()},
        LeftOut(L"project/Screens/Tutor/Screens/Balloon/TText/Header", "the balloon grows with its texts"),
        LeftOut(L"project/Screens/Tutor/Screens/Balloon/TText/Message", "the balloon grows with its texts"),
        {L"project/Screens/Interface/Screens/Statistics/TText/CurrentDay", Count(31)},
        {L"project/Screens/Interface/Screens/Statistics/TText/CurrentMonth", Months()},
        {L"project/Screens/Interface/Screens/Statistics/TText/CurrentYear", Count(1999)},
        {L"project/Screens/Interface/Screens/Statistics/TText/BankNow", Money({9999999, -999999})},
        {L"project/Screens/Interface/Screens/Statistics/TText/BankGoal", Money({999999})},
        {L"project/Screens/Interface/Screens/Statistics/TText/NextIncome", Money({99999})},
        {L"project/Screens/Interface/Screens/Statistics/TText/GuestsNow", Count(9999)},
        {L"project/Screens/Interface/Screens/Statistics/TText/GuestsGoal", Count(9999)},
        {L"project/Screens/Interface/Screens/Statistics/TText/BuildLicense", Count(99)},
        {L"project/Screens/Interface/Screens/BuildingChoice/TPanel/ChoicePanel/TText/ChoiceText1", Money({474500})},
        {L"project/Screens/Interface/Screens/BuildingChoice/TPanel/ChoicePanel/TText/ChoiceText2", Money({474500})},
        {L"project/Screens/Interface/Screens/BuildingChoice/TPanel/ChoicePanel/TText/ChoiceText3", Money({474500})},
        {L"project/Screens/Interface/Screens/BuildingChoice/TPanel/ChoicePanel/TText/ChoiceText4", Money({474500})},
        {L"project/Screens/Interface/Screens/BuildingChoice/TPanel/ChoicePanel/TText/ChoiceText5", Money({474500})},
        {L"project/Screens/Interface/Screens/BuildingChoice/TPanel/ChoicePanel/TText/ChoiceText6", Money({474500})},
        {L"project/Screens/Interface/Screens/BuildingChoice/TPanel/ChoicePanel/TPanel/ChoiceTooltip/TText/Label1",
         ProjectTexts({L"BuildingProperties/LodgingCapacity", L"BuildingProperties/LeisureCapacity",
                       L"BuildingProperties/RelaxCapacity"})},
        {L"project/Screens/Interface/Screens/BuildingChoice/TPanel/ChoicePanel/TPanel/ChoiceTooltip/TText/Value1",
         Count(500)},
        {L"project/Screens/Interface/Screens/BuildingChoice/TPanel/ChoicePanel/TPanel/ChoiceTooltip/TText/Label2",
         ProjectTexts({L"BuildingProperties/LodgingIncome", L"BuildingProperties/LeisureRent",
                       L"BuildingProperties/DailyCosts"})},
        {L"project/Screens/Interface/Screens/BuildingChoice/TPanel/ChoicePanel/TPanel/ChoiceTooltip/TText/Value2",
         Money({4200})},
        {L"project/Screens/Interface/Screens/BuildingChoice/TPanel/ChoicePanel/TPanel/ChoiceTooltip/TText/Value2red",
         Money({260})},
        LeftOut(L"project/Screens/Interface/Screens/Todo/TText/EntrySample", "the to-do list stacks its entries"),
        {L"project/Popups/LevelStartPopup/TText/Year", Count(1999)},
        {L"project/Popups/LevelSolved/TText/GuestsValue", Count(9999)},
        {L"project/Popups/LevelSolved/TText/DailyIncomeValue", Money({99999})},
        {L"project/Popups/LevelSolved/TText/BankAccountValue", Money({9999999})},
        {L"project/Popups/LevelSolved/TText/BonusValue", Money({9999999})},
        {L"project/Popups/LevelSolved/TText/TaxValue", Money({-9999999})},
        {L"project/Popups/LevelSolved/TText/AccountTotalValue", Money({9999999})},
        LeftOut(L"project/Popups/LevelLost/TText/MissedGoals", "TextsTheCodeFillsInFitAtTheirLongest fills it"),
        {L"project/Popups/DemolishSolved/TText/DemolishedBuildings", Count(999)},
        {L"project/Popups/DemolishSolved/TText/StayClicks", Count(999)},
        {L"project/Popups/DemolishSolved/TText/TotalTime", PlayTime()},
        {L"project/Popups/ChangeBuilding/TPanel/Lodging/TText/BuildingId", BuildingNames()},
        {L"project/Popups/ChangeBuilding/TPanel/Lodging/TText/CapacityValue", Count(240)},
        {L"project/Popups/ChangeBuilding/TPanel/Lodging/TText/IncomeValue", Money({13})},
        {L"project/Popups/ChangeBuilding/TPanel/Lodging/TText/GuestsValue", Count(240)},
        {L"project/Popups/ChangeBuilding/TPanel/Lodging/TText/DemolishCost", Money({47450})},
        {L"project/Popups/ChangeBuilding/TPanel/Leisure/TText/BuildingId", BuildingNames()},
        {L"project/Popups/ChangeBuilding/TPanel/Leisure/TText/NeedGuestsValue", Count(500)},
        {L"project/Popups/ChangeBuilding/TPanel/Leisure/TText/RentValue", Money({4200})},
        {L"project/Popups/ChangeBuilding/TPanel/Leisure/TText/DemolishCost", Money({47450})},
        {L"project/Popups/ChangeBuilding/TPanel/Recreation/TText/BuildingId", BuildingNames()},
        {L"project/Popups/ChangeBuilding/TPanel/Recreation/TText/RelaxCapacityValue", Count(380)},
        {L"project/Popups/ChangeBuilding/TPanel/Recreation/TText/DailyCostsValue", Money({260})},
        {L"project/Popups/ChangeBuilding/TPanel/Recreation/TText/DemolishCost", Money({47450})},
        // The upgrade tab names the figures as the card of the building's category does.
        {L"project/Popups/ChangeBuilding/TPanel/UpgradeLodgingLeisure/TText/CapacityLabel",
         ProjectTexts({L"Popups/ChangeBuilding/CapacityLabel", L"Popups/ChangeBuilding/NeedGuestsLabel"})},
        {L"project/Popups/ChangeBuilding/TPanel/UpgradeLodgingLeisure/TText/IncomeLabel",
         ProjectTexts({L"Popups/ChangeBuilding/IncomeLabel", L"Popups/ChangeBuilding/RentLabel"})},
        {L"project/Popups/ChangeBuilding/TPanel/UpgradeLodgingLeisure/TText/UpgradeCapacity", Count(500)},
        {L"project/Popups/ChangeBuilding/TPanel/UpgradeLodgingLeisure/TText/UpgradeIncome", Money({4200})},
        {L"project/Popups/ChangeBuilding/TPanel/UpgradeLodgingLeisure/TText/UpgradeCost", Money({273750})},
        {L"project/Popups/ChangeBuilding/TPanel/UpgradeRecreation/TText/UpgradeCapacity", Count(380)},
        {L"project/Popups/ChangeBuilding/TPanel/UpgradeRecreation/TText/UpgradeDailyCosts", Money({260})},
        {L"project/Popups/ChangeBuilding/TPanel/UpgradeRecreation/TText/UpgradeCost", Money({273750})},
        {L"project/Popups/ChangeBuilding/TPanel/Paint/TText/PaintCost", Money({13690})},
        {L"project/Popups/TodoTutor/TText/Header", ProjectTexts({L"Screens/DemolishMode/TutorHeader"})},
        LeftOut(L"project/Popups/TodoTutor/TText/Message", "a message box stacks its texts itself"),
    };
    return table;
}

// Puts into each text of WidestTable the widest it can show (the most lines, then the widest line), so that the checks
// measure it as a text of the data; a text that code fills in and the table does not name is a finding.
void FillWidest(std::vector<Placed>& objects, const std::string& language, Findings& findings) {
    for (Placed& placed : objects) {
        if (!placed.Shown || placed.Caption) continue;
        const auto entry = std::find_if(WidestTable().begin(), WidestTable().end(),
                                        [&](const Widest& widest) { return placed.Path == widest.Path; });
        if (entry == WidestTable().end()) {
            if (placed.CodeFilled)
                findings.Add(vux::WideToUtf8(placed.Path) + ": filled by code, with no widest value", language,
                             "name it in WidestTable, or say why it is left out");
            continue;
        }
        if (!entry->Shows) continue;
        vux::Text& text = *placed.Shown;
        std::vector<std::wstring> candidates = entry->Shows();
        if (candidates.empty()) {
            findings.Add(vux::WideToUtf8(placed.Path) + ": no value to measure it with", language, "WidestTable");
            continue;
        }
        if (!placed.CodeFilled) candidates.push_back(text.GetText());
        std::wstring widest;
        std::size_t mostLines = 0;
        float widestLine = -1.0f;
        for (const std::wstring& candidate : candidates) {
            text.SetText(candidate);
            float width = 0.0f;
            for (const vux::TextLine& line : text.GetLayout().GetLines()) width = std::max(width, line.Rect.Width());
            const std::size_t lines = text.GetLayout().GetLines().size();
            if (lines > mostLines || (lines == mostLines && width > widestLine)) {
                widest = candidate;
                mostLines = lines;
                widestLine = width;
            }
        }
        text.SetText(widest);
        placed.CodeFilled = false;
    }
}

// No rule of the layout runs through the shown lines of a text that shows and moves with it.
void CheckRules(const std::vector<Placed>& objects, const std::string& where, Findings& findings) {
    const std::vector<ShownRule> rules = CollectRules(objects);
    for (const Placed& placed : objects) {
        if (!placed.Shown || placed.Caption || placed.CodeFilled) continue;
        for (const vux::RectF& line : TextLines(*placed.Shown)) {
            for (const ShownRule& rule : rules) {
                if (!SameGroup(placed, *rule.Owner) || !Crosses(line, rule.Rect)) continue;
                findings.Add(
                    vux::WideToUtf8(placed.Path) + " is crossed by a rule of " + vux::WideToUtf8(rule.Owner->Path),
                    where, "the rule " + RectText(rule.Rect) + " runs through the line " + RectText(line));
            }
        }
    }
}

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
            if (!backdrop && !placed.PlacedByCode && !Contains(world, rect))
                findings.Add(path + ": leaves the screen", where, RectText(rect) + " outside " + RectText(world));
            if (placed.Kind != Role::Decoration && !placed.CodeFilled) shown.emplace_back(&placed, rect);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const auto& [a, ra] = shown[i];
                const auto& [b, rb] = shown[j];
                if (!SameGroup(*a, *b)) continue;
                if (!Overlap(ra, rb) || Contains(ra, rb) || Contains(rb, ra)) continue;
                findings.Add(vux::WideToUtf8(a->Path) + " overlaps " + vux::WideToUtf8(b->Path), where,
                             RectText(ra) + " and " + RectText(rb));
            }
        }
    }

    // A row list of the expert statistics ("Captions" or "Values"), loaded as the popup loads it.
    static vux::RefCounterPtr<vux::TObjectList> ExpertRows(vux::TScreen& popup, const wchar_t* child) {
        return vux::RefCounterPtr<vux::TObjectList>(vux::TObjectList::LoadFromResource(
            std::wstring(kExpertStatistics) + L"/" + child, &popup, vux::LoadProgress()));
    }

    static constexpr const wchar_t* kExpertStatistics = L"project/Popups/ExpertStatistics";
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
            FillWidest(objects, language, findings);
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
                    CheckRules(objects, where, findings);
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
    const vux::RefCounterPtr<vux::TScreen> popup = Load(kExpertStatistics);
    const vux::RefCounterPtr<vux::TObjectList> captions = ExpertRows(*popup, L"Captions");
    const vux::RefCounterPtr<vux::TObjectList> values = ExpertRows(*popup, L"Values");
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

// The expert statistics stack their rows below one another, as the popup does, over the card's ruled lines: filled
// at their widest, in both languages, no figure overlaps another row and no rule runs through a row's words.
TEST_F(LayoutFitTest, TheExpertStatisticsRowsStandBetweenTheCardsRules) {
    Findings findings;
    for (const char* language : kLanguages) {
        vux::ResourceLoader::Instance().SetLanguageId(vux::Utf8ToWide(language));
        const vux::RefCounterPtr<vux::TScreen> popup = Load(kExpertStatistics);
        const vux::RefCounterPtr<vux::TObjectList> captions = ExpertRows(*popup, L"Captions");
        const vux::RefCounterPtr<vux::TObjectList> values = ExpertRows(*popup, L"Values");
        ASSERT_TRUE(captions && values);
        // The figures at their widest: the town's totals of a town far past the last level's goals.
        const std::map<std::wstring, std::wstring> widest = {{L"LodgingCapacity", L"9999"},
                                                             {L"RecreationCapacity", L"9999"},
                                                             {L"NeedGuests", L"9999"},
                                                             {L"Guests", L"9999"},
                                                             {L"Occupancy", L"100%"},
                                                             {L"LodgingIncome", vux::FormatMoney(99999, false)},
                                                             {L"LeisureIncome", vux::FormatMoney(99999, false)},
                                                             {L"Costs", vux::FormatMoney(-9999, false)},
                                                             {L"BankAccount", vux::FormatMoney(9999999, false)}};
        for (const auto& [name, text] : widest) {
            vux::RefCounterPtr<vux::TText> value;
            ASSERT_TRUE(vux::FindTObject(*values, name, value)) << vux::WideToUtf8(name);
            value->GetText()->SetText(text);
        }
        vux::TObjectList::Objects stacked;
        StackStatisticsRows(*captions, *values, stacked);
        std::vector<Placed> objects;
        CollectObjects(popup->GetTObjectList(), std::wstring(), RollWindow(), objects);
        CollectObjects(*captions, std::wstring(), RollWindow(), objects);
        CollectObjects(*values, std::wstring(), RollWindow(), objects);
        for (Placed& placed : objects) placed.CodeFilled = false;
        CheckTexts(objects, language, findings);
        CheckRules(objects, language, findings);
        // The rows among themselves: the popup's own objects below them follow the last row.
        std::vector<std::pair<const Placed*, vux::RectF>> shown;
        for (const Placed& placed : objects) {
            vux::RectF rect;
            const bool row = placed.Path.find(L"/Captions/") != std::wstring::npos ||
                             placed.Path.find(L"/Values/") != std::wstring::npos;
            if (row && ShownRect(placed, rect)) shown.emplace_back(&placed, rect);
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (Overlap(shown[i].second, shown[j].second))
                    findings.Add(
                        vux::WideToUtf8(shown[i].first->Path) + " overlaps " + vux::WideToUtf8(shown[j].first->Path),
                        language, RectText(shown[i].second) + " and " + RectText(shown[j].second));
    }
    EXPECT_EQ(findings.Count(), 0u) << findings.Report();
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
