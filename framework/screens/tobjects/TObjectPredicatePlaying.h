#pragma once
// vux::impl::TObjectPredicatePlaying: accepts a Flash movie or a video that is playing.

#include "screens/tobjects/TObjectPredicate.h"

namespace vux::impl {

// A slide that shows such an object is not done until it stops.
class TObjectPredicatePlaying final : public TObjectPredicate {
public:
    bool Accept(TObject* object) override;
};

} // namespace vux::impl
