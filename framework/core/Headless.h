#pragma once
// Whether nothing may wait for a person: BAYVANE_HEADLESS set, or no display at all

namespace vux {

// True when nothing may wait for a person: BAYVANE_HEADLESS is set (to any
// value but "0"), or there is no display to show anything on.
bool IsHeadless();

} // namespace vux
