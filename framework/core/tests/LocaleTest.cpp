// Tests of the game's language: the language list, restoring, stepping, committing, reverting, fallbacks
#include "core/Conversions.h"
#include "core/Locale.h"
#include "core/PersistLocaleImpl.h"
#include "core/ResourceLoader.h"

#include "../testing/LogRecorder.h"
#include "../testing/UserDataSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vux {
namespace {

// Hands Restore a fixed configuration. An empty stored string means there is no stored choice,
// because ReadStoredLanguage then returns false.
class FakePersistence : public impl::PersistLocale {
public:
    void ReadConfiguration(std::vector<std::string>& list, std::string& standard, bool& enabled) override {
        list = languages;
        standard = standardLanguage;
        enabled = choiceEnabled;
    }
    bool ReadStoredLanguage(std::string& id) override {
        if (stored.empty()) return false;
        id = stored;
        return true;
    }

    std::vector<std::string> languages;
    std::string standardLanguage = "EN";
    bool choiceEnabled = true;
    std::string stored;
};

// Registers with the source when built and unregisters when destroyed. Each LanguageChanged is
// recorded as "tag kind active-id loader-id", so the checks see both the committed id and the
// resource loader's id at the moment of the notification.
class RecordingLocaleSink : public LocaleEventSink {
public:
    RecordingLocaleSink(EventSourceT<LocaleEventSink>& source, std::string tag, std::vector<std::string>& events)
        : m_source(source), m_tag(std::move(tag)), m_events(events) {
        m_source.AddEventSink(this);
    }
    ~RecordingLocaleSink() override { m_source.RemoveEventSink(this); }

    void LanguageChanged(Locale& locale, bool temporary) override {
        m_events.push_back(m_tag + (temporary ? " temporary " : " permanent ") + locale.GetActiveId() + " " +
                           NarrowString(ResourceLoader::Instance().GetLanguageId()));
    }

private:
    EventSourceT<LocaleEventSink>& m_source;
    std::string m_tag;
    std::vector<std::string>& m_events;
};

class LocaleTest : public ::testing::Test {
protected:
    // Refills the fake and restores the singleton from it each time, so cases can run one after
    // another on the same Locale.
    Locale& Restore(std::vector<std::string> languages, std::string stored = std::string()) {
        m_persistence.languages = std::move(languages);
        m_persistence.stored = std::move(stored);
        Locale::Instance().Restore(m_persistence);
        return Locale::Instance();
    }

    static std::string LoaderLanguage() { return NarrowString(ResourceLoader::Instance().GetLanguageId()); }

