#pragma once
// Small hand-drawn city maps for tests: ground elements with a pier of the first decade and a map drawn in rows.

#include <string>
#include <vector>

namespace Tidewell::test {

// Ground elements "grass" (land), "sand" (beach), "lane" (street), "sea" (water) and a 2 × 2 decade building "pier".
extern const char* const kStreetMapGroundXml;

// A street along the top row with land below it.
const std::vector<std::string>& StreetAlongTheTop();

// The map file drawn in rows: '=' street, '.' land, 's' beach, '~' water, anything else nothing, from cell (0, 0)
// (the file counts from 1); with `withPier`, the pier of the first decade at cell (19, 19).
std::string StreetMapXml(const std::vector<std::string>& rows, bool withPier);

} // namespace Tidewell::test
