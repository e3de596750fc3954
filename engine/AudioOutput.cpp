/*
 * Keeps the pointer to the installed output, where null means silence: Current then returns its
 * own silent object, which lives as a function-local static.
 */
#include "engine/AudioOutput.h"

namespace engine {

namespace {

class SilentOutput : public AudioOutput {
public:
    void PlayEffect(const std::string&) override {}
    void PlayMusic(const std::string&) override {}
    void StopMusic() override {}
    void SetMusicMuted(bool) override {}
};

AudioOutput* installed = nullptr;

}  // namespace

AudioOutput& AudioOutput::Current() {
    static SilentOutput silent;
    return installed ? *installed : silent;
}

void AudioOutput::Install(AudioOutput* output) {
    installed = output;
}

}  // namespace engine