    test::UserDataSandbox m_sandbox;
    FakePersistence m_persistence;
    std::vector<std::string> m_events;
};

TEST(ParseLanguageList, CutsTrimsAndKeepsEmptyPieces) {
    struct Case {
        std::string text;
        std::vector<std::string> languages;
    };
    // Pieces are split at commas and trimmed. A trailing comma adds no piece, but empty pieces at
    // the front or in the middle are kept: "EN,,DE" gives {"EN", "", "DE"}, while "EN," gives
    // {"EN"}.
    const Case cases[] = {
        {" EN, DE ,FR", {"EN", "DE", "FR"}},
        {"", {}},
        {"EN", {"EN"}},
        {"EN,", {"EN"}},
        {"EN,,DE", {"EN", "", "DE"}},
        {" , EN", {"", "EN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLanguageList(c.text), c.languages);
    }
}

TEST_F(LocaleTest, RestoreChoosesTheActiveLanguage) {
    struct Case {
        const char* what;
        std::vector<std::string> languages;
        std::string standard;
        bool enabled;
        std::string stored;
        std::string active;
    };
    const std::vector<std::string> list = {"EN", "DE", "FR"};
    // The cases give this order. First comes the stored id, if the choice is enabled and the id is
    // listed. Then the standard language, if listed. Then the first listed one, and with an empty
    // list the standard language. For example, stored IT with standard EN and list {DE, FR} gives
    // DE.
    const Case cases[] = {
        {"stored and listed", list, "EN", true, "DE", "DE"},
        {"nothing stored", list, "FR", true, "", "FR"},
        {"choice disabled ignores the stored one", list, "EN", false, "DE", "EN"},
        {"stored but not listed", list, "FR", true, "IT", "FR"},
        {"neither listed: first listed", {"DE", "FR"}, "EN", true, "IT", "DE"},
        {"standard not listed, nothing stored", {"DE", "FR"}, "EN", true, "", "DE"},
        {"empty list: standard", {}, "EN", true, "", "EN"},
        {"empty list ignores the stored one", {}, "EN", true, "DE", "EN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingLocaleSink sink(Locale::Instance().GetListeners(), "sink", m_events);
        m_persistence.standardLanguage = c.standard;
        m_persistence.choiceEnabled = c.enabled;
        Locale& locale = Restore(c.languages, c.stored);
        EXPECT_EQ(locale.GetActiveId(), c.active);
        EXPECT_EQ(locale.GetActiveIdWide(), WidenString(c.active));
        EXPECT_EQ(LoaderLanguage(), c.active);
        // IsStored reports whether a stored choice was read, even when Restore ignored it because
        // the choice was disabled, the id was not listed or the list was empty.
        EXPECT_EQ(locale.IsStored(), !c.stored.empty());
        EXPECT_EQ(locale.GetLanguages(), c.languages);
        EXPECT_EQ(locale.IsChoiceEnabled(), c.enabled);
        // Restore changes the language without notifying any listener.
        EXPECT_TRUE(m_events.empty());
    }
}

TEST_F(LocaleTest, StepWrapsBothWays) {
    const std::vector<std::string> all = {"EN", "DE", "FR", "IT", "ES"};
    // Lists of 2, 3 and 5 languages show that the wrap does not depend on one size.
    for (std::size_t size : {2u, 3u, 5u}) {
        const std::vector<std::string> list(all.begin(), all.begin() + static_cast<long>(size));
        const int last = static_cast<int>(size) - 1;
        struct Step {
            int from;
            int n;
            int to;
        };
        // The target index is (from + n) modulo size, kept non-negative. With 3 languages, from 1
        // by -2 gives (1 - 2 + 6) % 3 = 2, which is FR.
        const Step steps[] = {
            {0, -1, last},
            {last, 1, 0},
            {0, last, last},
            {0, 1, 1 % static_cast<int>(size)},
            {0, static_cast<int>(size), 0},
            {1, -2, (1 - 2 + 2 * static_cast<int>(size)) % static_cast<int>(size)},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(std::to_string(size) + " languages, from " + std::to_string(s.from) + " by " +
                         std::to_string(s.n));
            Locale& locale = Restore(list, list[0]);
            // Stepping starts from the loader's language, so the start position is set there and
            // not through Restore.
            ResourceLoader::Instance().SetLanguageId(WidenString(list[static_cast<std::size_t>(s.from)]));
            m_events.clear();
            RecordingLocaleSink sink(locale.GetListeners(), "sink", m_events);
            locale.StepLanguage(s.n);
            EXPECT_EQ(LoaderLanguage(), list[static_cast<std::size_t>(s.to)]);
            // A step is only a preview: the loader moves, the active id stays the first language
            // and the one event is temporary.
            EXPECT_EQ(locale.GetActiveId(), list[0]);
            EXPECT_EQ(m_events, std::vector<std::string>{"sink temporary EN " + list[static_cast<std::size_t>(s.to)]});
        }
    }
    // With no languages listed, a step has nothing to move to and sends no event.
    Locale& locale = Restore({});
    m_events.clear();
    RecordingLocaleSink sink(locale.GetListeners(), "sink", m_events);
    locale.StepLanguage(1);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(LocaleTest, CommitAndRevert) {
    test::LogRecorder log;
    Locale& locale = Restore({"EN", "DE", "FR"}, "EN");
    // The expected events show that cache listeners are notified before the ordinary ones.
    RecordingLocaleSink cache(locale.GetCacheListeners(), "cache", m_events);
    RecordingLocaleSink sink(locale.GetListeners(), "sink", m_events);

    // Stored and unchanged: nothing happens.
    locale.CommitLanguage(false);
    EXPECT_TRUE(m_events.empty());

    // Revert after two steps goes back to the committed language.
    locale.StepLanguage(1);
    locale.StepLanguage(1);
    EXPECT_EQ(LoaderLanguage(), "FR");
    m_events.clear();
    // Reverting with true sets the loader back to the committed EN after two steps, and both
    // listener lists get a temporary event.
    locale.CommitLanguage(true);
    EXPECT_EQ(LoaderLanguage(), "EN");
    EXPECT_EQ(m_events, (std::vector<std::string>{"cache temporary EN EN", "sink temporary EN EN"}));

    // A commit after a step makes it the active language.
    locale.StepLanguage(-1);
    m_events.clear();
    locale.CommitLanguage(false);
    EXPECT_EQ(locale.GetActiveId(), "FR");
    EXPECT_EQ(m_events, (std::vector<std::string>{"cache permanent FR FR", "sink permanent FR FR"}));
    EXPECT_TRUE(log.Contains("Language changed. Id: FR Temporary: 0"));
    EXPECT_TRUE(log.Contains("Language changed. Id: EN Temporary: 1"));
}

// With no stored choice, committing the unchanged language still sends a permanent event and marks
// it as stored.
TEST_F(LocaleTest, FirstCommitWithoutStoredChoiceNotifies) {
    Locale& locale = Restore({"EN", "DE"});
    EXPECT_FALSE(locale.IsStored());
    RecordingLocaleSink sink(locale.GetListeners(), "sink", m_events);
    locale.CommitLanguage(false);
    EXPECT_TRUE(locale.IsStored());
    EXPECT_EQ(m_events, std::vector<std::string>{"sink permanent EN EN"});
}

TEST_F(LocaleTest, SetLanguageFallsBackForUnlistedIds) {
    Locale& locale = Restore({"EN", "DE"}, "DE");
    RecordingLocaleSink sink(locale.GetListeners(), "sink", m_events);
    // IT is not listed, so the loader falls back to the active DE and not to the standard EN, and
    // a temporary DE event is sent.
    locale.SetLanguage("IT", true);
    EXPECT_EQ(LoaderLanguage(), "DE");
    locale.SetLanguage("EN", false);
    EXPECT_EQ(locale.GetActiveId(), "EN");
    EXPECT_EQ(m_events, (std::vector<std::string>{"sink temporary DE DE", "sink permanent EN EN"}));
    // An unlisted id gives the list size, here 2, as its index.
    EXPECT_EQ(locale.GetLanguageIndex("DE"), 1u);
    EXPECT_EQ(locale.GetLanguageIndex("IT"), 2u);
}

} // namespace
} // namespace vux
