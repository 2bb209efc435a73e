// Small hand-drawn city maps for tests.
#include "game/screens/testing/StreetMaps.h"

namespace Tidewell::test {

// The pier's Width and Height of 2 make it the 2 × 2 decade building, and "sand" reuses the grass
// source, so beach and land cells share one image.
const char* const kStreetMapGroundXml = R"(<?xml version="1.0" encoding="utf-8"?>
<ground_elements><Types>
    <Land><Elements><grass><Source>project/Ground/grass</Source></grass></Elements></Land>
    <Beach><Elements><sand><Source>project/Ground/grass</Source></sand></Elements></Beach>
    <Street><Elements><lane><Source>project/Ground/street</Source></lane></Elements></Street>
    <Water><Elements><sea><Source>project/Ground/sea</Source></sea></Elements></Water>
    <DecadeBuildings><Elements><pier><Source>project/Ground/pier</Source><Width>2</Width><Height>2</Height></pier>
    </Elements></DecadeBuildings>
</Types></ground_elements>)";

const std::vector<std::string>& StreetAlongTheTop() {
    // Six rows of twelve cells: row 0 is all street ('='), the other five are land ('.'). The
    // static vector is built once and returned by reference on every call.
    static const std::vector<std::string> rows = {
        "============", "............", "............", "............", "............", "............",
    };
    return rows;
}

// Cells are read row by row, then column by column. For rows {"=~", ".x"} the tiles are lane at
// (1,1), sea at (2,1) and grass at (1,2), and 'x' gets no tile.
std::string StreetMapXml(const std::vector<std::string>& rows, bool withPier) {
    std::string tiles;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const char cell = rows[row][column];
            const char* source = cell == '='   ? "lane"
                                 : cell == '.' ? "grass"
                                 : cell == 's' ? "sand"
                                 : cell == '~' ? "sea"
                                               : nullptr;
            // Any character other than the four drawn ones leaves its cell without a tile, and the
            // loop simply moves on.
            if (source == nullptr) continue;
            // X is the column and Y the row, each plus one, because the file counts cells from 1
            // while the rows are indexed from 0.
            tiles += "<Tile><Source>" + std::string(source) + "</Source><X>" + std::to_string(column + 1) + "</X><Y>" +
                     std::to_string(row + 1) + "</Y></Tile>";
        }
    }
    // The pier always sits at file cell (20, 20), whatever the rows hold, so it lies beyond a
    // small drawing such as the 12 × 6 street map.
    if (withPier) tiles += "<Tile><Source>pier</Source><FirstDecade>1</FirstDecade><X>20</X><Y>20</Y></Tile>";
    // Only the tiles differ between calls; the traits and the decade count of 3 are the same text
    // every time.
    return "<TestMap><Traits><MapWidth>2048</MapWidth><MapHeight>1024</MapHeight>"
           "<GridPointAX>64</GridPointAX><GridPointAY>32</GridPointAY>"
           "<GridPointBX>64</GridPointBX><GridPointBY>32</GridPointBY></Traits>"
           "<DecadeCount>3</DecadeCount><Tiles>" +
           tiles + "</Tiles></TestMap>";
}

} // namespace Tidewell::test
