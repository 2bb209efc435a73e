#pragma once
// Where a part of the city learns the number of the level being played.

namespace CityCore {

class LevelIndexSource {
public:
    virtual ~LevelIndexSource() = default;
    virtual int GetLevelIndex() const = 0;
};

} // namespace CityCore
