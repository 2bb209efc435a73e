// Parsing and checking the levels file's levels and to-do tasks, and finding levels by index or year
#include "model/content/LevelDescriptionLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/ResourceLoader.h"
#include "core/ResourceLocator.h"
#include "core/XmlNode.h"
#include "core/XmlResourceCache.h"
#include "model/base/EnumNames.h"

namespace CityCore {

namespace {

using NodePtr = vux::RefCounterPtr<vux::XmlNode>;

// Every validation error shares one format, for example "Level 3: invalid GuestsGoal=0.". The
// level number comes first so that errors from a whole file can be located.
[[noreturn]] void RaiseInvalid(int level, const std::wstring& key, const std::wstring& text) {
    std::wostringstream message;
    message << L"Level " << level << L": invalid " << key << L"=" << text << L".";
    vux::ThrowException(message);
}

[[noreturn]] void RaiseMissingNode(int level, const std::wstring& key) {
    std::wostringstream message;
    message << L"Level " << level << L": missing node " << key << L".";
    vux::ThrowException(message);
}

// An absent child yields an empty string. The optional flag lets callers tell "absent" apart from
// "present but empty".
std::wstring ChildText(vux::XmlNode& node, const wchar_t* key, bool* missing = nullptr) {
    bool absent = false;
    std::wstring text = node.GetChildText(key, std::wstring(), &absent);
    if (missing) *missing = absent;
    return text;
}

// The node must exist, and its text must be accepted by ParseGoalType and be no greater than
// highestType in the enum's numeric order. Guests goals allow up to GoalStable, bank goals up to
// GoalDailyPercent.
int ReadGoalType(vux::XmlNode& node, int level, const wchar_t* key, int highestType) {
    bool missing = false;
    const std::wstring text = ChildText(node, key, &missing);
    if (missing) RaiseMissingNode(level, key);
    int type = 0;
    if (!ParseGoalType(text, type) || type > highestType) RaiseInvalid(level, key, text);
    // The first level has no earlier level to measure a percentage against.
    if (level == 1 && type != GoalAmount) RaiseInvalid(level, key, text);
    return type;
}

// An absent value reads as 0. It fails for every goal type except GoalStable, which accepts any
// value, including 0 or a negative one. NaN fails because !(NaN > 0) is true.
float ReadPositiveGoal(vux::XmlNode& node, int level, const wchar_t* key, int goalType) {
    const float value = vux::ReadXmlValue<float>(node, key, 0.0f);
    if (goalType != GoalStable && !(value > 0.0f)) RaiseInvalid(level, key, ChildText(node, key));
    return value;
}

// Each task carries its level and text area, so GetTextId and GetTipText can build ids later
// without the level description. Duplicate Ids within a level are not checked.
vux::RefCounterPtr<TodoTaskInfo> ParseTodoTask(vux::XmlNode& node, int level, const std::wstring& textArea) {
    vux::RefCounterPtr<TodoTaskInfo> task(new TodoTaskInfo());
    task->level = level;
    task->textArea = textArea;

    bool missing = false;
    task->Id = ChildText(node, L"Id", &missing);
    // An absent Id and an empty Id get separate messages.
    if (missing) {
        std::wostringstream message;
        message << L"Level " << level << L": missing 'Id' node.";
        vux::ThrowException(message);
    }
    if (task->Id.empty()) {
        std::wostringstream message;
        message << L"Level " << level << L": empty 'Id' node.";
        vux::ThrowException(message);
    }
    task->TaskScript = ChildText(node, L"TaskScript");
    // An absent TaskScript reads as empty, so both cases fall under one message.
    if (task->TaskScript.empty()) {
        std::wostringstream message;
        message << L"Level " << level << L" todo task " << task->Id << L": missing or empty task script.";
        vux::ThrowException(message);
    }
    task->UseTaskTutor = vux::ReadXmlValue<bool>(node, L"UseTaskTutor", false);
    return task;
}

} // namespace

vux::RefCounterPtr<LevelDescription> ParseLevelDescription(vux::XmlNode& node, const std::wstring& textArea) {
    vux::RefCounterPtr<LevelDescription> level(new LevelDescription());
    LevelDescription& d = *level;

    bool missing = false;
    const std::wstring indexText = ChildText(node, L"LevelIndex", &missing);
    // LevelIndex is the only key reported through RaiseMissingChild, because without it there is
    // no level number to put in front of a message.
    if (missing) node.RaiseMissingChild(L"LevelIndex");
    int n = 0;
    if (!vux::ParseInt(indexText, n)) {
        std::wostringstream message;
        message << L"Invalid LevelIndex=" << indexText << L".";
        vux::ThrowException(message);
    }
    // Levels are numbered from 1. For example, an index of 0 fails as "Level 0: invalid
    // LevelIndex=0.".
    if (n < 1) {
        std::wostringstream text;
        text << n;
        RaiseInvalid(n, L"LevelIndex", text.str());
    }
    d.LevelIndex = n;

    d.GuestsGoalType = ReadGoalType(node, n, L"GuestsGoalType", GoalStable);
    d.GuestsGoal = ReadPositiveGoal(node, n, L"GuestsGoal", d.GuestsGoalType);
    d.GuestsGoalLimit = vux::ReadXmlValue<int>(node, L"GuestsGoalLimit", 0);
    // The limit defaults to 0. Only negative values are rejected.
    if (d.GuestsGoalLimit < 0) RaiseInvalid(n, L"GuestsGoalLimit", ChildText(node, L"GuestsGoalLimit"));

    d.BankAccountGoalType = ReadGoalType(node, n, L"BankAccountGoalType", GoalDailyPercent);
    d.BankAccountGoal = ReadPositiveGoal(node, n, L"BankAccountGoal", d.BankAccountGoalType);

    // An absent Attractivity and the text "STABLE" both mean stable. Level 1 must give a number
    // instead.
    const std::wstring attractivityText = ChildText(node, L"Attractivity");
    if (attractivityText.empty() || attractivityText == L"STABLE") {
        if (n == 1) RaiseInvalid(n, L"Attractivity", attractivityText);
        d.AttractivityStable = true;
    } else {
        float value = 0.0f;
        if (!vux::ParseFloat(attractivityText, value) || !std::isfinite(value))
            RaiseInvalid(n, L"Attractivity", attractivityText);
        // Goals come in whole stars of 20 percent.
        float goal = std::trunc(value / 20.0f) * 20.0f;
        d.Attractivity = std::clamp(goal, 20.0f, 100.0f);
    }

    const std::wstring dailyTypeText = ChildText(node, L"DailyIncomeType");
    // Level 1 never has a daily income goal, even if DailyIncomeType is given. Neither does a
    // level without that node. Both get the neutral values of 100 and stable.
    if (n == 1 || dailyTypeText.empty()) {
        d.HasDailyIncome = false;
        d.DailyIncome = 100.0f;
        d.DailyIncomeType = LevelDescription::kDailyIncomeStable;
    } else {
        d.HasDailyIncome = true;
        // The comparison is case-sensitive. PERCENT requires a positive DailyIncome, STABLE
        // ignores DailyIncome and uses 100, and any other text is rejected.
        if (dailyTypeText == L"PERCENT") {
            d.DailyIncomeType = LevelDescription::kDailyIncomePercent;
            d.DailyIncome = vux::ReadXmlValue<float>(node, L"DailyIncome", 0.0f);
            if (!(d.DailyIncome > 0.0f)) RaiseInvalid(n, L"DailyIncome", ChildText(node, L"DailyIncome"));
        } else if (dailyTypeText == L"STABLE") {
            d.DailyIncomeType = LevelDescription::kDailyIncomeStable;
            d.DailyIncome = 100.0f;
        } else {
            RaiseInvalid(n, L"DailyIncomeType", dailyTypeText);
        }
    }

    d.UsePrevLevelDuration = vux::ReadXmlValue<bool>(node, L"UsePrevLevelDuration", false);
    // The first level has no earlier duration to reuse.
    if (n == 1 && d.UsePrevLevelDuration) RaiseInvalid(n, L"UsePrevLevelDuration", L"1");
    d.LevelDuration = vux::ReadXmlValue<float>(node, L"LevelDuration", 0.0f);
    // When the previous duration is reused, LevelDuration is still read but not checked, so 0 or
    // an absent value is accepted.
    if (!d.UsePrevLevelDuration && !(d.LevelDuration > 0.0f))
        RaiseInvalid(n, L"LevelDuration", ChildText(node, L"LevelDuration"));

    d.Hurricane = vux::ReadXmlValue<bool>(node, L"Hurricane", false);
    HurricaneParameters& h = d.hurricane;
    // The hurricane values are read whatever Hurricane says. Each defaults to 0 or false, and none
    // is range-checked.
    h.HurricaneStartDelay = vux::ReadXmlValue<float>(node, L"HurricaneStartDelay", 0.0f);
    h.HurricaneCapacity = vux::ReadXmlValue<int>(node, L"HurricaneCapacity", 0);
    h.HurricaneRelaxCapacity = vux::ReadXmlValue<int>(node, L"HurricaneRelaxCapacity", 0);
    h.HurricaneNeedGuests = vux::ReadXmlValue<int>(node, L"HurricaneNeedGuests", 0);
    h.HurricaneTiles = vux::ReadXmlValue<int>(node, L"HurricaneTiles", 0);
    h.HurricaneCapacityPercent = vux::ReadXmlValue<bool>(node, L"HurricaneCapacityPercent", false);
    h.HurricaneRelaxCapacityPercent = vux::ReadXmlValue<bool>(node, L"HurricaneRelaxCapacityPercent", false);
    h.HurricaneNeedGuestsPercent = vux::ReadXmlValue<bool>(node, L"HurricaneNeedGuestsPercent", false);

    // BuildingLicense defaults to 5 when absent and is taken as written. BuildLicense reads it as
    // both the total and the starting count.
    d.BuildingLicense = vux::ReadXmlValue<int>(node, L"BuildingLicense", 5);

    NodePtr todoList;
    if (node.GetChild(L"TodoList", todoList)) {
        try {
            for (NodePtr task = todoList->GetFirstChild(); task; task = task->GetNextSibling())
                d.TodoList.push_back(ParseTodoTask(*task, n, textArea));
        } catch (const vux::Exception& error) {
            std::wostringstream message;
            message << L"Level " << n << L": " << error.GetMessage();
            vux::ThrowException(message);
        }
    }
    return level;
}

LevelDescriptionLoader::LevelDescriptionLoader(std::wstring name) : m_name(std::move(name)) {}

void LevelDescriptionLoader::Load() {
    // The loader's name gives both the resource locator, for example "xml/levels", and the text
    // area passed to every to-do task.
    const std::wstring locator = L"xml/" + m_name;
    NodePtr root;
    if (!vux::ResourceLoader::Instance().GetXmlResourceCache().Load(vux::ResourceLocator(locator), root, true) || !root)
        vux::RaiseResourceNotFound(locator);

    // When the root has no StartYear, kDefaultStartYear (1920) is used.
    const int startYear = vux::ReadXmlValue<int>(*root, L"StartYear", kDefaultStartYear);
    std::vector<vux::RefCounterPtr<LevelDescription>> levels;
    for (NodePtr child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != L"level") continue;
        vux::RefCounterPtr<LevelDescription> level = ParseLevelDescription(*child, m_name);
        // When LevelIndex values repeat, the first level in file order wins and later ones are
        // dropped without a message. Every later level is still fully parsed and validated.
        const bool taken = std::any_of(levels.begin(), levels.end(),
                                       [&](const auto& other) { return other->LevelIndex == level->LevelIndex; });
        if (!taken) levels.push_back(level);
    }
    // After de-duplication the indices are unique, so the list ends strictly ascending. FindLevel,
    // GetNextLevelIndex and the first and last getters rely on this.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const auto& a, const auto& b) { return a->LevelIndex < b->LevelIndex; });
    // StartYear and the levels are installed together, only after the whole file parsed. An
    // exception above leaves both as they were.
    StartYear = startYear;
    m_levels.swap(levels);
}

