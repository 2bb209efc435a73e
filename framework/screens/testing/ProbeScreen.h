#pragma once
// A screen for the suites: journals its hooks, updates, draws and keys.

#include <functional>
#include <string>
#include <vector>

#include "screens/core/Screen.h"

namespace vux::test {

class ProbeScreen : public Screen {
public:
    ProbeScreen(GameContext& context, std::wstring name, std::vector<std::wstring>* journal = nullptr);
    ~ProbeScreen() override;

    void Reload(LoadProgress progress) override;
    void Update() override;
    void Draw() override;
    void KeyDown(KeyboardInput& input, int code) override;

    const std::wstring& GetName() const { return m_name; }
    // Every journal line of this screen starts with its name.
    std::vector<std::wstring>& Journal() { return *m_journal; }
    static std::vector<std::wstring>& SharedJournal();

    // Called inside Draw, where the renderer's state can be read.
    std::function<void()> WhileDrawing;
    int Updates = 0;
    int Draws = 0;
    std::vector<int> Keys;

protected:
    void OnShow(bool again) override;
    void OnHide() override;
    void OnOpened() override;
    void OnClosed() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void Note(const std::wstring& what);

    std::wstring m_name;
    std::vector<std::wstring>* m_journal;
};

} // namespace vux::test
