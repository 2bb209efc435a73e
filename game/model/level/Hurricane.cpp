// Moving a hurricane along its path at the speed of the settings, and its persistence
#include "model/level/Hurricane.h"

#include <cmath>
#include "model/base/SavedValues.h"

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"

namespace CityCore {

namespace {

// Reads the speed from the project settings, with kDefaultSpeed as the default; construction and
// Load both use it.
float ReadHurricaneSpeed() {
    return vux::ReadSettingValue<float>(*vux::GetProjectSettings(), L"Screens/City/Disaster/HurricaneSpeed",
                                        Hurricane::kDefaultSpeed);
}

// Path points are stored as children Node0, Node1, … in path order, and Load reads them back by
// the same names.
std::wstring NodeName(std::size_t index) { return L"Node" + vux::IntToString(static_cast<int>(index)); }

} // namespace

Hurricane::Hurricane(std::deque<FloatPair> path) : m_path(std::move(path)), m_speed(ReadHurricaneSpeed()) {
    if (!m_path.empty()) m_position = m_path.front();
}

bool Hurricane::Move(float dt, std::vector<FloatPair>* passed) {
    if (m_path.empty()) return false;
    // step is the distance still to cover in this call; each point reached subtracts its distance
    // and the rest carries on towards the next point. Example: speed 10 and dt 0.5 give step 5; a
    // point 3 away is reached with 2 left, and the hurricane then moves 2 towards a point 4
    // further on and stops.
    float step = m_speed * dt;
    while (!m_path.empty()) {
        const FloatPair target = m_path.front();
        const float dx = target.first - m_position.first;
        const float dy = target.second - m_position.second;
        const float distance =
            static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        // Only a point beyond reach is approached partially; a point at or within reach is snapped
        // to exactly and popped.
        if (distance > step) {
            m_position.first += dx * step / distance;
            m_position.second += dy * step / distance;
            break;
        }
        m_position = target;
        m_path.pop_front();
        step -= distance;
        if (passed) passed->push_back(target);
    }
    return true;
}

void Hurricane::Save(vux::XmlNode& node) {
    vux::RefCounterPtr<vux::XmlNode> path;
    node.AddChild(L"Path", path);
    // Only the points not yet reached are saved, plus the current position, so a loaded hurricane
    // resumes in the middle of its segment.
    for (std::size_t i = 0; i < m_path.size(); ++i) WriteFloatPair(*path, NodeName(i), m_path[i]);
    WriteFloatPair(node, L"Position", m_position);
}

void Hurricane::Load(vux::XmlNode& node) {
    vux::RefCounterPtr<vux::XmlNode> pathNode;
    if (!node.GetChild(L"Path", pathNode)) node.RaiseMissingChild(L"Path");
    std::deque<FloatPair> path;
    // Points are read until the first missing NodeN, so a gap in the numbering ends the path
    // there.
    for (std::size_t i = 0;; ++i) {
        FloatPair point;
        if (!ReadOptionalFloatPair(*pathNode, NodeName(i), point)) break;
        path.push_back(point);
    }
    const FloatPair position = ReadRequiredFloatPair(node, L"Position");
    // The members are assigned only after every read has run, so path and position change
    // together.
    m_path = std::move(path);
    m_position = position;
    // The speed is not saved; each load takes it from the current settings.
    m_speed = ReadHurricaneSpeed();
}

} // namespace CityCore
