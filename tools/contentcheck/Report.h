#pragma once
// What the content check found: every failure with what is wrong and who asks for it, and counts of what was checked.

#include <map>
#include <string>
#include <vector>

namespace ContentCheck {

// The kinds of thing a reference names.
enum class ResourceKind {
    Picture,
    Font,
    EffectsFile,
    Emitter,
    Video,
    Movie,
    Layout,
    Text,
    SoundEvent,
    Description,
};

const char* KindName(ResourceKind kind);

struct Failure {
    ResourceKind Kind = ResourceKind::Picture;
    // The missing or wrong thing, e.g. "gfx/project/hud/bank" or "project:Buildings/Cabin [DE]".
    std::string What;
    // What is wrong with it.
    std::string Problem;
    // Who asks for it: a file and element path, or a class of the code.
    std::string Who;

    // "picture gfx/x: missing (asked by xml/project.xml: project/Screens/Menu/TImage/Logo)"
    std::string Line() const;
};

class Report {
public:
    void Fail(ResourceKind kind, std::string what, std::string problem, std::string who);
    // One distinct thing of the kind was checked.
    void Checked(ResourceKind kind) { ++m_checked[kind]; }

    bool Passed() const { return m_failures.empty(); }
    const std::vector<Failure>& GetFailures() const { return m_failures; }
    int GetCheckedCount(ResourceKind kind) const;
    // One line: the counts of everything checked and of the failures.
    std::string Summary() const;

private:
    std::vector<Failure> m_failures;
    std::map<ResourceKind, int> m_checked;
};

} // namespace ContentCheck
