#include "tools/assetgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

namespace assetgen::sound {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

size_t Count(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}

float TimeOf(size_t i) {
    return static_cast<float>(i) / kRate;
}

// A repeatable white noise source.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1 << 23) - 1;
    }

private:
    uint32_t state_;
};

// Attack then exponential decay.
float Envelope(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A one-pole low-pass filter with cut-off `hz`.
class LowPass {
public:
    explicit LowPass(float hz) : k_(1 - std::exp(-kTwoPi * hz / kRate)) {}
    float operator()(float x) { return value_ += (x - value_) * k_; }
    void SetCutoff(float hz) { k_ = 1 - std::exp(-kTwoPi * hz / kRate); }

private:
    float k_;
    float value_ = 0;
};

void Normalize(Samples& samples, float peak) {
    float most = 0;
    for (float s : samples) most = std::max(most, std::fabs(s));
    if (most <= 0) return;
    for (float& s : samples) s *= peak / most;
}

// Fades the last few milliseconds so no effect ends in a click of its own.
void FadeOut(Samples& samples, float seconds = 0.004f) {
    const size_t n = std::min(samples.size(), Count(seconds));
    for (size_t i = 0; i < n; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / n;
}

float NoteHz(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12);
}

}  // namespace

Samples Click() {
    Samples out(Count(0.045f));
    Noise noise(7);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float tone = std::sin(kTwoPi * 1750 * t) * Envelope(t, 0.0008f, 0.008f);
        const float tick = noise.Next() * Envelope(t, 0.0002f, 0.0015f);
        out[i] = tone * 0.8f + tick * 0.5f;
    }
    Normalize(out, 0.7f);
    FadeOut(out);
    return out;
}

Samples Pick() {
    // A card lifted off the cloth: a short rising swish.
    Samples out(Count(0.12f));
    Noise noise(11);
    LowPass filter(1500);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        filter.SetCutoff(1500 + 9000 * t / 0.12f);
        const float swish = filter(noise.Next()) * Envelope(t, 0.025f, 0.03f);
        const float snap = std::sin(kTwoPi * 900 * t) * Envelope(t, 0.001f, 0.01f) * 0.3f;
        out[i] = swish + snap;
    }
    Normalize(out, 0.6f);
    FadeOut(out);
    return out;
}

Samples Drop() {
    // A card landing: a soft low thump with a papery slap.
    Samples out(Count(0.16f));
    Noise noise(23);
    LowPass slapFilter(4000);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float pitch = 170 - 60 * std::min(t / 0.08f, 1.0f);
        const float thump = std::sin(kTwoPi * pitch * t) * Envelope(t, 0.002f, 0.04f);
        const float slap = slapFilter(noise.Next()) * Envelope(t, 0.001f, 0.012f);
        out[i] = thump * 0.9f + slap * 0.7f;
    }
    Normalize(out, 0.7f);
    FadeOut(out);
    return out;
}

Samples Turnover() {
    // A card flipped: two quick swishes, the second brighter.
    Samples out(Count(0.2f));
    Noise noise(31);
    LowPass filter(3000);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float first = Envelope(t, 0.02f, 0.025f);
        const float second = t > 0.07f ? Envelope(t - 0.07f, 0.015f, 0.035f) : 0;
        filter.SetCutoff(t > 0.07f ? 7000 : 3000);
        out[i] = filter(noise.Next()) * (first * 0.7f + second);
    }
    Normalize(out, 0.55f);
    FadeOut(out);
    return out;
}

Samples Medal() {
    // A bright arpeggio with bell-like overtones: C6 E6 G6 C7.
    const int notes[] = {3 + 12, 7 + 12, 10 + 12, 15 + 12};
    Samples out(Count(1.1f));
    for (int n = 0; n < 4; ++n) {
        const float start = 0.09f * static_cast<float>(n);
        const float hz = NoteHz(notes[n]);
        for (size_t i = Count(start); i < out.size(); ++i) {
            const float t = TimeOf(i) - start;
            const float env = Envelope(t, 0.004f, n == 3 ? 0.35f : 0.18f);
            out[i] += env * (std::sin(kTwoPi * hz * t) +
                             0.35f * std::sin(kTwoPi * hz * 2.76f * t) * std::exp(-t / 0.08f) +
                             0.2f * std::sin(kTwoPi * hz * 2 * t));
        }
    }
    Normalize(out, 0.6f);
    FadeOut(out, 0.02f);
    return out;
}

Samples Music(float seconds) {
    // Four chords, C, A minor, F, G, each a soft pad of sines swelling in and out. Each chord
    // overlaps its neighbours by a quarter of its length, and the last one wraps around into the
    // start, so the loop has no seam and no gap.
    const int chords[4][4] = {{-21, -9, -5, -2},     // C3 C4 E4 G4
                              {-24, -12, -9, -5},    // A2 A3 C4 E4
                              {-28, -16, -12, -7},   // F2 F3 A3 C4
                              {-26, -14, -10, -7}};  // G2 G3 B3 D4
    Samples out(Count(seconds));
    const size_t total = out.size();
    const float chordLength = seconds / 4;
    const float overlap = chordLength / 4;
    const float span = chordLength + 2 * overlap;
    for (int c = 0; c < 4; ++c) {
        const float begin = chordLength * static_cast<float>(c) - overlap + seconds;
        const size_t first = Count(begin);
        for (size_t k = 0; k < Count(span); ++k) {
            const float t = TimeOf(k);
            const float window = std::sin(std::numbers::pi_v<float> * t / span);
            float sum = 0;
            for (int v = 0; v < 4; ++v) {
                const float hz = NoteHz(chords[c][v]);
                const float tremolo = 1 + 0.12f * std::sin(kTwoPi * (0.5f + 0.2f * v) * t);
                sum += std::sin(kTwoPi * hz * t) * tremolo * (v == 0 ? 0.8f : 0.5f);
                sum += 0.1f * std::sin(kTwoPi * hz * 2 * t);
            }
            out[(first + k) % total] += sum * window * window;
        }
    }
    Normalize(out, 0.35f);
    return out;
}

bool WriteWav(const std::string& file, const Samples& samples) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto put32 = [&](uint32_t v) {
        const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                               static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
        out.write(bytes, 4);
    };
    auto put16 = [&](uint16_t v) {
        const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(bytes, 2);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);         // format chunk size
    put16(1);          // PCM
    put16(1);          // mono
    put32(kRate);      // sample rate
    put32(kRate * 2);  // bytes per second
    put16(2);          // bytes per frame
    put16(16);         // bits per sample
    out.write("data", 4);
    put32(dataBytes);
    for (float s : samples) {
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767))));
    }
    return static_cast<bool>(out);
}

}  // namespace assetgen::sound
