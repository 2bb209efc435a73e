#pragma once
// ContentMutator: seeded mutations of XML text, and the named edits that vary the test catalogue.
// Seeded mutations for the malformed-input runs: cut files, hostile values,
// lost, doubled and swapped lines; the same seed always gives the same
// document. The static edits change a buildings catalogue on purpose, so that
// a suite states each way its buildings differ from the one test catalogue.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace CityCore::test {

class ContentMutator {
public:
    explicit ContentMutator(std::uint32_t seed) : m_random(seed) {}

    // One to three mutations of the text.
    std::string Mutate(const std::string& text);

    // Values that have broken readers before: non-numbers, overflows,
    // non-finite floats, grammar words out of place.
    static const std::vector<std::string>& HostileValues();

    // A building's elements to set to a value, or to drop (no value).
    using BuildingEdits = std::vector<std::pair<std::string, std::optional<std::string>>>;

    // The catalogue with only these building types, in this order.
    static std::string KeepBuildings(const std::string& catalogue, const std::vector<std::string>& ids);
    // The catalogue with elements of one building type set or dropped.
    static std::string EditBuilding(const std::string& catalogue, const std::string& id, const BuildingEdits& edits);
    // The catalogue with a top-level section (BuildingSizes, ActorPositions, ...)
    // holding `content`, or without it when there is none.
    static std::string ReplaceSection(const std::string& catalogue, const std::string& name,
                                      const std::optional<std::string>& content);

private:
    std::string MutateOnce(const std::string& text);
    std::size_t Below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }

    std::mt19937 m_random;
};

} // namespace CityCore::test
