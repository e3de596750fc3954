#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {

// An audio device that only remembers what it was asked to play (tests, headless tools).
// Installs itself while it lives and puts the previous device back when it goes.
class RecordingAudio : public Audio {
public:
    RecordingAudio();
    ~RecordingAudio() override;
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;

    void PlayOneShot(const std::string& clip) override { effects_.push_back(clip); }
    void PlayMusic(const std::string& clip) override;
    void StopMusic() override { music_.clear(); }
    void SetMusicMuted(bool muted) override { musicMuted_ = muted; }

    // Every effect started, oldest first.
    const std::vector<std::string>& effects() const { return effects_; }
    void ClearEffects() { effects_.clear(); }
    // The running track, empty when none.
    const std::string& music() const { return music_; }
    bool musicMuted() const { return musicMuted_; }
    // How many times a track was started.
    int musicStarts() const { return musicStarts_; }

private:
    Audio* previous_;
    std::vector<std::string> effects_;
    std::string music_;
    bool musicMuted_ = false;
    int musicStarts_ = 0;
};

}  // namespace engine
