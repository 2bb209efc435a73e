// The to-do hints of the product's levels, worded from the product's texts in English and German: a hint names a
// building type only where its task asks for exactly that type, and an inserted name stands where it needs no article.
#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "core/TextResources.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "game/screens/hints/HintBuilder.h"
#include "game/screens/hints/HintGenerator.h"
#include "game/screens/testing/StreetMaps.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/level/Level.h"
#include "model/level/TodoTask.h"

namespace Tidewell {
namespace {

std::string ReadProductFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(BAYVANE_SOURCE_DATA_DIR) / "xml" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The loader's language for the test's span; the one it found comes back at its end.
class LanguageGuard {
public:
    LanguageGuard() : m_saved(vux::ResourceLoader::Instance().GetLanguageId()) {}
    ~LanguageGuard() { vux::ResourceLoader::Instance().SetLanguageId(m_saved); }
    LanguageGuard(const LanguageGuard&) = delete;
    LanguageGuard& operator=(const LanguageGuard&) = delete;

private:
    std::wstring m_saved;
};

bool IsWordCharacter(wchar_t c) { return c > 127 || std::iswalnum(static_cast<wint_t>(c)) != 0; }

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

// Where `name` stands in `text` as a whole word, in any letter case.
std::vector<std::size_t> FindName(const std::wstring& text, const std::wstring& name) {
    std::vector<std::size_t> found;
    const std::wstring lowText = Lower(text);
    const std::wstring lowName = Lower(name);
    for (std::size_t at = lowText.find(lowName); at != std::wstring::npos; at = lowText.find(lowName, at + 1)) {
        const std::size_t end = at + lowName.size();
        if ((at == 0 || !IsWordCharacter(lowText[at - 1])) && (end == lowText.size() || !IsWordCharacter(lowText[end])))
            found.push_back(at);
    }
    return found;
}

struct NameInText {
    std::wstring name;
    std::wstring type;
    std::size_t at;
};

// The type names in `text`; a name inside a longer one ("Hotel" in "Grand Hotel") is that longer one's part.
std::vector<NameInText> FindTypeNames(const std::wstring& text, const std::map<std::wstring, std::wstring>& typeNames) {
    std::vector<NameInText> all;
    for (const auto& [name, type] : typeNames)
        for (const std::size_t at : FindName(text, name)) all.push_back({name, type, at});
    std::vector<NameInText> outermost;
    for (const NameInText& inner : all) {
        bool part = false;
        for (const NameInText& outer : all)
            part = part || (outer.name.size() > inner.name.size() && outer.at <= inner.at &&
                            inner.at + inner.name.size() <= outer.at + outer.name.size());
        if (!part) outermost.push_back(inner);
    }
    return outermost;
}

// A name needs no article, in either language, inside quotation marks or brackets or after a colon.
bool StandsWithoutArticle(const std::wstring& text, std::size_t at) {
    if (at == 0) return false;
    const wchar_t before = text[at - 1];
    if (before == L'"' || before == L'\u201E' || before == L'\u201C' || before == L'\u00AB' || before == L'(')
        return true;
    return at >= 2 && before == L' ' && text[at - 2] == L':';
}

// The types a task asks for by name, exactly: a build task's own type and its location conditions' types; an
// upgrade task's type after the upgrade. A category stands for several types, a paint task takes its type's whole
// upgrade family, and the type an upgrade starts from is not what the task asks for.
std::set<std::wstring> ExactTypes(const CityCore::TodoTask& task) {
    std::set<std::wstring> types;
    if (task.Action == CityCore::TodoTask::kActionBuild) {
        if (!task.HasCategory) types.insert(task.BuildingName);
        if (task.HasNearby()) types.insert(task.GetFirstNearby());
        if (task.HasFaraway()) types.insert(task.GetFirstFaraway());
    } else if (task.Action == CityCore::TodoTask::kActionUpgrade && !task.HasCategory) {
        types.insert(CityCore::BuildingInfoFactory::Instance().GetInfo(task.BuildingName)->upgrade.UpgradeWithBuilding);
    }
    return types;
}

// The rules that word a hint with the task: the one for many open build tasks while a later build task of the level
// can still be open with it, and the one for a single build task of its location conditions; the upgrade and paint
// rules. A decade-building task has no such hint.
std::vector<std::wstring> KeysWording(const CityCore::Level::TaskList& tasks, std::size_t index) {
    const CityCore::TodoTask& task = *tasks[index];
    if (task.IsDecadeBuildingTask()) return {};
    if (task.Action == CityCore::TodoTask::kActionUpgrade) return {L"OpenedUpgradeTodo"};
    if (task.Action == CityCore::TodoTask::kActionPaint) return {L"OpenedPaintTodo"};
    std::vector<std::wstring> keys;
    for (std::size_t later = index + 1; later < tasks.size(); ++later) {
        const CityCore::TodoTask& other = *tasks[later];
        if (other.Action == CityCore::TodoTask::kActionBuild && !other.IsDecadeBuildingTask()) {
            keys.push_back(L"ManyOpenedBuildTodos");
            break;
        }
    }
    if (task.HasNearby() && task.HasFaraway())
        keys.push_back(L"OneOpenedBuildTodoWithNearbyFaraway");
    else if (task.HasNearby())
        keys.push_back(L"OneOpenedBuildTodoWithNearby");
    else if (task.HasFaraway())
        keys.push_back(L"OneOpenedBuildTodoWithFaraway");
    else
        keys.push_back(L"OneOpenedBuildTodoWithoutConditions");
    return keys;
}

// The product's levels, building types and texts, on a small map with a street.
class TodoHintTextTest : public test::CityViewTest {
protected:
    TodoHintTextTest() {
        for (const char* file : {"levels.xml", "buildings_info.xml", "text_project.xml", "text_levels.xml"}) {
            const std::string xml = ReadProductFile(file);
            if (xml.empty()) throw std::runtime_error(std::string("the product has no ") + file);
            WriteXml(file, xml);
        }
        WriteXml("ground_elements.xml", test::kStreetMapGroundXml);
        WriteXml("maps/Test.xml", test::StreetMapXml(test::StreetAlongTheTop(), false));
        vux::ResourceLoader::Instance().ClearCache();
    }
    ~TodoHintTextTest() override {
        m_generator = nullptr;
        m_cityScreen = nullptr;
    }

