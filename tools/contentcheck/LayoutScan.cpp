// Reading every T-object of the settings files as the screens load them and listing what each one names.

#include "LayoutScan.h"

#include <array>
#include <string_view>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/ResourceLocator.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "core/XmlNode.h"
#include "display/sound/TavoSoundXml.h"

namespace ContentCheck {

namespace {

using vux::RefCounterPtr;
using vux::SettingsNode;

// The T-object types the screens register.
constexpr std::array<std::wstring_view, 18> kTypes = {
    L"TPanel",  L"TScrollPanel", L"TImage",   L"TTiledImage", L"TSpriteAni", L"TParticleEmitter",
    L"TText",   L"TFlyingText",  L"TMessage", L"TCursor",     L"TTavoSound", L"TTavoMusic",
    L"TButton", L"TCheckBox",    L"TSlider",  L"TEdit",       L"TVideo",     L"TFlash"};

// A linear, exact and case-sensitive comparison against the 18 names: "TImage" counts as a type,
// while "timage" and "Image" do not.
bool IsType(const std::wstring& name) {
    for (std::wstring_view type : kTypes)
        if (name == type) return true;
    return false;
}

// A missing key gives an empty string, so callers test empty() for "not set"; a key set to an
// empty value is treated the same way.
std::wstring Value(const SettingsNode& node, const wchar_t* key) { return node.GetValue(key, std::wstring()); }

// A "{decade}" picture and a prefix ending in "_" (the year marks) name one picture per decade or
// year; the description scan asks for each of them.
void AddPicture(RequestList& out, const std::wstring& locator, const std::wstring& who, int frames) {
    // Empty locators ask for nothing. As examples, "pics/year_" and "pics/{decade}/house" are both
    // skipped here, while "pics/house" is requested.
    if (locator.empty() || locator.back() == L'_' || locator.find(L"{decade}") != std::wstring::npos) return;
    // The frame count goes with the request so the picture check can split the image into that
    // many frames.
    out.push_back(PictureRequest(locator, who, frames));
}

void AddFont(RequestList& out, const std::wstring& name, const std::wstring& who) {
    // An empty name means the object sets no such font, so no request is made.
    if (!name.empty()) out.push_back(NamedRequest(ResourceKind::Font, name, who));
}

// An object that names no picture or effect file.
void AddMissingSource(RequestList& out, const std::wstring& who) {
    // The object's own who is both the name and the asker, so the report points at the object; the
    // Description kind marks a fault in the settings, not a missing file.
    Request missing = NamedRequest(ResourceKind::Description, who, who);
    missing.ReadError = L"no Source";
    out.push_back(missing);
}

// A control's looks: "_s" is required; "_m", "_p" and "_g" (else "_d") may be left out, but
// must have the normal look's frame size when present.
void AddLooks(RequestList& out, const SettingsNode& node, const std::wstring& suffix, const std::wstring& who) {
    // Without a Source there is no base name to build the looks from, so only the missing-source
    // request is made.
    const std::wstring source = Value(node, L"Source");
    if (source.empty()) {
        AddMissingSource(out, who);
        return;
    }
    // With a checkbox suffix, Source "ui/box" gives "ui/box_true_s" and "ui/box_false_s" as the
    // required pictures.
    const std::wstring base = source + suffix;
    const int frames = vux::ReadSettingValue<int>(node, L"Frames", 1);
    out.push_back(PictureRequest(base + L"_s", who, frames));
    // Each optional look is compared with the "_s" picture cut into the normal frame count, so a
    // look that is present but has the wrong frame size is reported even though leaving it out is
    // not.
    const auto look = [&](const wchar_t* ending, int lookFrames) {
        Request request = PictureRequest(base + ending, who, lookFrames);
        request.Optional = true;
        request.SameFrameSizeAs = base + L"_s";
        request.SameFrameSizeFrames = frames;
        out.push_back(request);
    };
    // The mouseover frame count defaults to the normal one, while pressed and grayed default to 1:
    // with Frames 4 and no other keys, "_m" is checked with 4 frames and "_p" and "_g" with 1.
    look(L"_m", vux::ReadSettingValue<int>(node, L"MouseoverFrames", frames));
    look(L"_p", vux::ReadSettingValue<int>(node, L"PressedFrames", 1));
    look(L"_g", vux::ReadSettingValue<int>(node, L"GrayedFrames", 1));
}

// A text's id: a literal "Text" needs none; else "TextId", else the node's own path.
void AddText(RequestList& out, const SettingsNode& node, const std::wstring& who) {
    bool absent = false;
    // Only the absent flag decides, so a "Text" key set to an empty string still counts as a
    // literal and asks for no id.
    node.GetValue(L"Text", std::wstring(), &absent);
    if (!absent) return;
    // For example, a caption at ".../Menu/Play/Caption" with no TextId asks for the text
    // ".../Menu/Play/Caption".
    out.push_back(NamedRequest(ResourceKind::Text, node.GetValue(L"TextId", node.GetPath()), who));
}

// A message's header and text: a child's "TextId", else the node's path with "/Header" or "/Message".
void AddMessageTexts(RequestList& out, const SettingsNode& node, const std::wstring& who) {
    for (const wchar_t* child : {L"Header", L"Message"}) {
        RefCounterPtr<SettingsNode> textNode;
        std::wstring id;
        // A missing child and a child with an empty TextId both fall back to the built path, such
        // as ".../Popup/Header".
        if (node.GetChild(child, true, textNode)) id = Value(*textNode, L"TextId");
        if (id.empty()) id = node.GetPath() + L"/" + child;
        out.push_back(NamedRequest(ResourceKind::Text, id, who));
    }
}

void AddEmitter(RequestList& out, const SettingsNode& node, const std::wstring& who) {
    const std::wstring source = Value(node, L"Source");
    if (source.empty()) {
        AddMissingSource(out, who);
        return;
    }
    // Two requests are made: one for the effects file itself and one for the named emitter inside
    // it; EmitterName is passed on even when it is empty.
    out.push_back(NamedRequest(ResourceKind::EffectsFile, source, who));
    out.push_back(EmitterRequest(source, Value(node, L"EmitterName"), who));
}

void AddChildSound(RequestList& out, const SettingsNode& node, const wchar_t* child, const std::wstring& who) {
    RefCounterPtr<SettingsNode> sound;
    // Appending the child's name to who lets the report tell, for example, ".../SoundMouseover"
    // from ".../SoundPressed".
    if (node.GetChild(child, true, sound)) CollectSoundRequests(*sound, who + L"/" + child, out);
}

void Walk(DataFolder& data, const vux::XmlNode& element, bool isRoot, const std::wstring& file, RequestList& out) {
    for (RefCounterPtr<vux::XmlNode> child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::wstring name = child->GetName();
        // A type-named element is a group of objects unless it sits at the document root or inside
        // an element of the same name; any other element is searched deeper for groups.
        const bool group = IsType(name) && !isRoot && element.GetName() != name;
        if (!group) {
            Walk(data, *child, false, file, out);
            continue;
        }
        for (RefCounterPtr<vux::XmlNode> object = child->GetFirstChild(); object; object = object->GetNextSibling()) {
            // The group's own defaults create nothing.
            if (object->GetName() == name) continue;
            const std::wstring path = object->GetPath();
            const std::wstring who = file + L": " + path;
            try {
                RefCounterPtr<SettingsNode> node;
                // The node is loaded through the shared settings cache, and its type defaults are
                // applied before collecting, so a Source or Frames value that comes only from the
                // defaults is still checked.
                vux::LoadSettingsNode(data.GetSettingsCache(), path, node);
                vux::ApplyTypeDefaults(data.GetSettingsCache(), *node);
                CollectObjectRequests(name, *node, who, out);
            } catch (const vux::Exception& error) {
                Request broken = NamedRequest(ResourceKind::Description, path, who);
                broken.ReadError = error.GetMessage();
                out.push_back(broken);
            }
            // Objects may hold further groups, such as the panels of a panel, so each object is
            // searched too, whether or not it loaded.
            Walk(data, *object, false, file, out);
        }
    }
}

} // namespace

void CollectSoundRequests(const SettingsNode& node, const std::wstring& who, RequestList& out) {
    // The start and stop event lists are both read; empty entries are skipped, and each narrow
    // name is widened for the request.
    const vux::TavoSoundXml description(node, vux::TavoSoundLayout);
    for (const auto* events : {&description.StartEvents, &description.StopEvents})
        for (const std::string& event : *events)
            if (!event.empty()) out.push_back(NamedRequest(ResourceKind::SoundEvent, vux::WidenString(event), who));
}

void CollectObjectRequests(const std::wstring& type, const SettingsNode& node, const std::wstring& who,
                           RequestList& out) {
    // Frames is read once for every type, though only the image, sprite and cursor branch uses it;
    // types with no branch, such as TPanel, get only the font check at the end.
    const int frames = vux::ReadSettingValue<int>(node, L"Frames", 1);
    if (type == L"TImage" || type == L"TSpriteAni" || type == L"TCursor") {
        AddPicture(out, Value(node, L"Source"), who, frames);
        AddChildSound(out, node, L"Sound", who);
        RefCounterPtr<SettingsNode> effect;
        if (type == L"TCursor" && node.GetChild(L"ClickParticleEffect", true, effect))
            AddEmitter(out, *effect, who + L"/ClickParticleEffect");
    } else if (type == L"TTiledImage") {
        // A tiled image is always checked as a single frame.
        AddPicture(out, Value(node, L"Source"), who, 1);
    } else if (type == L"TButton" || type == L"TSlider") {
        AddLooks(out, node, std::wstring(), who);
        AddChildSound(out, node, L"SoundMouseover", who);
        AddChildSound(out, node, L"SoundPressed", who);
        RefCounterPtr<SettingsNode> caption;
        // Only buttons have a caption; sliders share the looks and sounds but not the caption
        // handling.
        if (type == L"TButton" && node.GetChild(L"Caption", false, caption)) {
            const std::wstring captionWho = who + L"/Caption";
            // The caption's Source is its normal font, and the three state fonts are requested
            // only when they are set.
            AddFont(out, Value(*caption, L"Source"), captionWho);
            for (const wchar_t* key : {L"MouseOverFont", L"PressedFont", L"GrayedFont"})
                AddFont(out, Value(*caption, key), captionWho);
            AddText(out, *caption, captionWho);
        }
    } else if (type == L"TCheckBox") {
        AddLooks(out, node, L"_true", who);
        AddLooks(out, node, L"_false", who);
        AddChildSound(out, node, L"SoundMouseover", who);
        AddChildSound(out, node, L"SoundPressed", who);
    } else if (type == L"TText" || type == L"TFlyingText") {
        AddFont(out, Value(node, L"Source"), who);
        AddText(out, node, who);
    } else if (type == L"TEdit") {
        AddFont(out, Value(node, L"Source"), who);
        RefCounterPtr<SettingsNode> cursor;
        if (node.GetChild(L"Cursor", false, cursor)) AddPicture(out, Value(*cursor, L"Source"), who + L"/Cursor", 1);
        const std::wstring event = Value(node, L"SoundSource");
        // The edit's sound event is requested only when SoundActive is true and SoundSource is not
        // empty.
        if (vux::ReadSettingValue<bool>(node, L"SoundActive", false) && !event.empty())
            out.push_back(NamedRequest(ResourceKind::SoundEvent, event, who));
    } else if (type == L"TMessage") {
        AddMessageTexts(out, node, who);
        AddPicture(out, Value(node, L"SourceImage"), who, 1);
        const std::wstring event = Value(node, L"Sound");
        if (!event.empty()) out.push_back(NamedRequest(ResourceKind::SoundEvent, event, who));
    } else if (type == L"TParticleEmitter") {
        AddEmitter(out, node, who);
        AddChildSound(out, node, L"Sound", who);
    } else if (type == L"TTavoSound" || type == L"TTavoMusic") {
        CollectSoundRequests(node, who, out);
    } else if (type == L"TVideo") {
        // The Source value is used as it stands as the video's name, and TFlash's Source as the
        // movie's name.
        out.push_back(NamedRequest(ResourceKind::Video, Value(node, L"Source"), who));
    } else if (type == L"TFlash") {
        out.push_back(NamedRequest(ResourceKind::Movie, Value(node, L"Source"), who));
    }
    // The fonts a control switches to when its choice is not available or the money is short.
    for (const wchar_t* key : {L"NotAvailableFont", L"LowMoneyFont"}) AddFont(out, Value(node, key), who);
}

void CollectLayoutRequests(DataFolder& data, RequestList& out) {
    // Each root is a separate document, handled in this order, and a failure on one does not stop
    // the other.
    for (const wchar_t* root : {L"framework", L"project"}) {
        // file is only the name shown in reports; the locator that is loaded is "xml/framework" or
        // "xml/project", without the extension.
        const std::wstring file = std::wstring(L"xml/") + root + L".xml";
        RefCounterPtr<vux::XmlNode> document;
        try {
            // A false result and a null document are both reported as one Description request with
            // no message, and the loop moves on to the next root.
            if (!data.GetSettingsCache().cache->Load(vux::ResourceLocator(L"xml/" + std::wstring(root)), document,
                                                     true) ||
                !document) {
                out.push_back(NamedRequest(ResourceKind::Description, file, L"the settings loader"));
                continue;
            }
        } catch (const vux::Exception& error) {
            // A thrown load error gives the same request, but carrying the error's message.
            Request broken = NamedRequest(ResourceKind::Description, file, L"the settings loader");
            broken.ReadError = error.GetMessage();
            out.push_back(broken);
            continue;
        }
        // isRoot is true only for this call, so type-named elements directly under the document
        // are searched rather than read as groups.
        Walk(data, *document, true, file, out);
    }
}

} // namespace ContentCheck
