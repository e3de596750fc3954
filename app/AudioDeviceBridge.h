#pragma once

#include "engine/Audio.h"

// The game's sound manager plays through engine::Audio; the window plays through
// engine::AudioOutput. This device hands every call on to the output installed at the time.
class AudioDeviceBridge : public engine::Audio {
public:
    void PlayOneShot(const std::string& clip) override;
    void PlayMusic(const std::string& clip) override;
    void StopMusic() override;
    void SetMusicMuted(bool muted) override;
};
