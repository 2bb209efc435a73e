// New building ids from the platform's GUID factory or one installed by a test
#include "model/buildings/BuildingIdSource.h"

namespace CityCore {
namespace {

vux::GuidFactory* g_factory = nullptr;

} // namespace

void SetBuildingIdFactory(vux::GuidFactory* factory) { g_factory = factory; }

vux::Guid NewBuildingId() {
    vux::Guid id;
    (g_factory ? *g_factory : vux::GuidFactory::Instance()).Create(id);
    return id;
}

} // namespace CityCore
