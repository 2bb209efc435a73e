// Which T-objects count as playing: a TFlash whose movie plays, a TVideo whose video plays.
#include "screens/tobjects/TObjectPredicatePlaying.h"

#include "screens/tobjects/TFlash.h"
#include "screens/tobjects/TVideo.h"

namespace vux::impl {

bool TObjectPredicatePlaying::Accept(TObject* object) {
    if (auto* flash = dynamic_cast<TFlash*>(object)) return flash->GetPlayer().GetImpl().IsPlaying();
    if (auto* video = dynamic_cast<TVideo*>(object)) return video->GetVideo() && video->GetVideo()->IsPlaying();
    return false;
}

} // namespace vux::impl
