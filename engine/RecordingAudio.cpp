/*
 * Makes itself the audio device on construction and, on destruction, restores the earlier one if
 * it is still installed.
 */
#include "engine/RecordingAudio.h"

namespace engine {

RecordingAudio::RecordingAudio() : previous_(&Audio::Device()) {
    Audio::Install(this);
}

RecordingAudio::~RecordingAudio() {
    if (&Audio::Device() == this) Audio::Install(previous_);
}

void RecordingAudio::PlayMusic(const std::string& clip) {
    music_ = clip;
    ++musicStarts_;
}

}  // namespace engine
