// Tests of mapping positions into a region's loop, where damaged loops never wrap
#include <gtest/gtest.h>

#include "sounds/LoopRegion.h"

using Kest::MapToResource;

TEST(SoundsLoopRegion, PositionsMapIntoTheLoopAndDamagedLoopsNeverWrap) {
    struct Case {
        uint32_t p, start, loopStart, loopEnd, expected;
    };
    const Case cases[] = {
        {3000, 1000, 1000, 5000, 4000}, // before the loop end: start + p
        {4500, 1000, 1000, 5000, 1500}, // past it: back into the loop
        {3999, 1000, 1000, 5000, 4999},
        {4000, 1000, 1000, 5000, 1000},
        {12000, 1000, 1000, 5000, 1000}, // whole turns
        {2500, 0, 1000, 2000, 1500},     // an intro before the loop plays once
        {1500, 0, 1000, 2000, 1500},
        {3000, 0, 1000, 1000, 3000},                       // empty loop: no wrap, no division by zero
        {3000, 0, 2000, 1000, 3000},                       // inverted loop
        {3000, 500, 0, 0xFFFFFFFFu, 3500},                 // open loop end
        {0xFFFFFFF0u, 0x100, 0, 0xFFFFFFFFu, 0xFFFFFFFFu}, // never past the last frame
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapToResource(c.p, c.start, c.loopStart, c.loopEnd), c.expected)
            << c.p << " " << c.start << " " << c.loopStart << "-" << c.loopEnd;
    }
}
