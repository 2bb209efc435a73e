// FormatVideoMode: the size text and the nearest of three ratio denominators.
#include "runtime/standard/VideoModeText.h"

#include <cmath>

#include "core/Conversions.h"
#include "core/TextTable.h"

namespace vux {

void FormatVideoMode(const VideoMode& mode, std::wstring& size, std::wstring& ratio) {
    if (mode.IsEmpty()) return;
    size = FormatGroupedNumber(mode.Width, std::wstring()) + L"x" + FormatGroupedNumber(mode.Height, std::wstring());
    // A height of 0 has no ratio (and would divide by zero).
    if (mode.Height == 0) return;
    const float w = static_cast<float>(mode.Width);
    const float h = static_cast<float>(mode.Height);
    int bestDenominator = 0;
    float bestNumerator = 0.0f;
    float bestError = 0.0f;
    for (const int denominator : {3, 9, 10}) {
        const float d = static_cast<float>(denominator) * w / h;
        const float r = std::floor(d + 0.5f);
        const float error = std::fabs(d - r);
        if (bestDenominator == 0 || error < bestError) {
            bestDenominator = denominator;
            bestNumerator = r;
            bestError = error;
        }
    }
    ratio = ToString<int>(static_cast<int>(bestNumerator)) + L":" + ToString<int>(bestDenominator);
}

} // namespace vux
