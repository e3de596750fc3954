/*
 * Routes sound through one device pointer that starts at a silent object and is never null, so
 * Device can dereference it unchecked.
 */
#include "engine/Audio.h"

namespace engine {

namespace {

class SilentAudio : public Audio {
public:
    void PlayOneShot(const std::string&) override {}
    void PlayMusic(const std::string&) override {}
    void StopMusic() override {}
    void SetMusicMuted(bool) override {}
};

SilentAudio silent;
Audio* installed = &silent;

}  // namespace

Audio& Audio::Device() {
    return *installed;
}

void Audio::Install(Audio* device) {
    installed = device ? device : &silent;
}

}  // namespace engine
