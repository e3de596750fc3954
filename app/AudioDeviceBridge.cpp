/*
 * Forwards each call to the output that Current() returns at that moment; no reference is kept, so
 * a replaced output gets the next call.
 */
#include "app/AudioDeviceBridge.h"

#include "engine/AudioOutput.h"

void AudioDeviceBridge::PlayOneShot(const std::string& clip) {
    engine::AudioOutput::Current().PlayEffect(clip);
}

void AudioDeviceBridge::PlayMusic(const std::string& clip) {
    engine::AudioOutput::Current().PlayMusic(clip);
}

void AudioDeviceBridge::StopMusic() {
    engine::AudioOutput::Current().StopMusic();
}

void AudioDeviceBridge::SetMusicMuted(bool muted) {
    engine::AudioOutput::Current().SetMusicMuted(muted);
}
