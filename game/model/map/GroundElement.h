#pragma once
// Terrain pieces of the city map (water, beach, streets, plants, decade-building
// sites), grouped into element types. Tiles of the ground map name them.

#include <string>
#include <vector>

#include "core/RefCounter.h"

namespace CityCore {

class GroundElement;

class GroundElementType : public virtual vux::RefCounter {
public:
    static constexpr const wchar_t* kStreet = L"Street";
    static constexpr const wchar_t* kWater = L"Water";
    static constexpr const wchar_t* kDecadeBuildings = L"DecadeBuildings";
    static constexpr const wchar_t* kLand = L"Land";
    static constexpr const wchar_t* kBeach = L"Beach";
    static constexpr const wchar_t* kPlants = L"Plants";

    std::wstring name;
    bool Insertable = false;
    bool OneDecade = false;
    std::vector<vux::RefCounterPtr<GroundElement>> elements;
};

class GroundElement : public virtual vux::RefCounter {
public:
    // The most frames a picture strip of the descriptions may have, and the
    // most cells an element may cover along one side.
    static constexpr int kMaxFrames = 1000;
    static constexpr int kMaxCells = 1000;

    std::wstring GetSource() const { return Source; }
    const std::wstring& GetTypeName() const { return type->name; }
    // The last frame of the strip: a decade building shows its last part there.
    int GetLastFrame() const { return Frames > 1 ? Frames - 1 : 0; }

    vux::RefCounterPtr<GroundElementType> type;
    std::wstring name;
    int Width = 1;
    int Height = 1;
    std::wstring Source;
    bool UseCompression = false;
    int TexturePriority = 0;
    int AnchorX = 0;
    int AnchorY = 0;
    int Frames = 1;
    float FrameRate = 0.0f;
};

} // namespace CityCore
