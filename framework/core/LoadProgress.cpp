// Nested load progress ranges: overall fractions for the indicator and debug timing reports
#include "core/LoadProgress.h"

#include "core/Debug.h"
#include "core/System.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <locale>

namespace vux {

namespace {

// SetProgress counts a fraction within this distance of 1 as finished, so a last step that float
// rounding leaves at 0.99999f still writes the report.
constexpr float kFinishTolerance = 0.00001f;
const char kPercentPlaceholder[] = "%percent";

double Now() { return System::Instance().GetTime(); }

// Outside debug mode the label is empty, and WriteReport returns at once on an empty label, so no
// timing lines are built or printed.
std::string KeepLabelInDebugMode(const std::string& label) { return IsDebugMode() ? label : std::string(); }

// Whole percentage of part in whole, rounded; 0 when whole is 0 so that
// ranges that took no measurable time never convert a NaN.
int WholePercent(double part, double whole) {
    // The negated test also turns a NaN whole into 0. For example, part 0.3 and whole 1.2 give 0.3
    // / 1.2 * 100 + 0.5 = 25.5, which truncates to 25.
    if (!(whole > 0.0)) return 0;
    return static_cast<int>(part / whole * 100.0 + 0.5);
}

} // namespace

// All report text is formatted in the classic locale, so the numbers written by WriteReport look
// the same whatever the user's locale is.
LoadProgress::LoadProgress() : m_startTime(Now()) { m_report.imbue(std::locale::classic()); }

LoadProgress::LoadProgress(ProgressIndicator* indicator, const std::string& label)
    : m_indicator(indicator), m_startTime(Now()), m_label(KeepLabelInDebugMode(label)) {
    m_report.imbue(std::locale::classic());
}

// A SubRange result passes through here when the copy is not elided. Clearing the source's label
// makes the source's WriteReport a no-op, so only the copy reports. The copy also joins the same
// parent's child list.
LoadProgress::LoadProgress(const LoadProgress& other)
    : m_indicator(other.m_indicator),
      m_from(other.m_from),
      m_to(other.m_to),
      m_depth(other.m_depth),
      m_startTime(other.m_startTime),
      m_label(other.m_label) {
    m_report.imbue(std::locale::classic());
    other.m_label.clear();
    AttachTo(other.m_parent);
}

// The depth is one more than the parent's, which indents this range's report line two spaces
// further.
LoadProgress::LoadProgress(LoadProgress* parent, float from, float to, const std::string& label)
    : m_indicator(parent->m_indicator),
      m_from(from),
      m_to(to),
      m_depth(parent->m_depth + 1),
      m_startTime(Now()),
      m_label(KeepLabelInDebugMode(label)) {
    m_report.imbue(std::locale::classic());
    AttachTo(parent);
}

// The report is written while the parent link still holds, so the line reaches the parent. The
// children are then unlinked so they never write into this object, and last this range leaves its
// parent's list.
LoadProgress::~LoadProgress() {
    WriteReport();
    for (LoadProgress* child : m_children) child->m_parent = nullptr;
    Detach();
}

void LoadProgress::AttachTo(LoadProgress* parent) {
    m_parent = parent;
    if (m_parent) m_parent->m_children.push_back(this);
}

void LoadProgress::Detach() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    // The erase-remove pass takes every entry equal to this out of the sibling list.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

// a and b are fractions of this range. For example, on a range of 0.2 to 0.6, SubRange(0.5, 1)
// gives a child range of 0.4 to 0.6.
LoadProgress LoadProgress::SubRange(float a, float b, const std::string& label) {
    const float span = m_to - m_from;
    return LoadProgress(this, m_from + span * a, m_from + span * b, label);
}

void LoadProgress::SetProgress(float fraction) {
    // The local fraction is mapped onto the overall scale. On a range of 0.4 to 0.6, a fraction of
    // 0.5 sends 0.5 to the indicator.
    if (m_indicator) m_indicator->SetProgress(m_from + (m_to - m_from) * fraction);
    if (std::fabs(fraction - 1.0f) < kFinishTolerance) WriteReport();
}

void LoadProgress::WriteReport() {
    if (m_label.empty()) return;

    const double elapsed = Now() - m_startTime;
    float total = 0.0f;
    // total is the sum of the finished children's elapsed times, not this range's own elapsed
    // time.
    for (float t : m_childTimes) total += t;

    // Each finished child left one placeholder in its own line; fill them in
    // order with the child's share of the time actually spent.
    std::string children = m_report.str();
    std::size_t searchFrom = 0;
    // Children push their times in the order they finish, which is also the order of their lines.
    // For example, children taking 1 s and 3 s get 25 and 75.
    for (float childTime : m_childTimes) {
        const std::size_t at = children.find(kPercentPlaceholder, searchFrom);
        if (at == std::string::npos) break;
        const std::string percent = std::to_string(WholePercent(childTime, total));
        children.replace(at, sizeof(kPercentPlaceholder) - 1, percent);
        // The search resumes after the inserted digits, so a value already filled in is never
        // scanned again.
        searchFrom = at + percent.size();
    }

    // The planned share is this range's span relative to its parent's span, or to the whole 0 to 1
    // load without a parent. For example, 0.4 to 0.6 inside 0.2 to 0.6 gives 0.2 / 0.4, which is
    // 50.
    int plannedShare = WholePercent(m_to - m_from, 1.0);
    if (m_parent) plannedShare = WholePercent(m_to - m_from, m_parent->m_to - m_parent->m_from);

    // A child's own share is filled in by its parent; the root is the whole load.
    const bool isRoot = !m_parent && m_depth == 0;
    std::ostringstream line;
    line.imbue(std::locale::classic());
    // The line is indented by two spaces per depth level and reads "label planned% :
    // elapsed(total) s. share%", followed by the children's lines.
    line << std::string(static_cast<std::size_t>(std::max(m_depth, 0)) * 2, ' ') << m_label << " " << plannedShare
         << "%"
         << " : " << elapsed << "(" << total << ") s. "
         << (isRoot ? std::string("100") : std::string(kPercentPlaceholder)) << "%"
         << "\n"
         << children;

    // The parent receives the line and this range's elapsed time, and fills in the placeholder
    // during its own WriteReport. A detached child has no parent but a depth above 0, so its line
    // is dropped.
    if (m_parent) {
        m_parent->m_report << line.str();
        m_parent->m_childTimes.push_back(static_cast<float>(elapsed));
    } else if (isRoot) {
        std::cout << "Progress Report"
                  << "\n"
                  << line.str() << "\n";
        std::cout.flush();
    }
    // Clearing the label makes later calls do nothing, such as the destructor after
    // SetProgress(1), so each range reports at most once.
    m_label.clear();
}

} // namespace vux
