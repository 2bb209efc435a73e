// Registers the factory of every T-object type a layout may name.
#include "runtime/engine/LayoutTypes.h"

#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TCheckBox.h"
#include "screens/tobjects/TCursor.h"
#include "screens/tobjects/TEdit.h"
#include "screens/tobjects/TFlash.h"
#include "screens/tobjects/TFlyingText.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TMessage.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TSlider.h"
#include "screens/tobjects/TSpriteAni.h"
#include "screens/tobjects/TTavoSound.h"
#include "screens/tobjects/TText.h"
#include "screens/tobjects/TVideo.h"

namespace vux {

// Fifteen types are registered, one call each. The calls take three forms: RegisterType, Register,
// and the free function RegisterTFlash.
void RegisterLayoutTypes() {
    TPanel::RegisterType();
    TImage::RegisterType();
    TSpriteAni::RegisterType();
    // TParticleEmitter, TButton, TCheckBox, TSlider and TEdit use Register instead of
    // RegisterType, so a new type's line follows whatever its own class offers.
    TParticleEmitter::Register();
    TText::RegisterType();
    TFlyingText::RegisterType();
    TMessage::RegisterType();
    TCursor::RegisterType();
    TTavoSound::RegisterType();
    TButton::Register();
    TCheckBox::Register();
    TSlider::Register();
    TEdit::Register();
    TVideo::RegisterType();
    RegisterTFlash();
}

} // namespace vux
