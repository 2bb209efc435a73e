#pragma once
// Screens made of child screens: vux::CompositeScreen (children only) and vux::TCompositeScreen (a layout too).

#include "screens/core/ScreenList.h"
#include "screens/core/TScreen.h"

namespace vux {

class CompositeScreen : public Screen {
public:
    explicit CompositeScreen(GameContext& context);
    ~CompositeScreen() override;

    // The children first, whatever their enabled flags, then this screen.
    void SetActive(bool active) override;
    void Reload(LoadProgress progress) override;
    void Update() override;
    void PreDraw() override;
    // The children, then this screen's stamp.
    void Draw() override;

    ScreenList& GetScreenList() const { return *m_list; }

private:
    RefCounterPtr<ScreenList> m_list;
};

class TCompositeScreen : public TScreen {
public:
    TCompositeScreen(const TScreenDescription& description, GameContext& context, LoadProgress progress);
    ~TCompositeScreen() override;

    void SetActive(bool active) override;
    // Rebuilt from the layout with no children.
    void Reload(LoadProgress progress) override;
    // The children, then the own T-objects.
    void Update() override;
    void PreDraw() override;
    // Background, children, then the own T-objects on top.
    void Draw() override;

    ScreenList& GetScreenList() const { return *m_list; }

private:
    RefCounterPtr<ScreenList> m_list;
};

} // namespace vux
