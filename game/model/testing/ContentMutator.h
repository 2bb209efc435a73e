#pragma once
// Seeded mutations of XML text for the malformed-input runs: cut files,
// hostile values, lost, doubled and swapped lines. The same seed always gives
// the same document.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace CityCore::testing {

class ContentMutator {
public:
    explicit ContentMutator(std::uint32_t seed) : m_random(seed) {}

    // One to three mutations of the text.
    std::string Mutate(const std::string& text);

    // Values that have broken readers before: non-numbers, overflows,
    // non-finite floats, grammar words out of place.
    static const std::vector<std::string>& HostileValues();

private:
    std::string MutateOnce(const std::string& text);
    std::size_t Below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }

    std::mt19937 m_random;
};

} // namespace CityCore::testing
