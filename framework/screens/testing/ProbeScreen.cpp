// A screen for the suites: journals its hooks, updates, draws and keys.
#include "screens/testing/ProbeScreen.h"

#include "core/Conversions.h"

namespace vux::test {

ProbeScreen::ProbeScreen(GameContext& context, std::wstring name, std::vector<std::wstring>* journal)
    : Screen(context), m_name(std::move(name)), m_journal(journal ? journal : &SharedJournal()) {}

ProbeScreen::~ProbeScreen() { Note(L"destroyed"); }

std::vector<std::wstring>& ProbeScreen::SharedJournal() {
    // A single function-local vector serves every probe screen for the whole run; fixtures clear
    // it between tests.
    static std::vector<std::wstring> journal;
    return journal;
}

void ProbeScreen::Reload(LoadProgress progress) {
    // Writes "<name> Reload <from>..<to>" with the progress range it was handed.
    Note(L"Reload " + FloatToString(progress.GetFrom()) + L".." + FloatToString(progress.GetTo()));
}

void ProbeScreen::Update() {
    ++Updates;
    Note(L"Update");
}

void ProbeScreen::Draw() {
    // The base draw runs first, so WhileDrawing and the note come after it.
    Screen::Draw();
    ++Draws;
    if (WhileDrawing) WhileDrawing();
    Note(L"Draw");
}

// Keys go only to Keys, never to the journal.
void ProbeScreen::KeyDown(KeyboardInput& /*input*/, int code) { Keys.push_back(code); }

void ProbeScreen::OnShow(bool again) { Note(again ? L"OnShow again" : L"OnShow"); }
void ProbeScreen::OnHide() { Note(L"OnHide"); }
void ProbeScreen::OnOpened() { Note(L"OnOpened"); }
void ProbeScreen::OnClosed() { Note(L"OnClosed"); }
void ProbeScreen::OnActivated() { Note(L"OnActivated"); }
void ProbeScreen::OnDeactivated() { Note(L"OnDeactivated"); }

void ProbeScreen::Note(const std::wstring& what) { m_journal->push_back(m_name + L" " + what); }

} // namespace vux::test
