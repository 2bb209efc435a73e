#pragma once
// Status codes shared by the mixer, the output layer and the sound graph.
namespace Kest {

inline constexpr int kStatusOk = 0;
inline constexpr int kStatusNoTimerOrDevice = 1;
inline constexpr int kStatusNotFound = 2;
inline constexpr int kStatusNotSupported = 3;
inline constexpr int kStatusAlreadyPresent = 9;
inline constexpr int kStatusFadeNotSupported = 10;
// An output device call failed (a ring lock that does not fit, a device that will not open).
inline constexpr int kStatusDeviceCallFailed = 12;
inline constexpr int kStatusNoBuffer = 13;

} // namespace Kest
