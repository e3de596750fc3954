#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"

// An audio device that only remembers what it was asked to play, for the tests.
// Installs itself while it lives and puts the previous device back when it goes.
class RecordingAudio : public engine::Audio {
public:
    RecordingAudio() : previous_(&Audio::Device()) { Audio::Install(this); }
    ~RecordingAudio() override {
        if (&Audio::Device() == this) Audio::Install(previous_);
    }
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;

    void PlayOneShot(const std::string& clip) override { effects_.push_back(clip); }
    void PlayMusic(const std::string& clip) override {
        music_ = clip;
        ++musicStarts_;
    }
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
