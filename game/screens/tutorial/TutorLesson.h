#pragma once
// Tidewell::TutorLesson: one lesson of the tutorial script, with the readers of its allowed controls and arrows.

#include <string>
#include <string_view>
#include <vector>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "display/graphics/GraphicPlacement.h"
#include "game/screens/tutorial/TutorArrow.h"

namespace Tidewell {

// One lesson as the script describes it. The node is read on demand: runners read their own keys from it.
class TutorLesson : public virtual vux::RefCounter {
public:
    static constexpr const wchar_t* kPropertiesPath = L"project/Tutorial/Properties";
    static constexpr const wchar_t* kDelayPrefix = L"delay_";
    static constexpr const wchar_t* kInvalidId = L"InvalidLessonId";

    // A lesson of the script: "Id" and "Skippable" from the node; the common properties from the settings tree.
    explicit TutorLesson(const vux::RefCounterPtr<vux::SettingsNode>& node);
    // The same with the common properties given.
    TutorLesson(const vux::RefCounterPtr<vux::SettingsNode>& node,
                const vux::RefCounterPtr<vux::SettingsNode>& properties);
    // The delay lesson in front of the lesson `nextId`: its id is "delay_" + `nextId`, its keys those of the
    // shared delay node.
    TutorLesson(const vux::RefCounterPtr<vux::SettingsNode>& delayNode, const std::wstring& nextId,
                const vux::RefCounterPtr<vux::SettingsNode>& properties);

    const std::wstring& GetId() const { return m_id; }
    // Whether the saved game may record this lesson as the one to resume ("CanBeStart", default true).
    bool CanBeStart() const;
    // Whether a delay lesson goes in front of it ("StartDelay", default false).
    bool HasStartDelay() const;
    bool IsSkippable() const { return m_skippable; }

    // Never null: a missing element is an empty node.
    const vux::RefCounterPtr<vux::SettingsNode>& Node() const { return m_node; }
    const vux::RefCounterPtr<vux::SettingsNode>& Properties() const { return m_properties; }

private:
    std::wstring m_id;
    vux::RefCounterPtr<vux::SettingsNode> m_node;
    vux::RefCounterPtr<vux::SettingsNode> m_properties;
    bool m_skippable = true;
};

// The controls a lesson leaves usable: "AllowedControls" of the common properties, then the lesson's own, split at
// every comma and trimmed of blanks. Empty names stay in the list; they match no control.
std::vector<std::wstring> GetLessonAllowedControls(const TutorLesson& lesson);
std::vector<std::wstring> JoinAllowedControls(std::wstring_view common, std::wstring_view own);

// One arrow element of a lesson: where it points (in screen coordinates, anchors included), which way and whether it
// invites a click.
struct TutorLessonArrow {
    vux::GraphicPlacement Placement;
    ArrowDirection Direction = ArrowDirection::East;
    ArrowKind Kind = ArrowKind::Plain;
};

// "Arrow" for stage 0, "Arrow" followed by the stage number for later stages.
std::wstring GetLessonArrowName(int stage);
// Every child of the node named for the stage, in document order.
std::vector<TutorLessonArrow> ReadLessonArrows(const vux::SettingsNode& node, int stage);
TutorLessonArrow ReadLessonArrow(const vux::SettingsNode& arrowNode);

} // namespace Tidewell
