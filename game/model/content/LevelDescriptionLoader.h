#pragma once
// The levels file: every level's description, sorted by level number.

#include <string>
#include <vector>

#include "core/RefCounter.h"
namespace vux {
class XmlNode;
}
#include "model/content/LevelDescription.h"

namespace CityCore {

class LevelDescriptionLoader {
public:
    static constexpr int kDefaultStartYear = 1920;

    explicit LevelDescriptionLoader(std::wstring name = L"levels");
    virtual ~LevelDescriptionLoader() = default;

    // Reads the whole file into a fresh list and installs it only on success,
    // so a failed reload keeps the levels that were there.
    void Load();
    void Reload();

    vux::RefCounterPtr<LevelDescription> FindLevel(int levelIndex) const;
    vux::RefCounterPtr<LevelDescription> FindLevelOfYear(int year) const;
    int GetNextLevelIndex(int levelIndex) const;
    int GetFirstLevelIndex() const;
    int GetLastLevelIndex() const;
    int GetDecadeStartYear(int decade) const;

    int GetStartYear() const { return StartYear; }
    const std::wstring& GetName() const { return m_name; }
    const std::vector<vux::RefCounterPtr<LevelDescription>>& GetLevels() const { return m_levels; }

    int StartYear = kDefaultStartYear;

private:
    std::wstring m_name;
    std::vector<vux::RefCounterPtr<LevelDescription>> m_levels;
};

// Parses one "level" element; every failure throws with the level's number.
vux::RefCounterPtr<LevelDescription> ParseLevelDescription(vux::XmlNode& node, const std::wstring& textArea);

} // namespace CityCore
