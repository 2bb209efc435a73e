// The generated texts against the rules a name put into a sentence must keep: in English an "a" or "an" that fits
// the sound of the word after it and none before a plural name; in German no article the generator would have to
// guess, since the catalogue holds no grammatical gender; and in neither language an article before a name that the
// game puts in only while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Progression.h"
#include "Texts.h"

namespace contentgen {
namespace {

struct Text {
    std::string where; // file and element path, for the failure message
    std::string language;
    std::string text;
};

std::string Unescape(std::string text) {
    const struct {
        const char* entity;
        const char* plain;
    } entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& e : entities) {
        const std::string entity = e.entity;
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), e.plain);
    }
    return text;
}

// Every EN and DE text of a generated document with its element path. XmlOut writes one element a line: an opening
// tag, a closing tag, or an element with its text.
std::vector<Text> TextsOf(const std::string& file, const std::string& document) {
    std::vector<Text> texts;
    std::vector<std::string> path;
    std::size_t start = 0;
    while (start < document.size()) {
        std::size_t end = document.find('\n', start);
        if (end == std::string::npos) end = document.size();
        std::string line = document.substr(start, end - start);
        start = end + 1;
        line.erase(0, line.find_first_not_of(' '));
        if (line.size() < 3 || line[0] != '<' || line[1] == '?' || line[1] == '!') continue;
        if (line[1] == '/') {
            if (!path.empty()) path.pop_back();
            continue;
        }
        const std::size_t nameEnd = line.find('>');
        const std::string name = line.substr(1, nameEnd - 1);
        const std::size_t close = line.find("</", nameEnd);
        if (close == std::string::npos) {
            path.push_back(name);
            continue;
        }
        if (name != "EN" && name != "DE") continue;
        std::string where = file;
        for (const std::string& step : path) where += "/" + step;
        texts.push_back({where, name, Unescape(line.substr(nameEnd + 1, close - nameEnd - 1))});
    }
    return texts;
}

std::vector<Text> LevelTexts() { return TextsOf("text_levels", TextLevelsXml()); }

std::vector<Text> AllTexts() {
    std::vector<Text> texts = LevelTexts();
    const std::vector<Text> project = TextsOf("text_project", TextProjectXml());
    texts.insert(texts.end(), project.begin(), project.end());
    return texts;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = text.find_first_not_of(' ', at);
        if (begin == std::string::npos) break;
        const std::size_t end = std::min(text.find(' ', begin), text.size());
        words.push_back(text.substr(begin, end - begin));
        at = end;
    }
    return words;
}

std::string Lower(std::string word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// A word without the quotation marks and brackets that may open it.
std::string Bare(std::string word) {
    for (const char* mark : {"\u201e", "\u201c", "\u2018", "\"", "'", "("})
        while (StartsWith(word, mark)) word.erase(0, std::string(mark).size());
    return word;
}

// Whether "an" goes before the word: it starts with a vowel sound. A written vowel read as "y" or "w" ("unit",
// "use", "euro", "one") is a consonant sound; an "h" that is not spoken ("hour", "honest") leaves a vowel sound.
bool StartsWithVowelSound(const std::string& word) {
    const std::string w = Lower(word);
    for (const char* prefix : {"hour", "honest", "honour", "honor", "heir"})
        if (StartsWith(w, prefix)) return true;
    for (const char* prefix : {"one", "once", "uni", "use", "usu", "uti", "ura", "eu", "ewe"})
        if (StartsWith(w, prefix)) return false;
    return !w.empty() && std::string("aeiou").find(w[0]) != std::string::npos;
}

// A placeholder for a name the game puts in while it runs, such as "{BUILDING OF THE TASK}" or "{building}".
bool IsRuntimeName(const std::string& placeholder) { return Lower(placeholder).find("building") != std::string::npos; }

bool IsGermanArticle(const std::string& word) {
    static const std::vector<std::string> articles = {
        "der",   "die",  "das",   "den",    "dem",    "des",    "ein",    "eine",    "einen",  "einem",  "einer",
        "eines", "kein", "keine", "keinen", "keinem", "keiner", "dieser", "diese",   "dieses", "diesen", "diesem",
        "jeder", "jede", "jedes", "jeden",  "jedem",  "unser",  "unsere", "unseren", "unserem"};
    return std::find(articles.begin(), articles.end(), Lower(word)) != articles.end();
}

std::string Quote(const Text& t) { return t.where + "/" + t.language + ": \"" + t.text + "\""; }

std::string List(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& fault : faults) out += "\n  " + fault;
    return out;
}

