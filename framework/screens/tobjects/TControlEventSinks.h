#pragma once
// Listener interfaces of the control events, the one sink for them all and the relay that passes them on.

#include "core/EventSource.h"

namespace vux {

class TButton;
class TCheckBox;
class TSlider;
class TEdit;

class TButtonEventSink {
public:
    virtual ~TButtonEventSink() = default;
    virtual void StateChanged(TButton* button, int state) {
        (void)button;
        (void)state;
    }
    virtual void Click(TButton* button) { (void)button; }
    virtual void RightClick(TButton* button) { (void)button; }
    virtual void AnyClick(TButton* button, int mouseButton) {
        (void)button;
        (void)mouseButton;
    }
};

class TCheckBoxEventSink {
public:
    virtual ~TCheckBoxEventSink() = default;
    virtual void Changed(TCheckBox* checkBox) { (void)checkBox; }
};

class TSliderEventSink {
public:
    virtual ~TSliderEventSink() = default;
    virtual void ValueChanged(TSlider* slider) { (void)slider; }
    virtual void ThumbReleased(TSlider* slider) { (void)slider; }
};

class TEditEventSink {
public:
    virtual ~TEditEventSink() = default;
    virtual void TextChanged(TEdit* edit) { (void)edit; }
};

// One sink for every control event.
class TControlListEventSink : public TButtonEventSink,
                              public TCheckBoxEventSink,
                              public TSliderEventSink,
                              public TEditEventSink {};

// Fires every event again to its own sinks, except RightClick: listeners see
// right clicks as AnyClick with mouse button 2.
class TControlListEventRelay : public TControlListEventSink, public EventSourceT<TControlListEventSink> {
public:
    void StateChanged(TButton* button, int state) override {
        FireEvent(&TButtonEventSink::StateChanged, button, state);
    }
    void Click(TButton* button) override { FireEvent(&TButtonEventSink::Click, button); }
    void AnyClick(TButton* button, int mouseButton) override {
        FireEvent(&TButtonEventSink::AnyClick, button, mouseButton);
    }
    void Changed(TCheckBox* checkBox) override { FireEvent(&TCheckBoxEventSink::Changed, checkBox); }
    void ValueChanged(TSlider* slider) override { FireEvent(&TSliderEventSink::ValueChanged, slider); }
    void ThumbReleased(TSlider* slider) override { FireEvent(&TSliderEventSink::ThumbReleased, slider); }
    void TextChanged(TEdit* edit) override { FireEvent(&TEditEventSink::TextChanged, edit); }
};

} // namespace vux
