#pragma once
// The mixer's sample loops over byte-counted buffers of samples on the 16-bit scale

#include <cstdint>

// Sample loops of the mixer. Buffers are given as a start and a byte count;
// float samples sit on the 16-bit scale (full scale about 32767).
namespace KestMix {

// gain 1 adds, gain 0 does nothing, any other gain adds gain x sample.
void MixFloatIntoFloat(const float* source, uint32_t bytes, float* destination, float gain);
// gain 0 clears the destination bytes instead of adding.
void MixInt16IntoFloat(const int16_t* source, uint32_t bytes, float* destination, uint32_t destinationBytes,
                       float gain);
// As MixInt16IntoFloat, but writes gain x sample (the same product) over the
// destination instead of adding it, and zeroes the rest of destinationBytes.
void WriteInt16AsFloat(const int16_t* source, uint32_t bytes, float* destination, uint32_t destinationBytes,
                       float gain);
void MixMonoInt16IntoStereoFloat(const int16_t* source, uint32_t bytes, float* destination, uint32_t destinationBytes,
                                 float gain);
void ScaleFloat(float* buffer, uint32_t bytes, float gain);
// Even samples (left) times left, odd samples (right) times right.
void ApplyStereoGains(float* buffer, uint32_t bytes, float left, float right);
// gain x the largest sample among first, first + step, ...; negative samples never count.
float PeakOfChannel(const float* buffer, uint32_t bytes, uint32_t first, uint32_t step, float gain);
// The end of a stereo block in one pass, with the same arithmetic as the
// separate routines: optionally ApplyStereoGains (left, right), raise the
// running peaks (peaks[0] left, peaks[1] right, never below 0), then, with a
// destination, MixFloatIntoFloat at destinationGain. Without keepBlock the
// gains reach the peaks and the destination but the block is left as it was.
void FinishStereoBlock(float* block, uint32_t bytes, bool applyGains, float left, float right, float* destination,
                       float destinationGain, float peaks[2], bool keepBlock = true);
// Truncates toward zero and clips at +-32767: a wrapped sample would be a loud click.
void ConvertFloatToInt16(const float* source, uint32_t bytes, int16_t* destination);
int16_t ConvertSampleToInt16(float sample);

} // namespace KestMix
