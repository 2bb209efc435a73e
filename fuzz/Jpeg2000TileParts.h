// Jpeg2000TileParts: rewrites the tile-parts of a JPEG 2000 file, for the jpeg2000 target's mutations.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace bayvane::fuzz {

// Rewrites the tile-parts of the JPEG 2000 file `bytes` (a bare codestream, or a JP2 file's codestream box) one to
// three times, each a way a hostile file may arrange them: a part split in several, a part added, repeated,
// dropped or moved, a length of 12, of the part's header without or with its data marker, of 0, or a few bytes
// off, another index or count of parts, a coding style (often of small precincts) or a quantisation style put into
// a part's header. The parts are found by their lengths, a part whose length does not lead to the next by a search
// for the next tile-part marker. False, with `bytes` unchanged, for a file without a tile-part.
bool MutateJpeg2000TileParts(std::vector<std::uint8_t>& bytes, std::minstd_rand& random);

} // namespace bayvane::fuzz