    HintGenerator& Generator() {
        if (!m_generator) {
            m_cityScreen = new ::Tidewell::CityScreen(&City(), m_screen.Get(), &Manager(), vux::LoadProgress());
            m_generator = new HintGenerator(m_cityScreen.Get());
        }
        return *m_generator;
    }

    // The cases of a rule that the text table has.
    static std::vector<std::wstring> CasesOf(const std::wstring& key) {
        std::vector<std::wstring> cases;
        const std::wstring prefix = L"Hints/" + key + L"/";
        for (const auto& [id, text] : vux::ResourceLoader::Instance().GetTextResources().GetProjectTable())
            if (id.rfind(prefix, 0) == 0 && id.find(L'/', prefix.size()) == std::wstring::npos)
                cases.push_back(id.substr(prefix.size()));
        return cases;
    }

    vux::RefCounterPtr<::Tidewell::CityScreen> m_cityScreen;
    vux::RefCounterPtr<HintGenerator> m_generator;
};

TEST_F(TodoHintTextTest, AHintNamesOnlyATypeItsTaskAsksForExactlyAndOnlyWhereTheNameNeedsNoArticle) {
    const LanguageGuard language;
    std::map<std::wstring, const HintBuilder*> builders;
    for (const auto& builder : Generator().GetBuilders()) builders[builder->GetKey()] = builder.Get();
    const int lastLevel = CityCore::LevelDescriptionsFactory::Instance().GetLoader().GetLastLevelIndex();
    ASSERT_GT(lastLevel, 1);

    // One line per fault of a rule's case in a language, with its first example and how often it came.
    std::map<std::string, std::pair<std::string, int>> faults;
    std::map<std::wstring, int> worded;
    for (const wchar_t* languageId : {L"EN", L"DE"}) {
        vux::ResourceLoader::Instance().SetLanguageId(languageId);
        std::map<std::wstring, std::wstring> typeNames; // display name -> type
        for (const auto& type : CityCore::BuildingInfoFactory::Instance().GetAll()) {
            const std::wstring name = type->GetDisplayName();
            if (!name.empty() && name.front() != L'?') typeNames[name] = type->InternalName;
        }
        ASSERT_FALSE(typeNames.empty());

        for (int level = 1; level <= lastLevel; ++level) {
            if (!City().IsPlayableLevel(level)) continue;
            City().SetLevelIndex(level);
            CityCore::Level::TaskList tasks;
            City().GetLevel()->GetTodoTasks(tasks);
            for (std::size_t index = 0; index < tasks.size(); ++index) {
                const std::set<std::wstring> exact = ExactTypes(*tasks[index]);
                const std::string taskName =
                    "level " + std::to_string(level) + " task \"" +
                    vux::WideToUtf8(tasks[index]->info ? tasks[index]->info->TaskScript : L"") + "\"";
                for (const std::wstring& key : KeysWording(tasks, index)) {
                    ASSERT_EQ(builders.count(key), 1u) << vux::WideToUtf8(key);
                    const std::vector<std::wstring> cases = CasesOf(key);
                    EXPECT_FALSE(cases.empty()) << vux::WideToUtf8(key) << " has no text";
                    for (const std::wstring& caseName : cases) {
                        const std::wstring text = FormatTodoHint(caseName, *builders[key], tasks[index]);
                        ++worded[key];
                        const std::string where = vux::WideToUtf8(key + L"/" + caseName + L" (" + languageId + L")");
                        const auto fault = [&](const std::string& what, const std::wstring& name) {
                            auto& entry = faults[where + ": " + what];
                            if (entry.second++ == 0)
                                entry.first = taskName + (name.empty() ? "" : ", \"" + vux::WideToUtf8(name) + "\"") +
                                              ": " + vux::WideToUtf8(text);
                        };
                        if (text.find(L'{') != std::wstring::npos) fault("a placeholder is left", L"");
                        for (const NameInText& found : FindTypeNames(text, typeNames)) {
                            if (exact.count(found.type) == 0)
                                fault("names a type the task does not ask for exactly", found.name);
                            else if (!StandsWithoutArticle(text, found.at))
                                fault("puts a name where it needs an article", found.name);
                        }
                    }
                }
            }
        }
    }
    // The product's levels reach every kind of task: many and single build tasks, upgrades and paint jobs.
    for (const wchar_t* key :
         {L"ManyOpenedBuildTodos", L"OneOpenedBuildTodoWithoutConditions", L"OpenedUpgradeTodo", L"OpenedPaintTodo"})
        EXPECT_GT(worded[key], 0) << vux::WideToUtf8(key);
    for (const auto& [what, example] : faults)
        ADD_FAILURE() << what << "\n  " << example.second << " times; first: " << example.first;
}

} // namespace
} // namespace Tidewell