// Whether the text holds the name as a whole phrase directly after the given word (lower case).
bool NameFollows(const std::vector<std::string>& words, const std::string& name,
                 bool (*isArticle)(const std::string&)) {
    const std::vector<std::string> nameWords = Words(name);
    for (std::size_t i = 1; i + nameWords.size() <= words.size(); ++i) {
        if (!isArticle(words[i - 1])) continue;
        bool match = true;
        for (std::size_t k = 0; k < nameWords.size() && match; ++k) {
            std::string word = k == 0 ? Bare(words[i + k]) : words[i + k];
            // The last word of the name may carry the sentence's punctuation or a closing quotation mark.
            if (k + 1 == nameWords.size()) word = word.substr(0, std::min(word.size(), nameWords[k].size()));
            match = Lower(word) == Lower(nameWords[k]);
        }
        if (match) return true;
    }
    return false;
}

bool IsEnglishIndefinite(const std::string& word) {
    const std::string w = Lower(word);
    return w == "a" || w == "an";
}

// A name is plural when its last word is ("Beach Chairs", "Botanical Gardens"), not a word ending in "ss" or "us".
bool IsPluralName(const std::string& name) {
    const std::string last = Lower(Words(name).back());
    return last.size() > 2 && last.back() == 's' && last[last.size() - 2] != 's' && last[last.size() - 2] != 'u';
}

std::vector<std::pair<std::string, std::string>> Names() {
    std::vector<std::pair<std::string, std::string>> names;
    for (const BuildingType& t : Buildings()) names.emplace_back(t.nameEn, t.nameDe);
    for (const DecadeSite& s : DecadeSites()) names.emplace_back(s.nameEn, s.nameDe);
    return names;
}

TEST(InsertedNameTest, EnglishIndefiniteArticleFitsTheSoundOfTheNextWord) {
    std::vector<std::string> faults;
    for (const Text& t : AllTexts()) {
        if (t.language != "EN") continue;
        const std::vector<std::string> words = Words(t.text);
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            if (!IsEnglishIndefinite(words[i])) continue;
            const std::string next = Bare(words[i + 1]);
            if (next.empty() || !std::isalpha(static_cast<unsigned char>(next[0]))) continue;
            const bool wantsAn = StartsWithVowelSound(next);
            if (wantsAn != (Lower(words[i]) == "an"))
                faults.push_back("\"" + words[i] + " " + next + "\" in " + Quote(t));
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " article(s) that do not fit the next word:" << List(faults);
}

TEST(InsertedNameTest, NoEnglishIndefiniteArticleBeforeAPluralName) {
    std::vector<std::string> faults;
    for (const Text& t : AllTexts()) {
        if (t.language != "EN") continue;
        const std::vector<std::string> words = Words(t.text);
        for (const auto& [en, de] : Names())
            if (IsPluralName(en) && NameFollows(words, en, IsEnglishIndefinite))
                faults.push_back("\"a " + en + "\" in " + Quote(t));
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " plural name(s) after \"a\" or \"an\":" << List(faults);
}

// The catalogue has no German gender: a generated sentence names a building without an article of its own
// ("ein Gebäude „Gasthof“", "Wahrzeichen: Leuchtturm"), which is right for every name.
TEST(InsertedNameTest, NoGermanArticleGuessedForAGeneratedName) {
    std::vector<Text> texts = LevelTexts();
    for (const Text& t : TextsOf("text_project", TextProjectXml()))
        if (t.where.find("/DecadeBuildingMessage/") != std::string::npos) texts.push_back(t);
    std::vector<std::string> faults;
    for (const Text& t : texts) {
        if (t.language != "DE") continue;
        const std::vector<std::string> words = Words(t.text);
        for (const auto& [en, de] : Names())
            if (NameFollows(words, de, IsGermanArticle)) faults.push_back("\"" + de + "\" in " + Quote(t));
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " name(s) after a German article:" << List(faults);
}

// A name put in while the game runs can be any building's: no article fits every one of them.
TEST(InsertedNameTest, NoArticleBeforeANamePutInAtRunTime) {
    std::vector<std::string> faults;
    for (const Text& t : AllTexts()) {
        for (std::size_t open = t.text.find('{'); open != std::string::npos; open = t.text.find('{', open + 1)) {
            const std::size_t close = t.text.find('}', open);
            if (close == std::string::npos || !IsRuntimeName(t.text.substr(open, close - open + 1))) continue;
            const std::vector<std::string> before = Words(t.text.substr(0, open));
            if (before.empty() || t.text[open - 1] != ' ') continue;
            const bool article =
                t.language == "EN" ? IsEnglishIndefinite(before.back()) : IsGermanArticle(before.back());
            if (article)
                faults.push_back("\"" + before.back() + " " + t.text.substr(open, close - open + 1) + "\" in " +
                                 Quote(t));
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " article(s) before a name put in at run time:" << List(faults);
}

} // namespace
} // namespace contentgen
