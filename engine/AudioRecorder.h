#pragma once

#include <string>
#include <vector>

#include "engine/AudioOutput.h"

namespace engine {

// An audio output that remembers what it was asked to play, for tests and headless tools.
// Installs itself while it lives.
class AudioRecorder : public AudioOutput {
public:
    AudioRecorder() { Install(this); }
    ~AudioRecorder() override { Install(nullptr); }
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    void PlayEffect(const std::string& clip) override { effects_.push_back(clip); }
    void PlayMusic(const std::string& clip) override { music_ = clip; }
    void StopMusic() override { music_.clear(); }
    void SetMusicMuted(bool muted) override { musicMuted_ = muted; }

    const std::vector<std::string>& effects() const { return effects_; }
    // The track playing, empty when none.
    const std::string& music() const { return music_; }
    bool musicMuted() const { return musicMuted_; }

private:
    std::vector<std::string> effects_;
    std::string music_;
    bool musicMuted_ = false;
};

}  // namespace engine
