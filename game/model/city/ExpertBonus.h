#pragma once
// The levels solved by their expert date, one point each.

#include "core/RefCounter.h"
#include "core/XmlSerializable.h"

namespace CityCore {

class ExpertBonus : public virtual vux::RefCounter, public vux::XmlSerializable {
public:
    int GetPoints() const { return m_points; }
    void AddPoint() { ++m_points; }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

private:
    int m_points = 0;
};

} // namespace CityCore
