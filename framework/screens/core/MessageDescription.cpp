// MessageDescription: button words, and reading descriptions from layout nodes and settings paths.
#include "screens/core/MessageDescription.h"

#include "core/Conversions.h"
#include "core/ResourceLocator.h"
#include "core/SettingsLoader.h"
#include "core/TextTable.h"
#include "display/context/GameContext.h"
#include "display/graphics/GraphicCache.h"
#include "screens/core/Screen.h"

namespace vux {

namespace {

// Each row links a button code to its lower-case layout word, used by ParseButtonWord, and its
// object name, used by GetButtonName.
struct ButtonWord {
    std::int32_t Code;
    const wchar_t* Word;
    const wchar_t* Name;
};

constexpr ButtonWord ButtonWords[] = {
    {MessageButtonOK, L"ok", L"OK"},
    {MessageButtonYes, L"yes", L"Yes"},
    {MessageButtonNo, L"no", L"No"},
    {MessageButtonCancel, L"cancel", L"Cancel"},
};

// An id's first "/"-segment is its area; without "/" the whole id is the area.
std::wstring GetTextById(const std::wstring& textId) {
    // For example, "menu/Start/Title" gives area "menu" and key "Start/Title", and "menu" gives
    // area "menu" with an empty key.
    const std::size_t slash = textId.find(L'/');
    if (slash == std::wstring::npos) return GetAreaText(textId, std::wstring());
    return GetAreaText(textId.substr(0, slash), textId.substr(slash + 1));
}

// The text of the path's default id, e.g. "project/Box" + "/Message".
std::wstring GetDefaultText(const std::wstring& path, const wchar_t* suffix, bool* found) {
    // For example, "project/Box" with "/Header" asks area "project" for "Box/Header"; a path
    // without a slash, "project", asks for "/Header".
    const std::size_t slash = path.find(L'/');
    const std::wstring area = slash == std::wstring::npos ? path : path.substr(0, slash);
    const std::wstring rest = slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
    return GetAreaText(area, rest + suffix, found);
}

// A child's "TextId" is read every time; the default id only fills an empty text,
// so a reload keeps such a text in its earlier language.
void ReadChildText(const SettingsNode& node, const wchar_t* child, std::wstring& text) {
    RefCounterPtr<SettingsNode> textNode;
    // A missing child leaves `text` as it was, so an earlier header or message survives.
    if (!node.GetChild(child, true, textNode)) return;
    const std::wstring textId = textNode->GetValue(L"TextId", std::wstring());
    if (!textId.empty()) text = GetTextById(textId);
}

} // namespace

MessageDescription::MessageDescription(std::wstring header, std::wstring message, std::vector<std::int32_t> buttons,
                                       std::string sound)
    : Header(std::move(header)), Message(std::move(message)), Buttons(std::move(buttons)), Sound(std::move(sound)) {}

// The scan is linear; codes outside the table, such as 0 or 3, give an empty name.
std::wstring MessageDescription::GetButtonName(std::int32_t code) {
    for (const ButtonWord& word : ButtonWords)
        if (word.Code == code) return word.Name;
    return std::wstring();
}

std::int32_t MessageDescription::ParseButtonWord(const std::wstring& text) {
    // The word is lowered first, so "OK", "Ok" and "ok" all give MessageButtonOK; 0 is no button
    // code, so it can signal no match.
    const std::wstring lower = ToLowerWide(text);
    for (const ButtonWord& word : ButtonWords)
        if (lower == word.Word) return word.Code;
    return 0;
}

bool MessageDescription::ReadTextsFromNode(const SettingsNode& node) {
    const std::wstring path = node.GetPath();
    ReadChildText(node, L"Header", Header);
    // Filling the header from its default id passes no flag, so it does not affect the result.
    if (Header.empty()) Header = GetDefaultText(path, L"/Header", nullptr);
    RefCounterPtr<SettingsNode> headerNode;
    // The result starts as whether a "Header" child exists.
    bool result = node.GetChild(L"Header", true, headerNode);
    ReadChildText(node, L"Message", Message);
    // Only when the message falls back to its default id does `found` overwrite the result with
    // whether that text exists.
    if (Message.empty()) Message = GetDefaultText(path, L"/Message", &result);
    return result;
}

bool MessageDescription::ReadFromNode(const SettingsNode& node, Screen* screen) {
    const bool result = ReadTextsFromNode(node);

    Buttons.clear();
    std::vector<std::wstring> words;
    // Words that name no button are dropped; for example "Yes,No" gives codes 2 and 4, and a list
    // with no valid word falls back to OK alone.
    SplitCommaList(node.GetValue(L"Buttons", std::wstring()), words);
    for (const std::wstring& word : words)
        if (const std::int32_t code = ParseButtonWord(word); code != 0) Buttons.push_back(code);
    if (Buttons.empty()) Buttons = DefaultButtons();

    Sound = NarrowString(node.GetValue(L"Sound", std::wstring()));

    // Without a screen, or without "SourceImage", Image is not touched and keeps any earlier
    // picture.
    if (screen != nullptr) {
        const std::wstring source = node.GetValue(L"SourceImage", std::wstring());
        if (!source.empty()) {
            GameContext& context = screen->GetContext();
            RefCounterPtr<Texture> texture = context.GetGraphicCache().GetTexture(ResourceLocator(source), 1, 1);
            Image = RefCounterPtr<Sprite>(new Sprite(texture, context.GetRenderer().Get()));
        }
    }
    return result;
}

bool MessageDescription::Load(const std::wstring& path, MessageDescription& out, Screen* screen) {
    RefCounterPtr<SettingsNode> node;
    // An existing node gives ReadFromNode's result; otherwise every field is reset and the texts
    // come from the path's default ids.
    if (TryLoadSettingsNode(path, node)) return out.ReadFromNode(*node, screen);
    bool found = false;
    out.Header = GetDefaultText(path, L"/Header", nullptr);
    out.Message = GetDefaultText(path, L"/Message", &found);
    out.Buttons = DefaultButtons();
    out.Sound.clear();
    out.Image.Reset();
    // The result then says only whether the default message text was found.
    return found;
}

} // namespace vux
