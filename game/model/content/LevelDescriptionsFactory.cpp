// The process-wide level descriptions of "levels", read once on first use
#include "model/content/LevelDescriptionsFactory.h"

namespace CityCore {

LevelDescriptionsFactory::LevelDescriptionsFactory() : LevelDescriptionLoader(L"levels") { Load(); }

LevelDescriptionsFactory& LevelDescriptionsFactory::Instance() {
    return vux::SingletonHolderT<LevelDescriptionsFactory>::Instance();
}

bool LevelDescriptionsFactory::IsCreated() { return vux::SingletonHolderT<LevelDescriptionsFactory>::IsAlive(); }

} // namespace CityCore
