#pragma once
// The level descriptions, read once on first use.

#include "core/FrameworkSingleton.h"
#include "model/content/LevelDescriptionLoader.h"

namespace CityCore {

class LevelDescriptionsFactory : public vux::FrameworkSingleton, public LevelDescriptionLoader {
public:
    // Created and loaded on first use. A failing first load passes the error
    // on and leaves no singleton behind, so the next use tries again.
    static LevelDescriptionsFactory& Instance();
    static bool IsCreated();

    LevelDescriptionLoader& GetLoader() { return *this; }

private:
    friend class vux::SingletonHolderT<LevelDescriptionsFactory>;
    LevelDescriptionsFactory();
};

} // namespace CityCore
