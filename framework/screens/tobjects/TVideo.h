#pragma once
// vux::TVideo: the layout object that plays a video, placed like a picture; and its factory.

#include <cstdint>

#include "display/graphics/Video.h"
#include "screens/tobjects/TObject.h"
#include "screens/tobjects/TObjectFactory.h"

namespace vux {

class TVideo : public TObject {
public:
    // Loads "Source" (required) and starts playing.
    TVideo(Screen* owner, SettingsNode* layoutNode);
    ~TVideo() override;

    // Loads again only a relative source that names the language ("{lng}").
    void Reload() override;
    TObject* Clone() override;
    void Update() override;
    void Draw() override;
    void GetGraphic(RefCounterPtr<Graphic>& out) override;

    const RefCounterPtr<Video>& GetVideo() const { return m_video; }
    // Keep-aspect into the scaled rectangle, then fit-to-screen into the screen's; sizes truncated.
    void FitDisplaySize();

    // Installs the factory of "TVideo" in the T-object registry.
    static void RegisterType();

private:
    RefCounterPtr<Video> m_video;
    bool m_keepAspect = false;
    bool m_fitToScreen = false;
};

namespace impl {

class TVideoFactory : public TObjectFactoryT<TVideo> {
public:
    TVideoFactory() : TObjectFactoryT<TVideo>(L"TVideo") {}
};

} // namespace impl

} // namespace vux
