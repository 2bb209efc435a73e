#pragma once
// HighScoreRecord: one entry of the high-score table, the player's name and one value per column.

#include <cstdint>
#include <string>
#include <vector>

namespace vux {

// One entry of the high-score table. Values follow the table's columns in
// order and stay 64-bit all the way to the stored text: a bank balance above
// 2 147 483 647 ranks and shows as itself.
struct HighScoreRecord {
    std::wstring PlayerName;
    std::vector<std::int64_t> Values;
};

} // namespace vux
