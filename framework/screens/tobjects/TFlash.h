#pragma once
// vux::TFlash: a layout's Flash movie, played by the plug-in and shown over the screen where it is drawn.

#include <cstdint>

#include "core/RefCounter.h"
#include "display/plugin/FlashPlayer.h"
#include "screens/tobjects/TObject.h"

namespace vux {

class TFlash : public TObject {
public:
    // Loads the movie named by "Source" (required); the first movie loads the plug-in.
    TFlash(Screen* owner, SettingsNode* layoutNode);
    ~TFlash() override;

    // Loads the movie again when its locator is relative and depends on the language ("{lng}").
    void Reload() override;
    TObject* Clone() override;
    // Starts on the first call; then one block of the movie per frame, window placement and looping; hides the
    // game's cursor while the mouse is over the movie.
    void Update() override;
    // Shows the plug-in's view for this frame; nothing is rendered here.
    void Draw() override;
    void GetGraphic(RefCounterPtr<Graphic>& out) override;

    // With fit-to-screen: the owner screen's size, keeping the width:height ratio when asked.
    void FitToScreen();

    FlashPlayer& GetPlayer() const { return *m_player; }

private:
    // For this frame only: the system arrow shows over the movie; the standard cursor that the root screen sets
    // at the start of every update brings the game's cursor back once the mouse has left (or the movie has gone).
    void HideCursorOverMovie();

    RefCounterPtr<FlashPlayer> m_player;
    bool m_keepAspectRatio = false;
    bool m_fitToScreen = false;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    bool m_loop = false;
    bool m_startPending = true;
};

// Installs the "TFlash" factory in the T-object registry.
void RegisterTFlash();

} // namespace vux
