#pragma once
// A sub-range of an overall load handed to every loader, reporting progress and debug timings

#include "core/ProgressIndicator.h"
#include "core/RefCounter.h"

#include <sstream>
#include <string>
#include <vector>

namespace vux {

// A sub-range of an overall load, handed by value to every loader. Loaders cut
// their range into child ranges and report progress within their own range;
// the indicator always receives the overall fraction.
//
// With the debug flag each range carries a label and, when finished, adds a
// timing line to its parent; the root prints the tree to standard output.
// A child should not outlive its parent: a parent that goes first detaches its
// children, whose reports are then dropped.
class LoadProgress {
public:
    LoadProgress();
    LoadProgress(ProgressIndicator* indicator, const std::string& label);
    // The copy takes over the label, so only the newest copy reports.
    LoadProgress(const LoadProgress& other);
    LoadProgress& operator=(const LoadProgress&) = delete;
    ~LoadProgress();

    LoadProgress SubRange(float a, float b, const std::string& label = std::string());
    void SetProgress(float fraction);

    float GetFrom() const { return m_from; }
    float GetTo() const { return m_to; }
    int GetDepth() const { return m_depth; }
    const std::string& GetLabel() const { return m_label; }

private:
    LoadProgress(LoadProgress* parent, float from, float to, const std::string& label);

    void AttachTo(LoadProgress* parent);
    void Detach();
    void WriteReport();

    LoadProgress* m_parent = nullptr;
    RefCounterPtr<ProgressIndicator> m_indicator;
    float m_from = 0.0f;
    float m_to = 1.0f;
    int m_depth = 0;
    double m_startTime = 0.0;
    mutable std::string m_label;
    std::ostringstream m_report;
    std::vector<float> m_childTimes;
    std::vector<LoadProgress*> m_children;
};

} // namespace vux
