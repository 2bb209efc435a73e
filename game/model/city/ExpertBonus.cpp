// Saving and loading the expert bonus points
#include "model/city/ExpertBonus.h"

#include "core/XmlValue.h"

namespace CityCore {

void ExpertBonus::Save(vux::XmlNode& node) { vux::WriteXmlValue<int>(node, L"ExpertBonusPoints", m_points); }

void ExpertBonus::Load(vux::XmlNode& node) { m_points = vux::ReadRequiredXmlValue<int>(node, L"ExpertBonusPoints"); }

} // namespace CityCore
