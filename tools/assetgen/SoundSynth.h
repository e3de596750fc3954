#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Short effects and a music loop made from sine waves and noise under envelopes, written as
// 16-bit mono WAV files at 44.1 kHz.
namespace sound {

constexpr int kRate = 44100;
using Samples = std::vector<float>;  // -1..1

Samples Click();
Samples Pick();
Samples Drop();
Samples Turnover();
Samples Medal();
// Soft chords, `seconds` long, that loop without a seam.
Samples Music(float seconds);

bool WriteWav(const std::string& file, const Samples& samples);

}  // namespace sound

}  // namespace assetgen