// Reload goes through the same parse-then-swap path, so a failed reload keeps the current levels
// and StartYear.
void LevelDescriptionLoader::Reload() { Load(); }

// Returns a null pointer when no level has that index.
vux::RefCounterPtr<LevelDescription> LevelDescriptionLoader::FindLevel(int levelIndex) const {
    for (const auto& level : m_levels)
        if (level->LevelIndex == levelIndex) return level;
    return vux::RefCounterPtr<LevelDescription>();
}

vux::RefCounterPtr<LevelDescription> LevelDescriptionLoader::FindLevelOfYear(int year) const {
    // Wide arithmetic: a year read from a damaged save must not overflow.
    const std::int64_t levelIndex = static_cast<std::int64_t>(year) - StartYear + 1;
    if (levelIndex < 1 || levelIndex > INT32_MAX) return vux::RefCounterPtr<LevelDescription>();
    return FindLevel(static_cast<int>(levelIndex));
}

// Relies on the ascending sort, so the first larger index is the next one. For example, with
// levels 1, 2 and 5, the next after 2 is 5 and the next after 5 is 0. Zero is never a valid index,
// because parsing rejects indices below 1.
int LevelDescriptionLoader::GetNextLevelIndex(int levelIndex) const {
    for (const auto& level : m_levels)
        if (level->LevelIndex > levelIndex) return level->LevelIndex;
    return 0;
}

// Because the list is sorted, front and back hold the lowest and highest index. Both getters give
// 0 for an empty list.
int LevelDescriptionLoader::GetFirstLevelIndex() const { return m_levels.empty() ? 0 : m_levels.front()->LevelIndex; }

int LevelDescriptionLoader::GetLastLevelIndex() const { return m_levels.empty() ? 0 : m_levels.back()->LevelIndex; }

// Integer division rounds a positive year down to its decade. For example, with StartYear 1923,
// decade 1 gives 1920 and decade 3 gives 1943 rounded down to 1940.
int LevelDescriptionLoader::GetDecadeStartYear(int decade) const { return (StartYear + 10 * decade - 10) / 10 * 10; }

} // namespace CityCore
