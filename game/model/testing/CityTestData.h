#pragma once
// The ground elements and map with decade-building sites of the city suites.
// Their building types are CityBuildingsXml() of BuildingCatalogue.h.

namespace CityCore::test {

inline constexpr const char* kDecadeGroundElementsXml = R"(<?xml version="1.0" encoding="utf-8"?>
<ground_elements>
    <Types>
        <Land>
            <Elements>
                <grass><Source>project/Ground/grass</Source></grass>
            </Elements>
        </Land>
        <DecadeBuildings>
            <OneDecade>true</OneDecade>
            <Elements>
                <tower>
                    <Source>project/Ground/tower</Source>
                    <Width>2</Width>
                    <Height>4</Height>
                    <Frames>4</Frames>
                </tower>
                <arch>
                    <Source>project/Ground/arch</Source>
                    <Frames>3</Frames>
                </arch>
            </Elements>
        </DecadeBuildings>
    </Types>
</ground_elements>
)";

// Decade 3's site is the arch at (7, 3): the tower at (2, 4) reaches into
// decade 3 but starts in decade 2, and the grass is no site.
inline constexpr const char* kDecadeMapXml = R"(<?xml version="1.0" encoding="utf-8"?>
<TestMap>
    <Traits>
        <MapWidth>2048</MapWidth>
        <MapHeight>1024</MapHeight>
        <GridPointAX>64</GridPointAX>
        <GridPointAY>32</GridPointAY>
        <GridPointBX>64</GridPointBX>
        <GridPointBY>32</GridPointBY>
    </Traits>
    <DecadeCount>4</DecadeCount>
    <Tiles>
        <Tile><Source>grass</Source><FirstDecade>1</FirstDecade><LastDecade>4</LastDecade><X>1</X><Y>1</Y></Tile>
        <Tile><Source>tower</Source><FirstDecade>2</FirstDecade><LastDecade>3</LastDecade><X>3</X><Y>5</Y></Tile>
        <Tile><Source>arch</Source><FirstDecade>3</FirstDecade><LastDecade>3</LastDecade><X>8</X><Y>4</Y></Tile>
        <Tile><Source>tower</Source><FirstDecade>3</FirstDecade><LastDecade>4</LastDecade><X>12</X><Y>12</Y></Tile>
    </Tiles>
</TestMap>
)";

} // namespace CityCore::test
