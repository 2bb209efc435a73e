#pragma once
// Tidewell::HintButtonAnimation: the hint button's reload after every press, shown by a picture that fills up.

#include "core/RefCounter.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TControlEventSinks.h"
#include "screens/tobjects/TImage.h"

namespace Tidewell {

class HintButtonAnimation : public virtual vux::RefCounter, public vux::TButtonEventSink {
public:
    static constexpr const wchar_t* kLoadingTimeKey =
        L"Screens/Interface/Screens/Statistics/Properties/HintLoadingTime";
    static constexpr float kDefaultLoadingTime = 2.0f;

    // `button` is the panel's "Hint", `waitImage` its "HintD" and `fillImage`
    // its "HintE"; both pictures take the button's place. Starts ready.
    HintButtonAnimation(vux::TButton* button, vux::TImage* waitImage, vux::TImage* fillImage);
    ~HintButtonAnimation() override;
    HintButtonAnimation(const HintButtonAnimation&) = delete;
    HintButtonAnimation& operator=(const HintButtonAnimation&) = delete;

    // A press starts the reload: the pictures stand in for the button.
    void Click(vux::TButton* button) override;

    // Moves the reload on; once ready the button comes back. A shown button
    // whose fade is over takes `gray` as its grayed state.
    void Update(float seconds, bool gray);
    // The caption over the pictures while reloading (the hidden button draws nothing itself).
    void Draw();

    bool IsReady() const { return m_progress >= 1.0f; }
    float GetProgress() const { return m_progress; }
    float GetLoadingTime() const { return m_loadingTime; }

private:
    void ShowReady();
    void ShowFill();

    vux::RefCounterPtr<vux::TButton> m_button;
    vux::RefCounterPtr<vux::TImage> m_waitImage;
    vux::RefCounterPtr<vux::TImage> m_fillImage;
    float m_loadingTime = kDefaultLoadingTime;
    float m_progress = 1.0f;
};

} // namespace Tidewell
