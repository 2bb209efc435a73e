#pragma once
// Tidewell::HintAnnouncer: says at once, through the hint rules, why the game stopped going the player's way: the
// level's first building that closes for a service, and stars that fall.

#include "core/RefCounter.h"
#include "model/city/CityModel.h"
#include "model/city/CityModelEventSink.h"

namespace Tidewell {

class CityScreen;
class HintGenerator;

class HintAnnouncer : public CityCore::CityModelEventSink {
public:
    HintAnnouncer(CityScreen& cityScreen, HintGenerator& generator);
    ~HintAnnouncer() override;
    HintAnnouncer(const HintAnnouncer&) = delete;
    HintAnnouncer& operator=(const HintAnnouncer&) = delete;

    // A new, restarted or loaded level: its first service call is announced again, and nothing waits.
    void NewLevel();
    // Once a frame: shows what is due when the hint panel may speak. While the tutorial runs its tutor speaks, and
    // what is due waits for the tutorial's end.
    void Update();

    bool IsServiceCallDue() const { return m_serviceCallDue; }
    bool IsServiceCallAnnounced() const { return m_serviceCallAnnounced; }
    bool IsStarsFallDue() const { return m_starsBefore > 0; }

    void ClickStateChanged(CityCore::CityModel* model, CityCore::Building* building, int flags) override;
    void TotalsChanged(CityCore::CityModel* model, const CityCore::CityInfo& previous) override;

private:
    void AnnounceServiceCall();
    void AnnounceStarsFall();

    CityScreen& m_cityScreen;
    HintGenerator& m_generator;
    vux::RefCounterPtr<CityCore::CityModel> m_model;
    bool m_serviceCallDue = false;
    bool m_serviceCallAnnounced = false;
    // The stars before a fall not yet explained; 0 when none waits.
    int m_starsBefore = 0;
};

} // namespace Tidewell
