// The failure lines and the one-line summary of the content check.

#include "Report.h"

#include <utility>

namespace ContentCheck {

// Gives the lowercase noun used both in failure lines and in the summary, where a plural is made
// by appending "s", so "sound event" becomes "sound events" and "effects file" becomes "effects
// files".
const char* KindName(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Picture:
        return "picture";
    case ResourceKind::Font:
        return "font";
    case ResourceKind::EffectsFile:
        return "effects file";
    case ResourceKind::Emitter:
        return "emitter";
    case ResourceKind::Video:
        return "video";
    case ResourceKind::Movie:
        return "movie";
    case ResourceKind::Layout:
        return "layout";
    case ResourceKind::Text:
        return "text";
    case ResourceKind::SoundEvent:
        return "sound event";
    case ResourceKind::Description:
        return "description";
    }
    // Reached only for a value outside the listed enumerators, which the switch does not cover.
    return "resource";
}

std::string Failure::Line() const {
    return std::string(KindName(Kind)) + " " + What + ": " + Problem + " (asked by " + Who + ")";
}

void Report::Fail(ResourceKind kind, std::string what, std::string problem, std::string who) {
    m_failures.push_back(Failure{kind, std::move(what), std::move(problem), std::move(who)});
}

// Uses find rather than operator[] so the const map is not changed; a kind never passed to Checked
// counts as 0.
int Report::GetCheckedCount(ResourceKind kind) const {
    const auto found = m_checked.find(kind);
    return found == m_checked.end() ? 0 : found->second;
}

std::string Report::Summary() const {
    std::string line = "checked";
    bool first = true;
    // The map orders kinds by enumerator, so three pictures and one font give "checked 3 pictures,
    // 1 font; 0 failures".
    for (const auto& [kind, count] : m_checked) {
        line += (first ? " " : ", ") + std::to_string(count) + " " + KindName(kind) + (count == 1 ? "" : "s");
        first = false;
    }
    // first still true means no kind was ever checked.
    if (first) line += " nothing";
    line += "; " + std::to_string(m_failures.size()) + (m_failures.size() == 1 ? " failure" : " failures");
    return line;
}

} // namespace ContentCheck
