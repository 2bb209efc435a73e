// The lesson record of the tutorial script and the readers of a lesson's allowed controls and arrows
#include "game/screens/tutorial/TutorLesson.h"

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "screens/tobjects/TObject.h"

namespace Tidewell {

namespace {

// A missing node reads as an empty one, so every key takes its default.
vux::RefCounterPtr<vux::SettingsNode> OrEmpty(const vux::RefCounterPtr<vux::SettingsNode>& node) {
    return node ? node : vux::MakeRef<vux::SettingsNode>();
}

} // namespace

// The common properties come from the settings root; a missing root becomes an empty node through
// OrEmpty.
TutorLesson::TutorLesson(const vux::RefCounterPtr<vux::SettingsNode>& node)
    : TutorLesson(node, vux::GetSettingsRoot(kPropertiesPath)) {}

TutorLesson::TutorLesson(const vux::RefCounterPtr<vux::SettingsNode>& node,
                         const vux::RefCounterPtr<vux::SettingsNode>& properties)
    : m_node(OrEmpty(node)), m_properties(OrEmpty(properties)) {
    // A node without "Id" yields kInvalidId.
    m_id = m_node->GetValue(L"Id", kInvalidId);
    m_skippable = vux::ReadSettingValue<bool>(*m_node, L"Skippable", true);
}

TutorLesson::TutorLesson(const vux::RefCounterPtr<vux::SettingsNode>& delayNode, const std::wstring& nextId,
                         const vux::RefCounterPtr<vux::SettingsNode>& properties)
    : m_id(kDelayPrefix + nextId), m_node(OrEmpty(delayNode)), m_properties(OrEmpty(properties)) {
    m_skippable = vux::ReadSettingValue<bool>(*m_node, L"Skippable", true);
}

// This is read from the node on every call; nothing is cached.
bool TutorLesson::CanBeStart() const { return vux::ReadSettingValue<bool>(*m_node, L"CanBeStart", true); }

bool TutorLesson::HasStartDelay() const { return vux::ReadSettingValue<bool>(*m_node, L"StartDelay", false); }

// An empty common part still adds its comma. For example, common "" with own "Build" gives
// ",Build", which splits into "" and "Build".
std::vector<std::wstring> JoinAllowedControls(std::wstring_view common, std::wstring_view own) {
    std::wstring text(common);
    text += L',';
    text += own;
    // Every comma splits, a last one too: "a," gives "a" and an empty name, which matches nothing.
    std::vector<std::wstring> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        // Each piece runs from start to the next comma, and the last piece runs to the end of the
        // text.
        const std::wstring_view piece =
            std::wstring_view(text).substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        // Blanks around each name are trimmed, so "a , b" yields "a" and "b".
        names.push_back(vux::TrimWideString(piece));
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return names;
}

std::vector<std::wstring> GetLessonAllowedControls(const TutorLesson& lesson) {
    // The common properties come first in the result, then the lesson's own names.
    return JoinAllowedControls(lesson.Properties()->GetValue(L"AllowedControls", std::wstring()),
                               lesson.Node()->GetValue(L"AllowedControls", std::wstring()));
}

// For example, stage 2 gives "Arrow2".
std::wstring GetLessonArrowName(int stage) {
    return stage == 0 ? std::wstring(L"Arrow") : L"Arrow" + vux::IntToString(stage);
}

TutorLessonArrow ReadLessonArrow(const vux::SettingsNode& arrowNode) {
    TutorLessonArrow arrow;
    vux::TObject::LoadPlacement(arrowNode, arrow.Placement);
    // A missing "Direction" is parsed as "east".
    arrow.Direction = ParseArrowDirection(arrowNode.GetValue(L"Direction", L"east"));
    // The comparison is exact, so any other "Type", including "Click", gives a plain arrow.
    arrow.Kind = arrowNode.GetValue(L"Type", std::wstring()) == L"click" ? ArrowKind::Click : ArrowKind::Plain;
    return arrow;
}

// Children match on the exact name only. Stage 1 reads the "Arrow1" children and skips the "Arrow"
// ones.
std::vector<TutorLessonArrow> ReadLessonArrows(const vux::SettingsNode& node, int stage) {
    const std::wstring name = GetLessonArrowName(stage);
    std::vector<TutorLessonArrow> arrows;
    vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = node.GetEnumerator();
    vux::RefCounterPtr<vux::SettingsNode> child;
    while (children->Next(child))
        if (child->GetName() == name) arrows.push_back(ReadLessonArrow(*child));
    return arrows;
}

} // namespace Tidewell
